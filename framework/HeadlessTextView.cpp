#include "framework/HeadlessTextView.h"

#include <algorithm>
#include <bit>      // std::popcount
#include <cstdint>
#include <cstring>  // std::memcpy

namespace zq::framework {

void HeadlessTextView::SetText(std::string_view text) {
  text_.assign(text);
  selection_ = {0, 0};
  firstLine_ = 0;
  ++setTextCount_;
}

void HeadlessTextView::SetSelection(TextRange range) {
  range.start = std::min(range.start, text_.size());
  range.end = std::min(std::max(range.end, range.start), text_.size());
  selection_ = range;
}

namespace {

// The LFs of a text, counted eight bytes at a time: a listing of the whole
// notepad has 16384 lines, and every scroll counts them.
std::size_t LineFeeds(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  std::size_t count = 0, at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t w;
    std::memcpy(&w, text.data() + at, 8);
    const std::uint64_t lf = w ^ (kOnes * '\n');
    // The high bit of each byte of `lf` that is zero, that is of each LF.
    count += static_cast<std::size_t>(std::popcount(~(((lf & kLow7) + kLow7) | lf | kLow7)));
  }
  for (; at < text.size(); ++at) count += text[at] == '\n';
  return count;
}

}  // namespace

void HeadlessTextView::LineScroll(int lines) {
  int lineCount = 1 + static_cast<int>(LineFeeds(text_));
  firstLine_ = std::clamp(firstLine_ + lines, 0, lineCount - 1);
}

void HeadlessTextView::SetFont(std::string_view faceName, int sizeTwips) {
  faceName_.assign(faceName);
  sizeTwips_ = sizeTwips;
}

void HeadlessTextView::Type(std::string_view text) {
  text_.assign(text);
  selection_ = {text_.size(), text_.size()};
  modified_ = true;
}

}  // namespace zq::framework
