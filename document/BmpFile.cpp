#include "document/BmpFile.h"

#include <algorithm>  // std::copy, std::fill_n
#include <bit>        // std::endian
#include <cstring>    // std::memcmp, std::memcpy
#include <optional>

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

constexpr std::uint64_t kLowBits = 0x0101010101010101u;  // the lowest bit of each byte
constexpr std::size_t kRowWords = kScreenWidth / 8;      // eight pixel flags to a word

// A word of eight bytes, the first in its lowest byte whatever the machine.
std::uint64_t LittleEndian(std::uint64_t w) {
  if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
  return w;
}

// The pixels of row y, eight to a byte, the leftmost in the most significant bit, 1 for a clear
// pixel: as both pictures want them; nothing when the whole row is clear (most screens are
// blank, or not loaded), which both pictures fill at once. The flags (0 or 1) are read eight to
// a word, the leftmost in its lowest byte, and one multiplication gathers them into its top
// byte, the first highest.
std::optional<std::array<std::uint8_t, kRowWords>> RowClearBits(const PixelMatrix& pixels, int y) {
  static constexpr std::uint8_t kClearRow[kScreenWidth] = {};
  const std::uint8_t* row = pixels.pixels.data() + static_cast<std::size_t>(y) * kScreenWidth;
  if (std::memcmp(row, kClearRow, sizeof kClearRow) == 0) return std::nullopt;
  std::uint64_t words[kRowWords];
  std::memcpy(words, row, sizeof words);
  std::array<std::uint8_t, kRowWords> bits;
  for (std::size_t k = 0; k < kRowWords; ++k) {
    const std::uint64_t clear = (LittleEndian(words[k]) & kLowBits) ^ kLowBits;
    bits[k] = static_cast<std::uint8_t>((clear * 0x8040201008040201u) >> 56);
  }
  return bits;
}

// Four bits abcd as aabbccdd: a pixel of the picture is two of its columns wide.
constexpr std::array<std::uint8_t, 16> kDoubled = [] {
  std::array<std::uint8_t, 16> t{};
  for (int n = 0; n < 16; ++n)
    for (int k = 0; k < 4; ++k)
      if (n & (8 >> k)) t[static_cast<std::size_t>(n)] |= static_cast<std::uint8_t>(0xC0 >> (2 * k));
  return t;
}();

}  // namespace

PixelMatrix BuildPixelMatrix(const Stores& stores) {
  PixelMatrix m;
  if (!stores.screenLoaded) return m;
  // Eight columns of a page at a time: bit b of each of their bytes is their pixel in row
  // 8 * page + b, so the word of the eight bytes shifted by b, masked to each byte's lowest bit,
  // is that row's eight flags.
  for (int page = 0; page < kScreenHeight / 8; ++page) {
    std::uint64_t columns[kRowWords];
    std::memcpy(columns, stores.screen.bytes.data() + static_cast<std::size_t>(page) * kScreenWidth, sizeof columns);
    std::uint64_t rows[8][kRowWords];
    for (std::size_t k = 0; k < kRowWords; ++k) {
      const std::uint64_t bytes = LittleEndian(columns[k]);
      for (int b = 0; b < 8; ++b) rows[b][k] = LittleEndian((bytes >> b) & kLowBits);
    }
    std::memcpy(m.pixels.data() + static_cast<std::size_t>(8 * page) * kScreenWidth, rows, sizeof rows);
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
    const auto out = f.begin() + kPixelOffset + (kScreenHeight - 1 - y) * kBmpRowBytes;
    if (const auto bits = RowClearBits(pixels, y)) std::copy(bits->begin(), bits->end(), out);
    else std::fill_n(out, kBmpRowBytes, 0xFF);
  }
  return f;
}

ImagePicture BuildImagePicture(const PixelMatrix& pixels) {
  ImagePicture p;
  for (int y = 0; y < kScreenHeight; ++y) {
    // Four screen pixels per byte, two bits each, on two rows.
    const auto top = p.bits.begin() + 2 * y * ImagePicture::kRowBytes;
    const auto bits = RowClearBits(pixels, y);
    if (!bits) {
      std::fill_n(top, 2 * ImagePicture::kRowBytes, 0xFF);
      continue;
    }
    std::array<std::uint8_t, ImagePicture::kRowBytes> row;
    for (std::size_t k = 0; k < kRowWords; ++k) {
      row[2 * k] = kDoubled[(*bits)[k] >> 4];
      row[2 * k + 1] = kDoubled[(*bits)[k] & 15];
    }
    std::copy(row.begin(), row.end(), top);
    std::copy(row.begin(), row.end(), top + ImagePicture::kRowBytes);
  }
  return p;
}

}  // namespace zq
