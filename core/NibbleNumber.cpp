#include "core/NibbleNumber.h"

namespace zq {

std::uint8_t PackNibbleNumber(int n) {
  // 160..165 have no tens digit of their own: high nibble F, low nibble A..F.
  unsigned u = static_cast<unsigned>(n);
  if (u >= 160) return static_cast<std::uint8_t>(0xF0 + (u - 150));
  return static_cast<std::uint8_t>((u / 10) * 16 + u % 10);
}

int UnpackNibbleNumber(std::uint8_t b) { return 10 * (b >> 4) + (b & 0x0F); }

TwoBytes PackTwoByteNumber(int n) { return {PackDecimalByte(n / 100), PackDecimalByte(n % 100)}; }

int UnpackTwoByteNumber(std::uint8_t high, std::uint8_t low) {
  return UnpackNibbleNumber(high) * 100 + UnpackNibbleNumber(low);
}

}  // namespace zq
