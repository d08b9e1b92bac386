#include "document/ListingLines.h"

#include <bit>  // std::countr_zero, std::endian
#include <cstdint>
#include <cstring>  // std::memcpy

namespace zq {

ListingLines::ListingLines(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

namespace {

char UpperLatin(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
constexpr std::uint64_t kHigh = 0x8080808080808080u;

// The high bit of each byte of `w` that is zero, and of no other.
std::uint64_t ZeroBytes(std::uint64_t w) { return ~(((w & kLow7) + kLow7) | w | kLow7); }

// The high bit of each byte of `w` that is a CR or an LF.
std::uint64_t LineEnds(std::uint64_t w) { return ZeroBytes(w ^ (kOnes * '\r')) | ZeroBytes(w ^ (kOnes * '\n')); }

// `w` with its bytes a..z upper-cased; every other byte (80h and above too) as it was.
std::uint64_t UpperLatinWord(std::uint64_t w) {
  const std::uint64_t low = w & kLow7;
  const std::uint64_t fromA = low + kOnes * (0x80 - 'a');      // high bit: at least 'a'
  const std::uint64_t pastZ = low + kOnes * (0x80 - 'z' - 1);  // high bit: above 'z'
  const std::uint64_t lower = fromA & ~pastZ & ~w & kHigh;
  return w ^ (lower >> 2);  // 80h >> 2 is the 20h between the cases
}

}  // namespace

bool ListingLines::Next(std::string_view& line) {
  const char* text = text_.data();
  const std::size_t size = text_.size();
  while (pos_ < size) {
    // One look at each character, eight at a time: the line's end, and the
    // copy upper-cased of what the line keeps.
    const std::size_t start = pos_;
    std::size_t end = start;
    bool found = false;
    if constexpr (std::endian::native == std::endian::little) {
      for (; end + 8 <= size; end += 8) {
        std::uint64_t w;
        std::memcpy(&w, text + end, 8);
        if (end - start < kListingLineLength) {
          const std::uint64_t upper = UpperLatinWord(w);
          std::memcpy(buffer_.data() + (end - start), &upper, 8);
        }
        if (const std::uint64_t ends = LineEnds(w)) {
          end += static_cast<std::size_t>(std::countr_zero(ends)) / 8;
          found = true;
          break;
        }
      }
    }
    for (; !found && end < size && text[end] != '\r' && text[end] != '\n'; ++end)
      if (end - start < kListingLineLength) buffer_[end - start] = UpperLatin(text[end]);
    pos_ = end + 1;
    const std::size_t length = end - start;
    if (length == 0) continue;
    // A longer line keeps its first 255 characters and its last.
    const bool cut = length > kListingLineLength;
    if (cut) buffer_[kListingLineLength - 1] = UpperLatin(text[end - 1]);
    line = std::string_view(buffer_.data(), cut ? kListingLineLength : length);
    return true;
  }
  return false;
}

std::size_t ListingLines::FindStart(std::string_view line, std::string_view starts) {
  std::size_t stop = line.find(';');
  std::size_t at = line.substr(0, stop).find_first_of(starts);
  return at;
}

}  // namespace zq
