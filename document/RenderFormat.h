// Small appenders shared by the listings: fixed-width numbers and hex digits,
// written straight into the growing document text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/DecimalNumber.h"
#include "core/FileImage.h"

namespace zq::render {

/// Two upper-case hex digits.
inline void AppendHex2(std::string& out, std::uint8_t b) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const char pair[2] = {kDigits[b >> 4], kDigits[b & 15]};
  out.append(pair, 2);
}

/// `value` in decimal, at least `width` characters, filled on the left with
/// `fill` ('0' for padded numbers, ' ' for right-aligned ones).
inline void AppendNumber(std::string& out, std::int64_t value, int width = 1, char fill = '0') {
  char digits[24];
  int n = 0;
  bool negative = value < 0;
  std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (negative) digits[n++] = '-';
  for (int i = n; i < width; ++i) out.push_back(fill);
  while (n > 0) out.push_back(digits[--n]);
}

/// The sign mark and digits of an 8-byte decimal number: `negativeMark` or
/// `positiveMark`, then its formatted digits.
inline void AppendDecimal(std::string& out, const std::uint8_t* bytes, std::string_view negativeMark,
                          std::string_view positiveMark) {
  FormattedDecimal f = FormatDecimal(bytes);
  out += f.negative ? negativeMark : positiveMark;
  out += f.digits;
}

/// The first `size` bytes of the image, those from its length on set to `fill`
/// (a short file reads as padded); the length stays. The buffer is grown should
/// it ever hold fewer than `size` bytes, so no listing reads past it; every
/// kind's size lies within the capacity, so the room is always there.
inline std::uint8_t* PaddedImage(FileImage& image, std::size_t size, std::uint8_t fill) {
  image.MakeRoom(size);
  std::span<std::uint8_t> room = image.Room(0, size);
  std::size_t valid = std::min(image.Length(), room.size());
  if (valid < room.size()) std::fill(room.begin() + static_cast<std::ptrdiff_t>(valid), room.end(), fill);
  return room.data();
}

}  // namespace zq::render
