// Printing the view's text: margins of half an inch, the text on the pages, refusal reported.
#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "core/Cp1251.h"
#include "platform/qt/QtTextView.h"
#include "platform/qt/TextPrinting.h"
#include "tests/qt/PdfText.h"

namespace zq::qt {
namespace {

TEST(TextPrinting, MarginsAreHalfAnInchOnEverySide) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  SetPrintMargins(printer);
  // The margins are read back in inches, so the check does not depend on the unit they were set
  // in.
  const QMarginsF m = printer.pageLayout().margins(QPageLayout::Inch);
  EXPECT_DOUBLE_EQ(m.left(), 0.5);
  EXPECT_DOUBLE_EQ(m.top(), 0.5);
  EXPECT_DOUBLE_EQ(m.right(), 0.5);
  EXPECT_DOUBLE_EQ(m.bottom(), 0.5);
}

TEST(TextPrinting, APdfHoldsEveryLineOfTheText) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QtTextView view;
  view.SetFont("Courier", 200);
  // Enough lines for several pages, each one telling which it is.
  std::string text;  // assigned, not initialised from the literal (clang 14)
  text = "; Программа ZQ\r\n"_cp;
  // The number in each line makes a lost, repeated or misplaced line show up in the comparison at
  // the end.
  for (int i = 0; i < 150; ++i) {
    text += "Строка"_cp;
    text += std::to_string(i);
    text += " Ж=1Ah\r\n"_cp;
  }
  view.SetText(text);

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(dir.filePath(QStringLiteral("out.pdf")));
  SetPrintMargins(printer);
  // The printer needs its format, file name and margins before this call, which lays out the
  // view's own document in the view's font.
  ASSERT_TRUE(PrintText(printer, *view.document(), view.font()));

  QFile pdf(printer.outputFileName());
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  const QByteArray bytes = pdf.readAll();
  // Counts page objects by what follows the word: a newline, ">>" or a space. The page tree's
  // "/Type /Pages" is thus left out, and at least three pages prove that the text ran over page
  // ends.
  EXPECT_GE(bytes.count("/Type /Page\n") + bytes.count("/Type /Page>>") + bytes.count("/Type /Page "), 3);
  // Both sides pass through the same Drawn, so that they are compared in one form.
  EXPECT_EQ(test::Drawn(test::PdfText(bytes)).toStdString(), test::Drawn(view.toPlainText()).toStdString());
}

TEST(TextPrinting, APrinterThatCannotBeWrittenIsReported) {
  QtTextView view;
  view.SetText("abc");
  QPrinter printer;
  printer.setOutputFormat(QPrinter::PdfFormat);
  // The folder does not exist, so the output file cannot be created and PrintText has to return
  // false.
  printer.setOutputFileName(QStringLiteral("/nonexistent-folder/out.pdf"));
  EXPECT_FALSE(PrintText(printer, *view.document(), view.font()));
}

}  // namespace
}  // namespace zq::qt
