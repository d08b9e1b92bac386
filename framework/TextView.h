// The text control that shows the document: what the document and the view logic ask of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace zq::framework {

/// A selection or caret in the view's text: positions are byte offsets into Text().
struct TextRange {
  std::size_t start = 0;
  std::size_t end = 0;  // equal to start for a caret
};

/// The view's text control. Text goes in and out as the document keeps it (cp1251, CR LF); a
/// window implementation converts at its own edge. Setting the text leaves the modification flag
/// alone: the control sets it only when the user changes the text, and the document clears it.
class TextView {
 public:
  virtual ~TextView() = default;

  virtual std::string Text() const = 0;
  /// The text into `into`: a control that holds the text as it is copies it into the caller's
  /// buffer, so that a document taking a long text again and again needs no new memory each time.
  virtual void CopyText(std::string& into) const { into = Text(); }
  virtual void SetText(std::string_view text) = 0;
  /// The text so far while a listing is being made, before the whole is set. A control that
  /// paints only between events may take it when the event loop next runs, or with the next
  /// call, whichever comes first: whoever asks it anything meanwhile finds it shown.
  virtual void ShowSoFar(std::string_view text) { SetText(text); }
  /// The same listing's text so far again, grown: `text` begins with the text last given to
  /// ShowSoFar or ShowMoreSoFar, as a listing being made only has more written behind it. A
  /// control may take only what is new.
  virtual void ShowMoreSoFar(std::string_view text) { ShowSoFar(text); }

  /// The control's modification flag.
  virtual bool Modified() const = 0;
  virtual void SetModified(bool modified) = 0;

  virtual TextRange Selection() const = 0;
  virtual void SetSelection(TextRange range) = 0;

  /// The first visible line (0-based) and scrolling by a number of lines (negative: up).
  virtual int FirstVisibleLine() const = 0;
  virtual void LineScroll(int lines) = 0;

  /// Face name and character size in twips of the whole text.
  virtual void SetFont(std::string_view faceName, int sizeTwips) = 0;
};

}  // namespace zq::framework
