// Small appenders shared by the listings: fixed-width numbers and hex digits,
// written into a line or straight into the growing document text.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>  // std::memcpy
#include <string>
#include <string_view>

#include "core/DecimalNumber.h"
#include "core/FileImage.h"

namespace zq::render {

/// `value` in decimal, at least `width` characters, filled on the left with
/// `fill` ('0' for padded numbers, ' ' for right-aligned ones).
inline void AppendNumber(std::string& out, std::int64_t value, int width = 1, char fill = '0') {
  char digits[24];
  int n = 0;
  bool negative = value < 0;
  std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  do {
    digits[n++] = static_cast<char>('0' + u % 10);
    u /= 10;
  } while (u != 0);
  if (negative) digits[n++] = '-';
  for (int i = n; i < width; ++i) out.push_back(fill);
  while (n > 0) out.push_back(digits[--n]);
}

/// One line of a listing, built in place and appended to the text in one piece
/// (a listing has up to 16384 lines). Every line of the listings is far below
/// its capacity: the longest, a notepad group's HTML row, has 151 characters.
class Line {
 public:
  static constexpr std::size_t kCapacity = 256;

  Line& Put(char c) {
    *end_++ = c;
    return *this;
  }
  Line& Put(std::string_view s) {
    std::memcpy(end_, s.data(), s.size());
    end_ += s.size();
    return *this;
  }
  /// Two upper-case hex digits.
  Line& Hex2(std::uint8_t b) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    end_[0] = kDigits[b >> 4];
    end_[1] = kDigits[b & 15];
    end_ += 2;
    return *this;
  }
  /// `value` in exactly `Width` digits, with leading zeros.
  template <int Width>
  Line& Digits(unsigned value) {
    for (int i = Width - 1; i >= 0; --i) {
      end_[i] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
    end_ += Width;
    return *this;
  }
  /// `value` in decimal without leading zeros.
  Line& Number(std::uint64_t value) {
    char digits[20];
    int n = 0;
    do {
      digits[n++] = static_cast<char>('0' + value % 10);
      value /= 10;
    } while (value != 0);
    while (n > 0) *end_++ = digits[--n];
    return *this;
  }
  /// A byte in decimal, right-aligned in three characters with leading spaces.
  Line& Byte3(std::uint8_t b) {
    end_[0] = b >= 100 ? static_cast<char>('0' + b / 100) : ' ';
    end_[1] = b >= 10 ? static_cast<char>('0' + b / 10 % 10) : ' ';
    end_[2] = static_cast<char>('0' + b % 10);
    end_ += 3;
    return *this;
  }
  /// The sign mark and digits of an 8-byte decimal number: `negativeMark` or
  /// `positiveMark`, then its formatted digits.
  Line& Decimal(const std::uint8_t* bytes, std::string_view negativeMark, std::string_view positiveMark) {
    Put(DecimalIsNegative(bytes) ? negativeMark : positiveMark);
    end_ += FormatDecimalDigits(bytes, end_);
    return *this;
  }

  void AppendTo(std::string& out) const { out.append(buffer_, static_cast<std::size_t>(end_ - buffer_)); }

 private:
  char buffer_[kCapacity];
  char* end_ = buffer_;
};

/// The first `size` bytes of the image, those from its length on set to `fill`
/// (a short file reads as padded); the length stays. The buffer is grown should
/// it ever hold fewer than `size` bytes, so no listing reads past it; every
/// kind's size lies within the capacity, so the space is always there.
inline std::uint8_t* PaddedImage(FileImage& image, std::size_t size, std::uint8_t fill) {
  image.MakeRoom(size);
  std::span<std::uint8_t> room = image.Room(0, size);
  std::size_t valid = std::min(image.Length(), room.size());
  if (valid < room.size()) std::fill(room.begin() + static_cast<std::ptrdiff_t>(valid), room.end(), fill);
  return room.data();
}

}  // namespace zq::render
