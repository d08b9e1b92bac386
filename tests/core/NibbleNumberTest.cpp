/*
 * Checks the packing of numbers into bytes as ten times the high nibble plus the low one, and of
 * larger numbers into two such bytes.
 */
#include "core/NibbleNumber.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

// The high nibble goes on past 9, so 105 is A5h. It stops at 15, and from 160 the low nibble
// exceeds 9 instead: 160 is FAh.
TEST(NibbleNumber, PacksOffsetsAndRegisters) {
  const struct {
    int n;
    std::uint8_t byte;
  } cases[] = {{0, 0x00},   {5, 0x05},   {99, 0x99},  {100, 0xA0}, {105, 0xA5},
               {110, 0xB0}, {159, 0xF9}, {160, 0xFA}, {165, 0xFF}};
  for (const auto& c : cases) {
    EXPECT_EQ(PackNibbleNumber(c.n), c.byte) << c.n;
    EXPECT_EQ(UnpackNibbleNumber(c.byte), c.n) << c.n;
  }
  for (int n = 0; n <= 165; ++n) EXPECT_EQ(UnpackNibbleNumber(PackNibbleNumber(n)), n);
}

TEST(NibbleNumber, EveryByteReadsBackAsTenHighPlusLow) {
  EXPECT_EQ(UnpackNibbleNumber(0x9A), 100);
  EXPECT_EQ(UnpackNibbleNumber(0x0F), 15);
  EXPECT_EQ(UnpackNibbleNumber(0xFF), 165);
}

TEST(NibbleNumber, TwoByteNumbers) {
  const struct {
    int n;
    std::uint8_t high, low;
  } cases[] = {{0, 0x00, 0x00}, {12, 0x00, 0x12}, {1234, 0x12, 0x34}, {1360, 0x13, 0x60}, {9999, 0x99, 0x99}};
  for (const auto& c : cases) {
    TwoBytes b = PackTwoByteNumber(c.n);
    EXPECT_EQ(b.high, c.high) << c.n;
    EXPECT_EQ(b.low, c.low) << c.n;
    EXPECT_EQ(UnpackTwoByteNumber(c.high, c.low), c.n);
  }
  // Each byte reads as 165, giving 165 * 100 + 165.
  EXPECT_EQ(UnpackTwoByteNumber(0xFF, 0xFF), 16665);
}

}  // namespace
}  // namespace zq
