// The margin beside the view's text, and the view's side of it: its width, its painting, the
// marks at their lines and the current line's light mark.
#include "platform/qt/ViewMargin.h"

#include <QHelpEvent>
#include <QPainter>
#include <QTextBlock>
#include <QToolTip>

#include "platform/qt/QtTextView.h"

namespace zq::qt {

namespace {

// MarginWidth counts this twice when numbers are shown, once on each side of them, and once when
// only marks are shown.
constexpr int kMarginPad = 4;  // pixels between the numbers and the text

/// A colour between two, `part` of the way (0..255) from `from` to `to`.
QColor Blend(const QColor& from, const QColor& to, int part) {
  // Whole-number steps from a to b: part 0 gives a, 255 gives b. From 255 to 0 with part 160 it is
  // 255 - 40800 / 255 = 95.
  auto mix = [part](int a, int b) { return a + (b - a) * part / 255; };
  return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

}  // namespace

ViewMargin::ViewMargin(QtTextView& view) : QWidget(&view), view_(view) {
  setObjectName(QStringLiteral("viewMargin"));
  setAccessibleName(QStringLiteral("Номера строк"));
  // Qt then erases nothing before a paint event, so PaintMargin has to fill the whole event
  // rectangle before it draws.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QSize ViewMargin::sizeHint() const { return {view_.MarginWidth(), 0}; }

void ViewMargin::paintEvent(QPaintEvent* event) { view_.PaintMargin(*event); }

bool ViewMargin::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    auto* help = static_cast<QHelpEvent*>(event);
    // The margin's top is level with the viewport's, as PlaceMargin sets no top viewport margin,
    // so the mouse's y here needs no conversion for the view.
    const QString tip = view_.MarginTip(help->pos().y());
    if (tip.isEmpty()) QToolTip::hideText();
    else QToolTip::showText(help->globalPos(), tip, this);
    return true;
  }
  return QWidget::event(event);
}

// Marks take a square column as wide as the font is high. With marks, three digits 8 pixels wide
// and a font 16 high: 16 + 24 + 8 = 48. With neither marks nor numbers it is 0, which hides the
// margin.
int QtTextView::MarginWidth() const {
  const int markWidth = marked_ ? fontMetrics().height() : 0;
  if (!lineNumbers_) return markWidth ? markWidth + kMarginPad : 0;
  return markWidth + marginDigits_ * fontMetrics().horizontalAdvance(u'9') + 2 * kMarginPad;
}

void QtTextView::UpdateMarginWidth(int lines) {
  int digits = 1;
  // Counts decimal digits by dividing: 1234 goes to 123, 12, 1, three steps above the first digit,
  // so 4. An empty text counts as one line.
  for (int count = std::max(1, lines); count >= 10; count /= 10) ++digits;
  marginDigits_ = std::max(digits, 3);  // room for the first thousand lines from the start
  PlaceMargin();
}

void QtTextView::PlaceMargin() {
  const int width = MarginWidth();
  // New viewport margins can resize the viewport and so lead back here through resizeEvent;
  // setting them only when the width differs ends that round.
  if (viewportMargins().left() != width) setViewportMargins(width, 0, 0, 0);
  const QRect area = contentsRect();
  margin_->setGeometry(QRect(area.left(), area.top(), width, area.height()));
  margin_->setVisible(width > 0);
}

void QtTextView::UpdateMargin(const QRect& rect, int dy) {
  // A scroll moves the pixels already painted and repaints only the strip laid bare; without one,
  // the changed rows are repainted over the full width.
  if (dy) margin_->scroll(0, dy);
  else margin_->update(0, rect.y(), margin_->width(), rect.height());
}

void QtTextView::resizeEvent(QResizeEvent* event) {
  QPlainTextEdit::resizeEvent(event);
  PlaceMargin();  // the lines are as many as before
}

void QtTextView::changeEvent(QEvent* event) {
  QPlainTextEdit::changeEvent(event);
  if (event->type() == QEvent::FontChange) PlaceMargin();
  if (event->type() == QEvent::PaletteChange) {
    // The selection stores a colour already blended from the old palette, so it has to be made
    // anew.
    MarkCurrentLine();
    ResetColours();  // the colours follow the palette, light or dark
  }
}

void QtTextView::ShowLineNumbers(bool show) {
  if (lineNumbers_ == show) return;
  lineNumbers_ = show;
  PlaceMargin();
  margin_->update();
}

void QtTextView::PaintMargin(QPaintEvent& event) {
  QPainter painter(margin_);
  const QPalette& colours = palette();
  // A shade of the window's background, so the margin reads as apart from the text on a light
  // palette and on a dark one alike.
  painter.fillRect(event.rect(), Blend(colours.color(QPalette::Base), colours.color(QPalette::Window), 160));
  const QColor number = Blend(colours.color(QPalette::Base), colours.color(QPalette::Text), 140);
  const QColor current = colours.color(QPalette::Text);
  const int caretBlock = textCursor().blockNumber();
  const int lineHeight = fontMetrics().height();
  const int markWidth = marked_ ? lineHeight : 0;
  painter.setFont(font());
  QTextBlock block = firstVisibleBlock();
  // Block geometry is in document coordinates; contentOffset brings it to the viewport's, which
  // the margin's rows share.
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  while (block.isValid() && top <= event.rect().bottom()) {
    const int height = qRound(blockBoundingRect(block).height());
    // Blocks above the dirty rectangle are not drawn, but their height still moves top on.
    if (block.isVisible() && top + height >= event.rect().top()) {
      if (const auto* mark = dynamic_cast<const MessageMark*>(block.userData())) {
        // Errors a filled red disc, warnings an amber triangle: told apart by shape as well as colour.
        const int side = std::max(4, lineHeight - 6);
        // Centred in the line's first row: a font 16 high gives a side of 10, starting 3 pixels
        // below top.
        const QRectF box(3, top + (lineHeight - side) / 2.0, side, side);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        if (mark->Error()) {
          painter.setBrush(QColor(0xd0, 0x30, 0x30));
          painter.drawEllipse(box);
        } else {
          painter.setBrush(QColor(0xe0, 0xa0, 0x10));
          const QPointF points[] = {{box.center().x(), box.top()}, box.bottomRight(), box.bottomLeft()};
          painter.drawPolygon(points, 3);
        }
        painter.setRenderHint(QPainter::Antialiasing, false);
      }
      if (lineNumbers_) {
        painter.setPen(block.blockNumber() == caretBlock ? current : number);
        // The box is one row high, not the block's height, so a wrapped line has its number beside
        // its first row.
        painter.drawText(markWidth, top, margin_->width() - markWidth - kMarginPad, lineHeight, Qt::AlignRight,
                         QString::number(block.blockNumber() + 1));
      }
    }
    block = block.next();
    top += height;
  }
}

// Walks the visible lines as PaintMargin does, so the tip belongs to the mark drawn at that
// height; empty for a line without a mark or below the last line.
QString QtTextView::MarginTip(int y) const {
  QTextBlock block = firstVisibleBlock();
  int top = qRound(blockBoundingGeometry(block).translated(contentOffset()).top());
  while (block.isValid() && top <= y) {
    const int height = qRound(blockBoundingRect(block).height());
    if (y < top + height) {
      const auto* mark = dynamic_cast<const MessageMark*>(block.userData());
      return mark ? mark->Text() : QString();
    }
    block = block.next();
    top += height;
  }
  return {};
}

void QtTextView::MarkCurrentLine() {
  if (textCursor().isNull()) {  // no caret while a text goes in
    setExtraSelections({});
    return;
  }
  QTextEdit::ExtraSelection line;
  const QPalette& colours = palette();
  line.format.setBackground(Blend(colours.color(QPalette::Base), colours.color(QPalette::Highlight), 40));
  line.format.setProperty(QTextFormat::FullWidthSelection, true);
  line.cursor = textCursor();
  // Works on a copy of the caret's cursor, so the user's own selection stays; without a selection
  // the format covers just the caret's line.
  line.cursor.clearSelection();
  setExtraSelections({line});
}

void QtTextView::SetMarks(const std::vector<Mark>& marks) {
  QTextDocument& doc = *document();
  // Old marks go first, or the loop below would add new messages to them. The block owns its user
  // data, so setting null deletes the mark.
  if (marked_)
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
      if (block.userData()) block.setUserData(nullptr);
  for (std::size_t i = 0; i < marks.size(); ++i) {
    // Marks count lines from 1, blocks from 0; a line outside the text is skipped.
    QTextBlock block = doc.findBlockByNumber(marks[i].line - 1);
    if (!block.isValid() || marks[i].line < 1) continue;
    if (auto* mark = dynamic_cast<MessageMark*>(block.userData())) mark->Add(marks[i].error, marks[i].text);
    else block.setUserData(new MessageMark(marks[i].error, marks[i].text, static_cast<int>(i)));
  }
  marked_ = !marks.empty();
  compiled_ = true;
  PlaceMargin();
  margin_->update();
}

// Takes a block number counted from 0, unlike Mark::line; null when the line has no mark.
const MessageMark* QtTextView::MarkAt(int block) const {
  return dynamic_cast<const MessageMark*>(document()->findBlockByNumber(block).userData());
}

// Moves the caret to the start of the nearest marked line in the given direction, wrapping at the
// text's ends, and returns that mark's first message index, or -1 with the caret unmoved.
int QtTextView::GoToMark(bool forward) {
  if (!marked_) return -1;
  QTextDocument& doc = *document();
  const QTextBlock start = textCursor().block();
  auto step = [&](const QTextBlock& b) {
    QTextBlock next = forward ? b.next() : b.previous();
    return next.isValid() ? next : (forward ? doc.firstBlock() : doc.lastBlock());
  };
  // The caret's own line is tried last: forward from block 3 of 0..4 the order is 4, 0, 1, 2, 3. A
  // lone mark there is still found, and the loop ends when none is left.
  for (QTextBlock block = step(start);; block = step(block)) {
    if (const auto* mark = dynamic_cast<const MessageMark*>(block.userData())) {
      QTextCursor cursor(block);
      setTextCursor(cursor);
      centerCursor();
      return mark->Message();
    }
    if (block == start) return -1;
  }
}

void QtTextView::DropChangedMarks(int position, int removed, int added) {
  (void)removed;
  if (!marked_) return;
  QTextDocument& doc = *document();
  // Positions are those after the edit: a line break typed inside a line has added 1, so both
  // halves lose the mark. An invalid last block lets the loop run to the text's end.
  const QTextBlock last = doc.findBlock(position + added);
  bool dropped = false;
  for (QTextBlock block = doc.findBlock(position); block.isValid(); block = block.next()) {
    if (block.userData()) {
      block.setUserData(nullptr);
      dropped = true;
    }
    if (block == last) break;
  }
  // marked_ stays set even if the last mark went, so the column keeps its width until the next
  // SetMarks.
  if (dropped) margin_->update();
}

}  // namespace zq::qt
