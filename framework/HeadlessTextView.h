// A text view without a window: for tests and the command line.
#pragma once

#include <string>
#include <string_view>

#include "framework/TextView.h"

namespace zq::framework {

/// Holds the text, flag, selection, scroll and font in memory. Type() stands for the user's
/// editing: it replaces the text and sets the modification flag as the control would.
class HeadlessTextView final : public TextView {
 public:
  std::string Text() const override { return text_; }
  void CopyText(std::string& into) const override { into.assign(text_); }
  void SetText(std::string_view text) override;
  bool Modified() const override { return modified_; }
  void SetModified(bool modified) override { modified_ = modified; }
  TextRange Selection() const override { return selection_; }
  void SetSelection(TextRange range) override;
  int FirstVisibleLine() const override { return firstLine_; }
  void LineScroll(int lines) override;
  void SetFont(std::string_view faceName, int sizeTwips) override;

  /// The user edits the text.
  void Type(std::string_view text);

  /// How many times SetText was called (the notepad's partial text shows up here).
  int SetTextCount() const { return setTextCount_; }
  const std::string& FaceName() const { return faceName_; }
  int SizeTwips() const { return sizeTwips_; }

 private:
  std::string text_;
  bool modified_ = false;
  TextRange selection_;
  int firstLine_ = 0;
  int setTextCount_ = 0;
  std::string faceName_;
  int sizeTwips_ = 0;
};

}  // namespace zq::framework
