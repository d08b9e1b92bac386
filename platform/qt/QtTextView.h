// The view's text control in the window: the document's listing in a plain-text widget.
#pragma once

#include <QPlainTextEdit>
#include <QStringList>
#include <functional>
#include <string>
#include <string_view>

#include "framework/TextView.h"

namespace zq::qt {

/// A QPlainTextEdit that holds megabytes without stalling. Text, caret, selection and lines cross
/// to the document through ViewTextEdge only. Lines are not wrapped, so a line of the text is a
/// line on the screen and the scroll position counts the document's lines.
class QtTextView final : public QPlainTextEdit, public framework::TextView {
  Q_OBJECT

 public:
  explicit QtTextView(QWidget* parent = nullptr);

  std::string Text() const override;
  void SetText(std::string_view text) override;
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

 signals:
  /// Files dropped on the view: the window opens them, the text does not take them.
  void filesDropped(const QStringList& paths);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  TypedGuard guard_;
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
