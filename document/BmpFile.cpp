#include "document/BmpFile.h"

namespace zq {

namespace {

constexpr std::size_t kPixelOffset = 62;
constexpr int kBmpRowBytes = kScreenWidth / 8;

void Put16(BmpFile& f, std::size_t at, std::uint16_t v) {
  f[at] = static_cast<std::uint8_t>(v);
  f[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Put32(BmpFile& f, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
}

}  // namespace

PixelMatrix BuildPixelMatrix(const Stores& stores) {
  PixelMatrix m;
  if (!stores.screenLoaded) return m;
  for (int page = 0; page < kScreenHeight / 8; ++page)
    for (int x = 0; x < kScreenWidth; ++x) {
      std::uint8_t b = stores.screen.bytes[static_cast<std::size_t>(page * kScreenWidth + x)];
      for (int bit = 0; bit < 8; ++bit)
        m.pixels[static_cast<std::size_t>((8 * page + bit) * kScreenWidth + x)] = (b >> bit) & 1;
    }
  return m;
}

BmpFile BuildBmpFile(const PixelMatrix& pixels) {
  BmpFile f{};
  f[0] = 'B';
  f[1] = 'M';
  Put32(f, 2, kBmpFileSize);
  Put32(f, 10, kPixelOffset);
  Put32(f, 14, 40);  // information header
  Put32(f, 18, kScreenWidth);
  Put32(f, 22, kScreenHeight);  // positive: rows bottom-up
  Put16(f, 26, 1);              // planes
  Put16(f, 28, 1);              // bits per pixel
  Put32(f, 34, kScreenHeight * kBmpRowBytes);
  Put32(f, 38, 2834);  // pixels per metre
  Put32(f, 42, 2834);
  Put32(f, 46, 2);  // colours used; palette 0 black, 1 white
  Put32(f, 58, 0x00FFFFFF);
  for (int y = 0; y < kScreenHeight; ++y) {
    std::size_t row = kPixelOffset + static_cast<std::size_t>((kScreenHeight - 1 - y) * kBmpRowBytes);
    for (int x = 0; x < kScreenWidth; ++x)
      if (!pixels.At(x, y)) f[row + static_cast<std::size_t>(x / 8)] |= static_cast<std::uint8_t>(0x80 >> (x % 8));
  }
  return f;
}

ImagePicture BuildImagePicture(const PixelMatrix& pixels) {
  ImagePicture p;
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      if (pixels.At(x, y)) continue;
      // Four screen pixels per byte, two bits each.
      auto bits = static_cast<std::uint8_t>(0xC0 >> (2 * (x % 4)));
      std::size_t column = static_cast<std::size_t>(x / 4);
      for (int dy = 0; dy < 2; ++dy)
        p.bits[static_cast<std::size_t>((2 * y + dy) * ImagePicture::kRowBytes) + column] |= bits;
    }
  }
  return p;
}

}  // namespace zq
