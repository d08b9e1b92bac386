#include "platform/qt/TextPrinting.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QMarginsF>
#include <QPainter>
#include <QPrinter>
#include <QTextDocument>
#include <QTextFrame>
#include <algorithm>
#include <memory>

namespace zq::qt {

void SetPrintMargins(QPrinter& printer) {
  constexpr double points = kPrintMarginTwips / 20;
  printer.setPageMargins(QMarginsF(points, points, points, points), QPageLayout::Point);
}

bool PrintText(QPrinter& printer, const QTextDocument& text, const QFont& font) {
  if (!printer.isValid()) return false;
  QPainter painter;
  if (!painter.begin(&printer)) return false;

  // A copy laid out for the printer's page inside its margins; the view's own document keeps
  // its screen layout.
  std::unique_ptr<QTextDocument> pages(text.clone());
  pages->setDefaultFont(font);
  pages->documentLayout()->setPaintDevice(&printer);
  QTextFrameFormat frame = pages->rootFrame()->frameFormat();
  frame.setMargin(0);
  pages->rootFrame()->setFrameFormat(frame);
  const QSizeF page = printer.pageLayout().paintRectPixels(printer.resolution()).size();
  pages->setPageSize(page);

  // The range a print dialog chose (0 for every page), counted from 1.
  const int count = pages->pageCount();
  const int first = printer.fromPage() > 0 ? printer.fromPage() : 1;
  const int last = printer.toPage() > 0 ? std::min(printer.toPage(), count) : count;
  QAbstractTextDocumentLayout::PaintContext context;
  context.palette.setColor(QPalette::Text, Qt::black);
  for (int number = first; number <= last; ++number) {
    if (number > first) printer.newPage();
    const double top = (number - 1) * page.height();
    painter.save();
    painter.translate(0, -top);
    // The layout draws every line that touches the clip; a line pushed onto the next page starts
    // on this page's bottom edge, so the edge itself stays out.
    context.clip = QRectF(0, top, page.width(), page.height() - 1);
    painter.setClipRect(QRectF(0, top, page.width(), page.height()));
    pages->documentLayout()->draw(&painter, context);
    painter.restore();
  }
  return painter.end();
}

}  // namespace zq::qt
