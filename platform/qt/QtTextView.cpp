#include "platform/qt/QtTextView.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMimeData>
#include <QScrollBar>
#include <QTextBlock>
#include <QUrl>
#include <algorithm>

#include "platform/qt/QtText.h"
#include "platform/qt/ViewMargin.h"
#include "platform/qt/ViewTextEdge.h"

namespace zq::qt {

namespace {

constexpr int kDefaultTwips = 200;   // 10 pt, for a size the caller could not give
constexpr int kMaxTwips = 200 * 20;  // 200 pt

}  // namespace

QtTextView::QtTextView(QWidget* parent) : QPlainTextEdit(parent) {
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setAccessibleName(QStringLiteral("Текст документа"));
  setAccessibleDescription(QStringLiteral("Листинг открытого файла"));
  setAcceptDrops(true);
  margin_ = new ViewMargin(*this);
  soFarTimer_ = new QTimer(this);
  soFarTimer_->setSingleShot(true);
  soFarTimer_->setInterval(0);
  connect(soFarTimer_, &QTimer::timeout, this, [this] { TakeSoFar(); });
  connect(this, &QPlainTextEdit::blockCountChanged, this, [this] { UpdateMarginWidth(); });
  connect(this, &QPlainTextEdit::updateRequest, this, &QtTextView::UpdateMargin);
  connect(this, &QPlainTextEdit::cursorPositionChanged, this, &QtTextView::MarkCurrentLine);
  connect(document(), &QTextDocument::contentsChange, this, &QtTextView::DropChangedMarks);
  connect(document(), &QTextDocument::contentsChange, this, &QtTextView::FollowSourceEnd);
  UpdateMarginWidth();
  MarkCurrentLine();
}

std::string QtTextView::Text() const {
  TakeSoFar();
  return DocumentTextFromView(*document());
}

void QtTextView::ShowSoFar(std::string_view text) {
  soFar_.assign(text);
  soFarWaiting_ = true;
  soFarTimer_->start();
}

void QtTextView::ShowMoreSoFar(std::string_view text) {
  // While the text before still waits, it begins this one: only the new part is copied.
  if (!soFarWaiting_ || text.size() < soFar_.size()) return ShowSoFar(text);
  soFar_.append(text.substr(soFar_.size()));
}

void QtTextView::TakeSoFar() const {
  if (!soFarWaiting_) return;
  // The text shown so far is the widget's to show: taking it changes what the widget holds,
  // not what the view answers.
  auto* self = const_cast<QtTextView*>(this);
  self->soFarWaiting_ = false;
  self->SetText(soFar_);
}

void QtTextView::SetText(std::string_view text) {
  soFarWaiting_ = false;    // the whole text comes in its place
  sourceEndKnown_ = false;  // looked for in the new text when its colours are asked for
  soFarTimer_->stop();
  const bool modified = Modified();
  QTextDocument& doc = *document();
  const bool untouched = !shownValid_ || doc.revision() == shownRevision_;
  // A listing shown while it is written (the notepad's, once per 1024 groups) comes again
  // and again, each time longer: the lines already in the widget stay and only the new tail
  // goes in. A tail that would split a CR LF, or a text the user has edited since, is set anew.
  const bool extends = shownValid_ && untouched && text.size() >= shown_.size() &&
                       (shown_.empty() || shown_.back() != '\r') && text.compare(0, shown_.size(), shown_) == 0;
  if (!extends) {
    marked_ = false;  // the new text's lines carry no marks
    compiled_ = false;
    setPlainText(QString());
    shown_.clear();
  }
  if (text.size() > shown_.size()) {
    const std::string_view tail = text.substr(shown_.size());
    AppendText(ViewTextWithLines(tail));
    shown_.append(tail);
  }
  // Caret and scroll at the start, as for a new text.
  if (textCursor().position() != 0 || textCursor().hasSelection()) setTextCursor(QTextCursor(&doc));
  verticalScrollBar()->setValue(0);
  horizontalScrollBar()->setValue(0);
  shownValid_ = true;
  shownRevision_ = doc.revision();
  SetModified(modified);
}

void QtTextView::AppendText(const ViewText& tail) {
  QTextDocument& doc = *document();
  // The margin takes the width of the lines to come while the widget holds few: a wider margin
  // narrows the text, and the widget lays out every line it holds anew when that happens.
  UpdateMarginWidth(doc.blockCount() + tail.lineEnds);
  // No caret (and so no current line's mark) while the text goes in, as in setPlainText: in an
  // empty widget the caret stands where the text goes in, and carried to its end it would have
  // the widget lay out the last pages only to come back.
  setTextCursor(QTextCursor());
  doc.setUndoRedoEnabled(false);  // as after setPlainText: nothing to undo or redo
  QTextCursor end(&doc);
  end.movePosition(QTextCursor::End);
  end.insertText(tail.text);
  doc.setUndoRedoEnabled(true);
  setTextCursor(QTextCursor(&doc));
}

bool QtTextView::Modified() const {
  TakeSoFar();
  return document()->isModified();
}

void QtTextView::SetModified(bool modified) {
  TakeSoFar();
  document()->setModified(modified);
}

framework::TextRange QtTextView::Selection() const {
  TakeSoFar();
  const QTextCursor cursor = textCursor();
  return {DocumentOffset(*document(), cursor.selectionStart()), DocumentOffset(*document(), cursor.selectionEnd())};
}

void QtTextView::SetSelection(framework::TextRange range) {
  TakeSoFar();
  QTextCursor cursor(document());
  cursor.setPosition(ViewPosition(*document(), range.start));
  cursor.setPosition(ViewPosition(*document(), std::max(range.end, range.start)), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
}

int QtTextView::FirstVisibleLine() const {
  TakeSoFar();
  return firstVisibleBlock().blockNumber();
}

void QtTextView::LineScroll(int lines) {
  TakeSoFar();
  QScrollBar* bar = verticalScrollBar();
  bar->setValue(bar->value() + lines);
}

void QtTextView::SetFont(std::string_view faceName, int sizeTwips) {
  TakeSoFar();
  QFont font(FromCp1251(faceName));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  const int twips = sizeTwips > 0 ? std::min(sizeTwips, kMaxTwips) : kDefaultTwips;
  font.setPointSizeF(twips / 20.0);
  if (!ShowsListings(font)) font.setFamily(FixedCyrillicFamily());
  if (font != this->font()) setFont(font);
}

bool ShowsListings(const QFont& font) {
  // QFontInfo describes the font the system really matched, while QFont would only repeat the
  // family that was asked for.
  const QFontInfo info(font);
  return info.fixedPitch() && QFontDatabase::writingSystems(info.family()).contains(QFontDatabase::Cyrillic);
}

QFont ListingFont(const QWidget* owner, const QFont& base) {
  if (const QtTextView* view = owner ? owner->window()->findChild<const QtTextView*>() : nullptr)
    if (ShowsListings(view->font())) return view->font();
  QFont font(FixedCyrillicFamily());
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  if (base.pointSizeF() > 0) font.setPointSizeF(base.pointSizeF());
  return font;
}

QString FixedCyrillicFamily() {
  const QString system = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
  if (ShowsListings(QFont(system))) return system;
  for (const QString& family : QFontDatabase::families(QFontDatabase::Cyrillic))
    if (QFontDatabase::isFixedPitch(family)) return family;
  return system;  // the system has none: its fixed font without the letters
}

namespace {

/// Whether the text control would insert the key's text.
bool InsertsText(const QKeyEvent& event) {
  const QString text = event.text();
  return !text.isEmpty() && (text.front().isPrint() || text.front() == u'\t');
}

/// Ctrl and Alt together with a printable character: AltGr on Windows, with which many
/// layouts type characters ("@" on a German keyboard, "ą" on a Polish one), not a chord.
/// (Ctrl+Alt and a letter elsewhere brings a control character, which prints nothing.)
bool IsAltGr(const QKeyEvent& event) {
  const Qt::KeyboardModifiers mods = event.modifiers();
  return (mods & Qt::ControlModifier) && (mods & Qt::AltModifier) && !(mods & Qt::MetaModifier) && InsertsText(event);
}

/// Alt, Ctrl or Meta held: a menu's mnemonic, a shortcut or an edit command, never a character.
bool IsChord(const QKeyEvent& event) {
  if (IsAltGr(event)) return false;
  return (event.modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)) != Qt::NoModifier;
}

}  // namespace

bool TypesCharacter(const QKeyEvent& event) {
  if (IsChord(event)) return false;
  switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Backspace:
    case Qt::Key_Tab: return true;
    default: break;
  }
  const QString text = event.text();
  return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

void QtTextView::keyPressEvent(QKeyEvent* event) {
  // The text control itself types no Ctrl chord, but it does type Alt and Meta ones.
  if ((event->modifiers() & (Qt::AltModifier | Qt::MetaModifier)) && InsertsText(*event) && !IsAltGr(*event)) {
    // Alt and a letter no menu takes (Alt+F under the Latin layout, where the file menu is
    // "Ф"): the text control would type the letter; it goes on to the window instead.
    event->ignore();
    return;
  }
  if (guard_ && TypesCharacter(*event) && !guard_()) {
    event->accept();
    return;
  }
  QPlainTextEdit::keyPressEvent(event);
}

void QtTextView::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ControlModifier)) {
    setTextCursor(cursorForPosition(event->position().toPoint()));
    event->accept();
    emit definitionClicked();
    return;
  }
  QPlainTextEdit::mousePressEvent(event);
}

