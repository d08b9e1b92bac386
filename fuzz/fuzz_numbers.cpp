// ParseDecimal and ReadNumber from every position of any text, and the
// formatting of what was parsed.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/DecimalNumber.h"
#include "core/ReadNumber.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::size_t step = size > 64 ? size / 64 : 1;
  for (std::size_t at = 0; at <= size; at += step) {
    for (bool blank : {false, true}) {
      zq::ParsedDecimal parsed = zq::ParseDecimal(text, at, blank);
      if (parsed.position > size) __builtin_trap();
      zq::FormattedDecimal formatted = zq::FormatDecimal(parsed.bytes.data());
      (void)formatted;
    }
    std::size_t bad = 0;
    zq::NumberRead number = zq::ReadNumber(text, at, [&bad](std::string_view d) { bad += d.size(); });
    if (number.position > size) __builtin_trap();
  }
  // Any eight bytes as a stored number.
  if (size >= 8) (void)zq::FormatDecimal(data);
  return 0;
}
