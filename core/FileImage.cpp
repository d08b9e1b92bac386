#include "core/FileImage.h"

#include <algorithm>  // std::min, std::fill
#include <cstring>    // std::memcpy

namespace zq {

namespace {

// The bytes of `data` as the image holds them: a pointer of the image's own byte type, so that
// the vector copies them in one go rather than converting them one by one.
const std::uint8_t* BytesOf(std::string_view data) { return reinterpret_cast<const std::uint8_t*>(data.data()); }

}  // namespace

FileImage FileImage::Lean(std::string_view data) {
  data = data.substr(0, kCapacity);
  return FileImage(std::vector<std::uint8_t>(BytesOf(data), BytesOf(data) + data.size()));
}

bool FileImage::SetLength(std::size_t length) {
  if (length > bytes_.size()) return false;
  length_ = length;
  return true;
}

bool FileImage::Assign(std::string_view data) {
  const bool whole = data.size() <= kCapacity;
  std::size_t n = std::min(data.size(), kCapacity);
  if (bytes_.size() < kCapacity) {
    // A lean buffer stays lean: just the file's bytes, which the padding code
    // grows (zero-filled) when a kind needs more.
    bytes_.assign(BytesOf(data), BytesOf(data) + n);
    length_ = n;
    return whole;
  }
  if (n > 0) std::memcpy(bytes_.data(), data.data(), n);
  // Bytes behind the new length read as zero, whatever an earlier file left.
  std::fill(bytes_.begin() + static_cast<std::ptrdiff_t>(n), bytes_.end(), std::uint8_t{0});
  length_ = n;
  return whole;
}

bool FileImage::MakeRoom(std::size_t size) {
  if (size > kCapacity) return false;
  if (bytes_.size() < size) bytes_.resize(size, 0);
  return true;
}

bool FileImage::Write(std::size_t offset, std::span<const std::uint8_t> unit) {
  if (!Holds(offset, unit.size())) return false;
  if (!unit.empty()) std::memcpy(bytes_.data() + offset, unit.data(), unit.size());
  return true;
}

bool FileImage::Fill(std::size_t offset, std::size_t count, std::uint8_t value) {
  if (!Holds(offset, count)) return false;
  std::fill_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), count, value);
  return true;
}

std::span<const std::uint8_t> FileImage::Read(std::size_t offset, std::size_t count) const {
  if (!Holds(offset, count)) return {};
  return {bytes_.data() + offset, count};
}

std::span<std::uint8_t> FileImage::Room(std::size_t offset, std::size_t count) {
  if (!Holds(offset, count)) return {};
  return {bytes_.data() + offset, count};
}

}  // namespace zq
