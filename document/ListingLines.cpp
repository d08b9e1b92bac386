#include "document/ListingLines.h"

namespace zq {

ListingLines::ListingLines(std::string_view text) : text_(text.substr(0, text.find('\0'))) {}

bool ListingLines::Next(std::string_view& line) {
  while (pos_ < text_.size()) {
    std::size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view raw = text_.substr(pos_, end - pos_);
    pos_ = end + 1;
    if (raw.empty()) continue;
    std::size_t kept = raw.size();
    if (kept > kListingLineLength) {
      kept = kListingLineLength;
      raw = raw.substr(0, kListingLineLength - 1);
      buffer_[kListingLineLength - 1] = text_[end - 1];
    }
    for (std::size_t i = 0; i < raw.size(); ++i) buffer_[i] = raw[i];
    for (std::size_t i = 0; i < kept; ++i)
      if (buffer_[i] >= 'a' && buffer_[i] <= 'z') buffer_[i] = static_cast<char>(buffer_[i] - 32);
    line = std::string_view(buffer_.data(), kept);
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
