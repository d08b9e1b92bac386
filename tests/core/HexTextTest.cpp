/*
 * Pins the exact spelling of bytes written as hex, singly with a suffix or a prefix and as a
 * blank-separated row.
 */
#include "core/HexText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace zq {
namespace {

TEST(HexText, EachFormWritesBothDigitsUpperCase) {
  const struct {
    std::uint8_t byte;
    const char* listing;
    const char* prefixed;
  } cases[] = {
      {0x00, "00h", "0x00"}, {0x07, "07h", "0x07"}, {0x4F, "4Fh", "0x4F"},
      {0xA0, "A0h", "0xA0"}, {0xFF, "FFh", "0xFF"},
  };
  for (const auto& c : cases) {
    // A0h gets no extra leading zero although it starts with a letter. The int conversion makes a
    // failure print a number, not a raw character.
    EXPECT_EQ(ListingHex(c.byte), c.listing) << int{c.byte};
    EXPECT_EQ(PrefixedHex(c.byte), c.prefixed) << int{c.byte};
  }
}

TEST(HexText, SpacedHexPutsOneBlankBetweenBytesAndNoneAtTheEnds) {
  EXPECT_EQ(SpacedHex({}), "");
  const std::vector<std::uint8_t> one = {0x0A};
  EXPECT_EQ(SpacedHex(one), "0A");
  const std::vector<std::uint8_t> frame = {0x01, 0x4F, 0x30, 0xFF, 0x00};
  EXPECT_EQ(SpacedHex(frame), "01 4F 30 FF 00");
}

}  // namespace
}  // namespace zq
