/*
 * Keeps an edit control's state in plain fields; SetText resets selection and scroll but leaves
 * the modified flag alone.
 */
#include "framework/HeadlessTextView.h"

#include <algorithm>

#include "framework/LineFeeds.h"

namespace zq::framework {

void HeadlessTextView::SetText(std::string_view text) {
  text_.assign(text);
  selection_ = {0, 0};
  firstLine_ = 0;
  ++setTextCount_;
}

void HeadlessTextView::SetSelection(TextRange range) {
  range.start = std::min(range.start, text_.size());
  // In a five-byte text, {3, 9} becomes {3, 5} and {4, 2} becomes {4, 4}.
  range.end = std::min(std::max(range.end, range.start), text_.size());
  selection_ = range;
}

void HeadlessTextView::LineScroll(int lines) {
  // Text without a line feed still has one line, so the upper bound is never negative.
  int lineCount = 1 + static_cast<int>(CountLineFeeds(text_));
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
