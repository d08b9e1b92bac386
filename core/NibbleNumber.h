// Packing numbers into operand bytes.
#pragma once

#include <cstdint>

namespace zq {

/// One byte for n = 0..165: high nibble h, low nibble l with n = 10h + l
/// (0..99 packed decimal, 100..159 A0h..F9h, 160..165 FAh..FFh).
std::uint8_t PackNibbleNumber(int n);
/// Any byte read back as 10h + l (so 9Ah reads as 100).
int UnpackNibbleNumber(std::uint8_t b);

/// The packed-decimal byte of 0..99 (hundreds or units of a two-byte number).
inline std::uint8_t PackDecimalByte(int n) { return static_cast<std::uint8_t>((n / 10) * 16 + n % 10); }

/// A two-byte number 0..9999: packed n / 100, then packed n mod 100.
struct TwoBytes {
  std::uint8_t high;
  std::uint8_t low;
};
TwoBytes PackTwoByteNumber(int n);
/// (10h1 + l1)·100 + 10h2 + l2.
int UnpackTwoByteNumber(std::uint8_t high, std::uint8_t low);

}  // namespace zq
