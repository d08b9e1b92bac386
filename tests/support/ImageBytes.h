// One byte of a file image, for tests that look at a single offset.
#pragma once

#include <cstddef>

#include "core/FileImage.h"

namespace zq::test {

/// The byte at `offset`, valid or not; -1 when the image does not hold it, so
/// that a comparison with any byte fails.
inline int ImageByte(const FileImage& image, std::size_t offset) {
  auto byte = image.Read(offset, 1);
  return byte.empty() ? -1 : byte[0];
}

}  // namespace zq::test
