// Reading a fuzz input piece by piece: bytes, small numbers and strings, each
// read past the end giving zeros or nothing, so every input is a valid script.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zq::fuzz {

class FuzzInput {
 public:
  FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  explicit FuzzInput(std::string_view bytes)
      : FuzzInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()) {}

  bool Empty() const { return at_ >= size_; }
  std::size_t Left() const { return size_ - at_; }
  std::uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  /// Two bytes, low first.
  int Word() { return Byte() | Byte() << 8; }
  /// The next byte without taking it, or -1 at the end.
  int Peek() const { return at_ < size_ ? data_[at_] : -1; }
  /// Up to `n` bytes.
  std::string_view Take(std::size_t n) {
    n = n < Left() ? n : Left();
    std::string_view piece(reinterpret_cast<const char*>(data_ + at_), n);
    at_ += n;
    return piece;
  }
  /// A string of a length given by the byte before it.
  std::string_view Short() { return Take(Byte()); }
  std::string_view Rest() { return Take(Left()); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace zq::fuzz
