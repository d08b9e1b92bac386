#include "core/FileImage.h"

#include <algorithm>  // std::min, std::fill
#include <cstring>    // std::memcpy

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZQ_IMAGE_ROOM_MARKED 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) && !defined(ZQ_IMAGE_ROOM_MARKED)
#define ZQ_IMAGE_ROOM_MARKED 1
#endif
#ifdef ZQ_IMAGE_ROOM_MARKED
#include <sanitizer/common_interface_defs.h>  // __sanitizer_annotate_contiguous_container
#endif

namespace zq {

namespace {

// The largest buffer a lean image keeps from one file to the next: a whole notepad's image.
constexpr std::size_t kKeptRoom = 1 << 20;

// The bytes of `data` as the image holds them: a pointer of the image's own byte type, so that
// the vector copies them in one go rather than converting them one by one.
const std::uint8_t* BytesOf(std::string_view data) { return reinterpret_cast<const std::uint8_t*>(data.data()); }

}  // namespace

FileImage FileImage::Lean(std::string_view data) {
  data = data.substr(0, kCapacity);
  return FileImage(std::vector<std::uint8_t>(BytesOf(data), BytesOf(data) + data.size()));
}

// The spare capacity of a lean image's buffer beyond its bytes is marked while the image holds it. Only
// the stretch between two sizes is marked or opened, so that a file costs what it changes; the
// whole spare capacity is opened before the vector writes there or frees the buffer.
void FileImage::MarkRoom(std::size_t from, std::size_t to) {
#ifdef ZQ_IMAGE_ROOM_MARKED
  if (from != to) {
    const std::uint8_t* begin = bytes_.data();
    __sanitizer_annotate_contiguous_container(begin, begin + bytes_.capacity(), begin + from, begin + to);
  }
#else
  (void)from;
  (void)to;
#endif
}

void FileImage::Hold(std::size_t size, const std::uint8_t* data) {
  const std::size_t was = bytes_.size();
  const auto change = [&] {
    if (data != nullptr) bytes_.assign(data, data + size);
    else bytes_.resize(size, 0);
  };
  if (size > bytes_.capacity()) {
    MarkRoom(was, bytes_.capacity());  // the vector frees this buffer
    change();
    MarkRoom(bytes_.capacity(), size);
  } else if (size > was) {
    MarkRoom(was, size);
    change();
  } else {
    change();
    MarkRoom(was, size);
  }
}

FileImage::FileImage(const FileImage& other) : bytes_(other.bytes_), length_(other.length_), lean_(other.lean_) {
  MarkRoom(bytes_.capacity(), bytes_.size());
}

FileImage::FileImage(FileImage&& other) noexcept
    : bytes_(std::move(other.bytes_)), length_(other.length_), lean_(other.lean_) {
  other.bytes_.clear();
  other.length_ = 0;
}

FileImage& FileImage::operator=(const FileImage& other) {
  if (this == &other) return *this;
  MarkRoom(bytes_.size(), bytes_.capacity());
  bytes_ = other.bytes_;
  MarkRoom(bytes_.capacity(), bytes_.size());
  length_ = other.length_;
  lean_ = other.lean_;
  return *this;
}

FileImage& FileImage::operator=(FileImage&& other) noexcept {
  if (this == &other) return *this;
  MarkRoom(bytes_.size(), bytes_.capacity());
  bytes_ = std::move(other.bytes_);  // the buffer taken over keeps its spare capacity marked
  length_ = other.length_;
  lean_ = other.lean_;
  other.bytes_.clear();
  other.length_ = 0;
  return *this;
}

FileImage::~FileImage() { MarkRoom(bytes_.size(), bytes_.capacity()); }

bool FileImage::SetLength(std::size_t length) {
  if (length > bytes_.size()) return false;
  length_ = length;
  return true;
}

bool FileImage::Assign(std::string_view data) {
  const bool whole = data.size() <= kCapacity;
  std::size_t n = std::min(data.size(), kCapacity);
  if (lean_) {
    // A lean buffer stays lean: just the file's bytes, which the padding code
    // grows (zero-filled) when a kind needs more. A buffer of megabytes is not
    // kept for a file that needs far less: its spare capacity would be marked anew for
    // every file.
    if (bytes_.capacity() > kKeptRoom && n <= kKeptRoom) {
      MarkRoom(bytes_.size(), bytes_.capacity());
      std::vector<std::uint8_t>().swap(bytes_);
    }
    Hold(n, BytesOf(data));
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
  if (bytes_.size() < size) Hold(size, nullptr);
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
