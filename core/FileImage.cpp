#include "core/FileImage.h"

#include <algorithm>  // std::min, std::fill
#include <cstring>    // std::memcpy

namespace zq {

void FileImage::Assign(std::string_view data) {
  std::size_t n = std::min(data.size(), kCapacity);
  if (bytes.size() < kCapacity) {
    // A lean buffer stays lean: just the file's bytes, which the padding code
    // grows (zero-filled) when a kind needs more.
    bytes.assign(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(n));
    length = n;
    return;
  }
  if (n > 0) std::memcpy(bytes.data(), data.data(), n);
  // Bytes behind the new length read as zero, whatever an earlier file left.
  std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(n), bytes.end(), std::uint8_t{0});
  length = n;
}

std::uint8_t* FileImage::MakeRoom(std::size_t size) {
  size = std::min(size, kCapacity);
  if (bytes.size() < size) bytes.resize(size, 0);
  return bytes.data();
}

}  // namespace zq
