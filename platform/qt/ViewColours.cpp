// The view's side of the colours: lines coloured as they come into sight, the block's user
// state holding the revision of the text it was coloured for (-1: none).
#include <QPainter>
#include <QTextBlock>

#include "platform/qt/QtText.h"
#include "platform/qt/QtTextView.h"

namespace zq::qt {

void QtTextView::SetColouring(Colouring colouring) {
  if (colouring == colouring_) return;
  colouring_ = colouring;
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

void QtTextView::ColourShownLines() {
  if (colouring_ == Colouring::kNone) return;
  QTextDocument& doc = *document();
  const QPalette& colours = palette();
  const int bottom = viewport()->rect().bottom();
  QTextBlock block = firstVisibleBlock();
  qreal top = blockBoundingGeometry(block).translated(contentOffset()).top();
  std::string line;
  while (block.isValid() && top <= bottom) {
    if (block.userState() != block.revision()) {
      line = ToCp1251(block.text());
      block.layout()->setFormats(LineFormats(colouring_, line, colours, words_));
      block.setUserState(block.revision());
      // As the syntax highlighter does it: the layout learns of the new formats, the text's
      // listeners (the marks) hear of no change.
      doc.markContentsDirty(block.position(), block.length());
    }
    top += blockBoundingRect(block).height();
    block = block.next();
  }
}

void QtTextView::paintEvent(QPaintEvent* event) {
  TakeSoFar();
  ColourShownLines();
  QPlainTextEdit::paintEvent(event);
}

}  // namespace zq::qt
