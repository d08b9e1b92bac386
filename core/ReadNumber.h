// The number syntax shared by the compiler, the conversion of edited listings and
// the source renderer: hexadecimal digits with an optional base mark, no sign.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>  // std::function: the compiler connects it to its messages
#include <string_view>

namespace zq {

struct NumberRead {
  std::int32_t value = -1;   // -1 when nothing was read
  std::size_t position = 0;  // after the number (after a consumed base mark)
};

/// Called with the collected digits when a digit is not below the base (E008).
using BadNumberSink = std::function<void(std::string_view digits)>;

/// Reads a number from `line` at `position`. The line ends at its size or at a
/// zero byte. `onBadDigit` may be empty (conversions report nothing).
NumberRead ReadNumber(std::string_view line, std::size_t position, const BadNumberSink& onBadDigit = {});

}  // namespace zq
