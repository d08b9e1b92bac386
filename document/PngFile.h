// The screen as a PNG picture: the same 128 × 64 pixels as the BMP file, one bit each, written
// by libpng.
#pragma once

#include <string>

#include "document/BmpFile.h"

namespace zq {

/// A PNG file of the pixels (1-bit grey, 0 dark, 1 clear, as the BMP's palette has them), or
/// empty with `reason` set when it could not be made (a build without libpng).
std::string BuildPngFile(const PixelMatrix& pixels, std::string& reason);

}  // namespace zq
