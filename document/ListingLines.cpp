#include "document/ListingLines.h"

namespace zq {

ListingLines::ListingLines(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

namespace {

char UpperLatin(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }

}  // namespace

bool ListingLines::Next(std::string_view& line) {
  const char* text = text_.data();
  const std::size_t size = text_.size();
  while (pos_ < size) {
    // One look at each character: the line's end, then its copy upper-cased.
    const std::size_t start = pos_;
    std::size_t end = start;
    while (end < size && text[end] != '\r' && text[end] != '\n') ++end;
    pos_ = end + 1;
    const std::size_t length = end - start;
    if (length == 0) continue;
    // A longer line keeps its first 255 characters and its last.
    const bool cut = length > kListingLineLength;
    const std::size_t copied = cut ? kListingLineLength - 1 : length;
    for (std::size_t i = 0; i < copied; ++i) buffer_[i] = UpperLatin(text[start + i]);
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
