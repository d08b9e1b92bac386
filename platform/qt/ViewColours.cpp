// The view's side of the colours: lines coloured as they come into sight, the block's user
// state holding the revision of the text it was coloured for, twice, plus one when the line
// stands after the source's end (-1: not coloured).
#include <QPainter>
#include <QTextBlock>

#include "platform/qt/QtText.h"
#include "platform/qt/QtTextView.h"

namespace zq::qt {

namespace {

// Only a line that names the pseudo-operator can end the source; the compiler's own scan decides.
bool EndsSource(const QTextBlock& block) {
  const QString text = block.text();
  return text.contains(QLatin1String(".ENDP"), Qt::CaseInsensitive) && LineEndsSource(ToCp1251(text));
}

// The first line from `block` on that ends the source, or an invalid block. The text is searched
// as a whole: a megabyte source has a hundred thousand lines, and only a few name ".ENDP".
QTextBlock FirstEnd(const QTextBlock& block) {
  if (!block.isValid()) return {};
  const QTextDocument& doc = *block.document();
  const QString text = doc.toPlainText();
  for (qsizetype at = block.position();;) {
    at = text.indexOf(QLatin1String(".ENDP"), at, Qt::CaseInsensitive);
    if (at < 0) return {};
    const QTextBlock found = doc.findBlock(static_cast<int>(at));
    if (EndsSource(found)) return found;
    at = found.position() + found.length();
  }
}

}  // namespace

void QtTextView::SetColouring(Colouring colouring) {
  if (colouring == colouring_) return;
  colouring_ = colouring;
  sourceEndKnown_ = false;  // not followed while the lines were not a source's
  ResetColours();
}

void QtTextView::ResetColours() {
  // Every block, once: a block coloured before keeps its formats until they are taken away.
  QTextDocument& doc = *document();
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (block.userState() == -1) continue;
    block.setUserState(-1);
    if (colouring_ == Colouring::kNone) {
      block.layout()->clearFormats();
      doc.markContentsDirty(block.position(), block.length());
    }
  }
  viewport()->update();
}

void QtTextView::SetSourceEnd(const QTextBlock& block) {
  sourceEnd_ = block.isValid() ? QTextCursor(block) : QTextCursor();
  sourceEndKnown_ = true;
}

int QtTextView::SourceEndBlock() {
  if (!sourceEndKnown_) SetSourceEnd(FirstEnd(document()->begin()));
  return sourceEnd_.isNull() ? -1 : sourceEnd_.block().blockNumber();
}

void QtTextView::FollowSourceEnd(int position, int removed, int added) {
  (void)removed;
  if (!sourceEndKnown_ || colouring_ != Colouring::kSource) {
    sourceEndKnown_ = false;
    return;
  }
  QTextDocument& doc = *document();
  const QTextBlock first = doc.findBlock(position);
  QTextBlock last = doc.findBlock(position + added);
  if (!last.isValid()) last = doc.lastBlock();
  // The signal comes after the edit: a cursor on a removed line stands at the edit now.
  const int end = sourceEnd_.isNull() ? -1 : sourceEnd_.block().blockNumber();
  if (end >= 0 && first.blockNumber() > end) return;  // only lines the compiler never reads
  // The lines before the edit end nothing, as before it; a changed line may end the source now.
  for (QTextBlock block = first; block.isValid(); block = block.next()) {
    if (EndsSource(block)) return SetSourceEnd(block);
    if (block == last) break;
  }
  if (end < 0 || end > last.blockNumber()) return;  // none before, or the same one after the edit
  // The ending line itself was edited away: the first one after the edit ends the source.
  SetSourceEnd(FirstEnd(last.next()));
}

void QtTextView::ColourShownLines() {
  if (colouring_ == Colouring::kNone) return;
  QTextDocument& doc = *document();
  const QPalette& colours = palette();
  const int bottom = viewport()->rect().bottom();
  QTextBlock block = firstVisibleBlock();
  qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
  const int end = colouring_ == Colouring::kSource ? SourceEndBlock() : -1;
  int number = block.blockNumber();
  std::string line;
  while (block.isValid() && top <= bottom) {
    // A line is coloured for its text and for which side of the source's end it stands on.
    const bool afterEnd = end >= 0 && number > end;
    const int key = block.revision() * 2 + (afterEnd ? 1 : 0);
    if (block.userState() != key) {
      line = ToCp1251(block.text());
      block.layout()->setFormats(LineFormats(colouring_, line, afterEnd, colours, words_));
      block.setUserState(key);
      // As the syntax highlighter does it: the layout learns of the new formats, the text's
      // listeners (the marks) hear of no change.
      doc.markContentsDirty(block.position(), block.length());
    }
    top += blockBoundingRect(block).height();
    block = block.next();
    ++number;
  }
}

void QtTextView::paintEvent(QPaintEvent* event) {
  TakeSoFar();
  ColourShownLines();
  QPlainTextEdit::paintEvent(event);
}

}  // namespace zq::qt
