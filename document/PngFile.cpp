/*
 * Packs the pixels into one-bit rows and has libpng encode them into a string in memory. Append
 * receives the encoded pieces through the string pointer registered with png_set_write_fn. Failure
 * gives an empty result and a reason, which without libpng is the only outcome.
 */
#include "document/PngFile.h"

#ifdef ZQ_HAVE_PNG
#include <png.h>

#include <array>
#include <csetjmp>
#endif

namespace zq {

#ifdef ZQ_HAVE_PNG
namespace {

void Append(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// Given no flush callback, libpng would use its default one, which treats the string pointer as a
// FILE.
void NoFlush(png_structp) {}

}  // namespace

std::string BuildPngFile(const PixelMatrix& pixels, std::string& reason) {
  constexpr int kRowBytes = kScreenWidth / 8;
  std::array<std::array<png_byte, kRowBytes>, kScreenHeight> rows{};
  // The leftmost pixel takes the top bit: a clear pixel at x = 10 sets 0x20 in byte 1.
  for (int y = 0; y < kScreenHeight; ++y)
    for (int x = 0; x < kScreenWidth; ++x)
      if (!pixels.At(x, y)) rows[y][x / 8] |= static_cast<png_byte>(0x80 >> (x % 8));  // clear: white

  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // A null info covers failure of either create call.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    reason = "out of memory";
    return {};
  }
  // libpng reports its errors by a long jump back here; nothing of ours needs unwinding.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    reason = "libpng could not write the picture";
    return {};
  }
  png_set_write_fn(png, &out, Append, NoFlush);
  png_set_IHDR(png, info, kScreenWidth, kScreenHeight, 1, PNG_COLOR_TYPE_GRAY, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The header must be set before this, and the rows follow from the top down.
  png_write_info(png, info);
  for (auto& row : rows) png_write_row(png, row.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

#else

std::string BuildPngFile(const PixelMatrix&, std::string& reason) {
  reason = "this build writes no PNG (built without libpng)";
  return {};
}

#endif

}  // namespace zq
