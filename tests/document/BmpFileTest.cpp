#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/BmpFile.h"

namespace zq {
namespace {

using namespace std::string_literals;

std::string Bytes(const BmpFile& f, std::size_t at, std::size_t n) {
  return std::string(reinterpret_cast<const char*>(f.data()) + at, n);
}

class BmpTest : public ::testing::Test {
 protected:
  std::unique_ptr<Stores> stores = std::make_unique<Stores>();
  void SetPixel(int x, int y) {
    stores->screen.bytes[static_cast<std::size_t>(128 * (y / 8) + x)] |= static_cast<std::uint8_t>(1 << (y % 8));
  }
};

TEST_F(BmpTest, HeadersAndPalette) {
  BmpFile f = BuildBmpFile(PixelMatrix{});
  const std::string expected = "BM"s + "\x3E\x04\0\0"s + "\0\0\0\0"s + "\x3E\0\0\0"s +  // size 1086, offset 62
                               "\x28\0\0\0"s + "\x80\0\0\0"s + "\x40\0\0\0"s +          // 40, 128 × 64
                               "\x01\0"s + "\x01\0"s + "\0\0\0\0"s + "\0\x04\0\0"s +    // planes, bits, none, 1024
                               "\x12\x0B\0\0"s + "\x12\x0B\0\0"s +                      // 2834 pixels per metre
                               "\x02\0\0\0"s + "\0\0\0\0"s +                            // two colours
                               "\0\0\0\0"s + "\xFF\xFF\xFF\0"s;                         // black, white
  ASSERT_EQ(expected.size(), 62u);
  EXPECT_EQ(Bytes(f, 0, 62), expected);
  EXPECT_EQ(Bytes(f, 62, 1024), std::string(1024, '\xFF'));  // all white
}

TEST_F(BmpTest, PixelsGoToTheirRowsBottomUp) {
  struct Case {
    int x, y;
    std::size_t offset;  // the byte of the BMP that holds the pixel
    std::uint8_t value;  // that byte with only this pixel dark
  };
  const Case cases[] = {
      {0, 0, 62 + 63 * 16, 0x7F},  // top left: first byte of the last row, bit 7
      {127, 63, 62 + 15, 0xFE},    // bottom right: last byte of the first row, bit 0
      {9, 7, 62 + 56 * 16 + 1, 0xBF},
      {64, 8, 62 + 55 * 16 + 8, 0x7F},
  };
  for (const Case& c : cases) {
    stores->screen.bytes.fill(0);
    stores->screenLoaded = true;
    SetPixel(c.x, c.y);
    PixelMatrix m = BuildPixelMatrix(*stores);
    EXPECT_TRUE(m.At(c.x, c.y));
    BmpFile f = BuildBmpFile(m);
    std::string rows = Bytes(f, 62, 1024);
    EXPECT_EQ(f[c.offset], c.value) << c.x << "," << c.y;
    rows[c.offset - 62] = '\xFF';
    EXPECT_EQ(rows, std::string(1024, '\xFF')) << c.x << "," << c.y;

    stores->screenLoaded = false;  // without the marker the picture is white
    EXPECT_FALSE(BuildPixelMatrix(*stores).At(c.x, c.y));
  }
}

TEST_F(BmpTest, PictureDoublesEveryPixel) {
  stores->screenLoaded = true;
  SetPixel(0, 0);
  SetPixel(5, 10);
  SetPixel(127, 63);
  ImagePicture p = BuildImagePicture(BuildPixelMatrix(*stores));
  ImagePicture white;
  white.bits.fill(0xFF);
  white.bits[0] = white.bits[32] = 0x3F;
  white.bits[20 * 32 + 1] = white.bits[21 * 32 + 1] = 0xCF;
  white.bits[126 * 32 + 31] = white.bits[127 * 32 + 31] = 0xFC;
  EXPECT_EQ(p.bits, white.bits);
}

}  // namespace
}  // namespace zq