void QtTextView::inputMethodEvent(QInputMethodEvent* event) {
  // Text still being composed has an empty commit string and passes without a question; the guard
  // is asked when characters are about to enter the document.
  if (guard_ && !event->commitString().isEmpty() && !guard_()) {
    event->accept();
    return;
  }
  QPlainTextEdit::inputMethodEvent(event);
}

QStringList DroppedFiles(const QMimeData* data) {
  QStringList files;
  if (!data || !data->hasUrls()) return files;
  for (const QUrl& url : data->urls())
    if (url.isLocalFile()) files << url.toLocalFile();
  return files;
}

void QtTextView::dragEnterEvent(QDragEnterEvent* event) {
  if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
  else QPlainTextEdit::dragEnterEvent(event);
}

void QtTextView::dragMoveEvent(QDragMoveEvent* event) {
  if (!DroppedFiles(event->mimeData()).isEmpty()) event->acceptProposedAction();
  else QPlainTextEdit::dragMoveEvent(event);
}

void QtTextView::dropEvent(QDropEvent* event) {
  const QStringList files = DroppedFiles(event->mimeData());
  // Without local files the drop is an ordinary one, such as dragged text, and the base widget
  // handles it.
  if (files.isEmpty()) {
    QPlainTextEdit::dropEvent(event);
    return;
  }
  event->acceptProposedAction();
  emit filesDropped(files);
}

}  // namespace zq::qt
