// The screen as pixels, as a 128 × 64 monochrome BMP file and as the image dialog's picture.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/Stores.h"

namespace zq {

inline constexpr int kScreenWidth = ScreenStore::kWidth;    // 128
inline constexpr int kScreenHeight = ScreenStore::kHeight;  // 64

/// 128 × 64 pixel flags, row by row from the top; 1 is set (dark), 0 clear. Bytes rather than
/// bools, so that eight of them are packed into a picture's byte at once.
struct PixelMatrix {
  std::array<std::uint8_t, kScreenWidth * kScreenHeight> pixels{};
  bool At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kScreenWidth + x)] != 0; }
};

/// The pixels of the screen store; all clear unless the screen-loaded marker is set.
PixelMatrix BuildPixelMatrix(const Stores& stores);

/// One complete BMP file: 62 bytes of headers and palette, then 64 rows of 16 bytes, bottom row
/// first, the leftmost pixel in the most significant bit, 1 for a clear (white) pixel.
inline constexpr std::size_t kBmpFileSize = 1086;
using BmpFile = std::array<std::uint8_t, kBmpFileSize>;

BmpFile BuildBmpFile(const PixelMatrix& pixels);

/// The image dialog's picture: every screen pixel a block of 2 × 2, 128 rows of 32 bytes, top
/// row first, the leftmost pixel in the most significant bit, 1 for a clear pixel.
struct ImagePicture {
  static constexpr int kWidth = 2 * kScreenWidth;
  static constexpr int kHeight = 2 * kScreenHeight;
  static constexpr int kRowBytes = kWidth / 8;
  std::array<std::uint8_t, kRowBytes * kHeight> bits{};
};

ImagePicture BuildImagePicture(const PixelMatrix& pixels);

}  // namespace zq
