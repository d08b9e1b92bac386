// The view's text control in the window: the document's listing in a plain-text widget.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <QTextCursor>
#include <QTimer>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/SourceWords.h"
#include "framework/TextView.h"
#include "platform/qt/SourceColours.h"
#include "platform/qt/ViewTextEdge.h"

namespace zq::qt {

class MessageMark;
class ViewMargin;

/// A QPlainTextEdit that holds megabytes without stalling. Text, caret, selection and lines cross
/// to the document through ViewTextEdge only. Lines are not wrapped, so a line of the text is a
/// line on the screen and the scroll position counts the document's lines.
class QtTextView final : public QPlainTextEdit, public framework::TextView {
  Q_OBJECT

 public:
  explicit QtTextView(QWidget* parent = nullptr);

  std::string Text() const override;
  void SetText(std::string_view text) override;
  void ShowSoFar(std::string_view text) override;
  void ShowMoreSoFar(std::string_view text) override;
  bool Modified() const override;
  void SetModified(bool modified) override;
  framework::TextRange Selection() const override;
  void SetSelection(framework::TextRange range) override;
  int FirstVisibleLine() const override;
  void LineScroll(int lines) override;
  void SetFont(std::string_view faceName, int sizeTwips) override;

  /// Asked before a typed character (Enter, Backspace and Tab included) reaches the text; it
  /// answers whether the character goes on. Edit commands (paste, cut, undo, replace) and keys
  /// that make no character are not asked.
  using TypedGuard = std::function<bool()>;
  void SetTypedGuard(TypedGuard guard) { guard_ = std::move(guard); }

  /// The margin's line numbers, on or off; the current line is lightly marked either way.
  void ShowLineNumbers(bool show);
  bool LineNumbersShown() const { return lineNumbers_; }
  ViewMargin& Margin() const { return *margin_; }

  /// A compile's message at a line (counted from 1), in the compile's order.
  struct Mark {
    int line = 0;
    bool error = false;
    QString text;
  };
  /// Puts the marks of the last compile at their lines, in place of any before.
  void SetMarks(const std::vector<Mark>& marks);
  /// The mark on block `block` (counted from 0), or nullptr.
  const MessageMark* MarkAt(int block) const;
  /// Whether the last compile's marks were put on this text.
  bool HasMarks() const { return marked_; }
  /// Whether a compile's marks (none, perhaps) were put on this text since it was last set:
  /// what the compile recorded of its lines is about this text.
  bool ShowsCompiledText() const { return compiled_; }
  /// The caret to the start of the next (or previous) marked line after the caret's, round the
  /// end of the text; the number of that line's first message, or -1 when no line is marked.
  int GoToMark(bool forward);

  /// How the lines are coloured: each line as it comes into sight, again when its text
  /// changes, and all of them anew for another colouring or palette.
  void SetColouring(Colouring colouring);
  Colouring ColouringShown() const { return colouring_; }

  /// The margin's width in pixels, its painting and what its tool tip says at `y`.
  int MarginWidth() const;
  void PaintMargin(QPaintEvent& event);
  QString MarginTip(int y) const;

 signals:
  /// Files dropped on the view: the window opens them, the text does not take them.
  void filesDropped(const QStringList& paths);
  /// Ctrl and a click on the text: the caret is on the word clicked, whose definition is asked for.
  void definitionClicked();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void UpdateMarginWidth() { UpdateMarginWidth(blockCount()); }
  /// The margin's width for `lines` lines.
  void UpdateMarginWidth(int lines);
  /// The margin beside the text at its width, the text's area beside it.
  void PlaceMargin();
  /// Puts the widget's text `tail` after what it holds, the caret left at the start.
  void AppendText(const ViewText& tail);
  void UpdateMargin(const QRect& rect, int dy);
  void MarkCurrentLine();
  void DropChangedMarks(int position, int removed, int added);
  /// Colours the lines in sight that are not coloured for their text as it stands.
  void ColourShownLines();
  /// Forgets every line's colours, so that the lines in sight are coloured anew.
  void ResetColours();
  /// Follows the line that ends a source through an edit of the text: only the changed lines
  /// are read, and the rest of the text only when the ending line itself was changed away.
  void FollowSourceEnd(int position, int removed, int added);
  void SetSourceEnd(const QTextBlock& block);
  /// The number of the block that ends the source, or -1 when none does.
  int SourceEndBlock();

  /// Puts a text shown so far into the widget, if one waits.
  void TakeSoFar() const;

  TypedGuard guard_;
  ViewMargin* margin_;
  // A text shown so far, not yet in the widget: nothing paints before the event loop runs, and
  // the whole text that follows goes in with one insertion instead of one per part.
  std::string soFar_;
  bool soFarWaiting_ = false;
  QTimer* soFarTimer_;
  bool lineNumbers_ = true;
  bool marked_ = false;    // marks were set since the text was last set
  bool compiled_ = false;  // a compile's marks, none or more, were set since
  int marginDigits_ = 0;
  Colouring colouring_ = Colouring::kNone;
  std::vector<SourceWord> words_;  // scratch for the colouring of one line
  // The line that ends a source (the compiler reads none after it), as a cursor at its start so
  // that edits before it carry it along; null when no line ends the source. Looked for in the
  // whole text once it is asked for after a new text or colouring, then followed through edits.
  QTextCursor sourceEnd_;
  bool sourceEndKnown_ = false;
  // The text last set, and the document's revision then: while they hold, the widget still
  // shows exactly that text.
  std::string shown_;
  bool shownValid_ = false;
  int shownRevision_ = 0;
};

/// Whether a key press types a character into the text (what the guard is asked about).
bool TypesCharacter(const QKeyEvent& event);

/// Whether the font shows a listing: fixed pitch with the Cyrillic letters. A face the system
/// lacks falls back to whatever fontconfig picks, which need not be either.
bool ShowsListings(const QFont& font);
/// The font of columns padded with blanks in a dialog over `owner`: the font of the main view in
/// `owner`'s window, else a fixed-pitch family with the Cyrillic letters at the size of `base`.
QFont ListingFont(const QWidget* owner, const QFont& base);
/// A fixed-pitch family with the Cyrillic letters, the desktop's fixed font first.
QString FixedCyrillicFamily();

/// The local files among dropped data, in order.
QStringList DroppedFiles(const QMimeData* data);

}  // namespace zq::qt
