// The calculator's 8-byte decimal floating-point number.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zq {

/// Sign byte (80h negative), twelve BCD digits in bytes 1..6, signed exponent byte 7.
using DecimalNumber = std::array<std::uint8_t, 8>;

struct FormattedDecimal {
  std::string digits;  // "1,5", "1,23456789E8", "0"
  bool negative = false;
};

/// The digit text of a number (the caller writes the sign).
FormattedDecimal FormatDecimal(const std::uint8_t* bytes);

/// The longest digit text of a number: "1,23456789012E-128".
inline constexpr std::size_t kDecimalTextLimit = 18;
/// The digit text of FormatDecimal written to `out`, which has room for
/// kDecimalTextLimit characters; returns how many it wrote. The listings use
/// it to build their lines without a string per number.
std::size_t FormatDecimalDigits(const std::uint8_t* bytes, char* out);
/// Whether FormatDecimal reads the number as negative (its sign byte is 80h).
inline bool DecimalIsNegative(const std::uint8_t* bytes) { return bytes[0] == 0x80; }

struct ParsedDecimal {
  DecimalNumber bytes{};
  std::size_t position = 0;  // where the scan stopped
};

/// Reads one number from `text` at `position`; with `blankEndsNumber` a space or
/// tab after the number ends it (four numbers per notepad line).
ParsedDecimal ParseDecimal(std::string_view text, std::size_t position, bool blankEndsNumber);

}  // namespace zq
