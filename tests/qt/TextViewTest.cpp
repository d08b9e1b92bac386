// The view's text control: the CR LF edge for text and positions, the flag, scrolling, the font,
// the typed-character guard and dropped files.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QFontInfo>
#include <QApplication>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/Cp1251.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtTextView.h"
#include "platform/qt/ViewMargin.h"
#include "platform/qt/ViewTextEdge.h"

namespace zq::qt {
namespace {

using framework::TextRange;

// Lines of both ends, Cyrillic, a no-break space (A0h) and the unassigned 98h.
// Made at run time from views: clang 14 crashes on strings initialised straight from cp1251 literals.
std::string Joined(std::initializer_list<std::string_view> parts) {
  std::string out;
  for (std::string_view p : parts) out += p;
  return out;
}

const std::string kMixed = Joined({"ab\r\n", "вгд"_cp, "\r\n\r\n", "е"_cp, "\xA0\x98", "ж"_cp});

// What the widget shows, each line end as LF (the raw text keeps a no-break space).
QString Shown(const QtTextView& view) {
  return view.document()->toRawText().replace(QChar::ParagraphSeparator, u'\n');
}

/// Types one character as a key press of its own (QTest types ASCII only).
void TypeCharacter(QWidget& widget, const QString& character) {
  QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
  QCoreApplication::sendEvent(&widget, &press);
  QCoreApplication::sendEvent(&widget, &release);
}

TEST(TextViewEdge, TextComesBackAsTheDocumentKeepsIt) {
  struct Case {
    std::string in;
    std::string out;
  };
  const Case cases[] = {
      {kMixed, kMixed},
      {"", ""},
      {"\r\n", "\r\n"},
      {"a\nb\rc\r\n", "a\r\nb\r\nc\r\n"},  // lone LF and lone CR become line ends
      {Joined({"\tТаб\t"_cp}), Joined({"\tТаб\t"_cp})},
      {std::string(1, '\0') + "x", std::string(1, '\0') + "x"},
  };
  QtTextView view;
  for (const Case& c : cases) {
    view.SetText(c.in);
    EXPECT_EQ(view.Text(), c.out) << "in: " << c.in;
  }
  view.SetText(kMixed);
  EXPECT_EQ(Shown(view), QStringLiteral("ab\nвгд\n\nе") + QChar(0xA0) + QChar(0x98) + "ж");
}

TEST(TextViewEdge, EveryOffsetMapsToItsCharacterAndBack) {
  QtTextView view;
  view.SetText(kMixed);
  const std::string text = view.Text();
  const QString shown = Shown(view);
  for (std::size_t offset = 0; offset <= text.size(); ++offset) {
    const int position = ViewPosition(*view.document(), offset);
    const bool insideCrLf = offset > 0 && text[offset - 1] == '\r' && offset < text.size() && text[offset] == '\n';
    if (insideCrLf) {  // between CR and LF: the end of that line
      EXPECT_EQ(DocumentOffset(*view.document(), position), offset - 1);
      continue;
    }
    EXPECT_EQ(DocumentOffset(*view.document(), position), offset) << offset;
    if (offset < text.size() && text[offset] != '\r') {
      EXPECT_EQ(qt::ToCp1251(QStringView(shown).mid(position, 1)), text.substr(offset, 1)) << offset;
    }
  }
  EXPECT_EQ(ViewPosition(*view.document(), text.size() + 50), shown.size());
}

TEST(TextViewEdge, SelectionCrossesInBothDirections) {
  QtTextView view;
  view.SetText(kMixed);
  constexpr std::string_view kWord = "вгд"_cp;  // through a view: clang 14 (see Joined)
  const std::size_t start = kMixed.find(kWord);
  view.SetSelection({start, start + 3});
  EXPECT_EQ(view.textCursor().selectedText(), QStringLiteral("вгд"));
  EXPECT_EQ(view.Selection().start, start);
  EXPECT_EQ(view.Selection().end, start + 3);

  // A selection the user makes over two line ends is as long in bytes as in the text.
  QTextCursor cursor = view.textCursor();
  cursor.setPosition(1);
  cursor.setPosition(8, QTextCursor::KeepAnchor);  // "b\nвгд\n\n"
  view.setTextCursor(cursor);
  const TextRange range = view.Selection();
  EXPECT_EQ(kMixed.substr(range.start, range.end - range.start), "b\r\nвгд\r\n\r\n"_cp);

  view.SetSelection({kMixed.size(), kMixed.size()});
  EXPECT_TRUE(view.textCursor().atEnd());
}

TEST(TextViewEdge, LongRunsWidenAsTheyStandAroundEveryOtherByte) {
  // Runs of plain bytes are widened many at a time: a line end, a high byte or a CR LF at every
  // place in and past such a run, and a run that ends the text.
  struct Special {
    std::string bytes;
    QString shown;
    int lineEnds;
  };
  const Special specials[] = {
      {"\r\n", QStringLiteral("\n"), 1},          {"\r", QStringLiteral("\n"), 1},   {"\n", QStringLiteral("\n"), 1},
      {Joined({"ж"_cp}), QStringLiteral("ж"), 0}, {"\xA0", QString(QChar(0xA0)), 0}, {"", QString(), 0},
  };
  const std::string run = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJ\t";
  for (const Special& special : specials) {
    for (std::size_t at = 0; at <= run.size(); ++at) {
      const std::string text = run.substr(0, at) + special.bytes + run.substr(at) + special.bytes;
      const QString shown = QString::fromLatin1(run.substr(0, at)) + special.shown +
                            QString::fromLatin1(run.substr(at)) + special.shown;
      const ViewText view = ViewTextWithLines(text);
      EXPECT_EQ(view.text, shown) << "at " << at << " of " << special.bytes;
      EXPECT_EQ(view.lineEnds, 2 * special.lineEnds) << "at " << at << " of " << special.bytes;
    }
  }
}

TEST(TextView, SettingTheTextLeavesTheFlagAndTypingSetsIt) {
  QtTextView view;
  view.SetText("abc");
  EXPECT_FALSE(view.Modified());
  view.SetModified(true);
  view.SetText("def");
  EXPECT_TRUE(view.Modified());
  view.SetModified(false);
  QTest::keyClicks(&view, "x");
  EXPECT_TRUE(view.Modified());
  EXPECT_EQ(view.Text(), "xdef");
}

TEST(TextView, ATextShownWhileItGrowsEndsAsTheWholeText) {
  const std::string whole = Joined({"0001 1,\r\n", "0002 Щ\r\n"_cp, "0003 3\r\n"});
  struct Case {
    const char* what;
    std::vector<std::string> steps;  // texts set one after the other
    bool typeBetween;
  };
  const Case cases[] = {
      {"growing by lines", {whole.substr(0, 9), whole.substr(0, 17), whole}, false},
      {"the same text again", {whole, whole}, false},
      {"a step ending between CR and LF", {whole.substr(0, 8), whole}, false},
      {"the user typed meanwhile", {whole.substr(0, 9), whole}, true},
      {"a text that does not continue the last", {"abc\r\n", whole}, false},
      {"shorter", {whole, whole.substr(0, 9)}, false},
  };
  for (const Case& c : cases) {
    QtTextView view;
    view.SetModified(true);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      view.SetText(c.steps[i]);
      if (c.typeBetween && i == 0) QTest::keyClicks(&view, "x");
    }
    EXPECT_EQ(view.Text(), c.steps.back()) << c.what;
    EXPECT_TRUE(view.Modified()) << c.what;
    EXPECT_FALSE(view.document()->isUndoAvailable()) << c.what;
    EXPECT_EQ(view.Selection().start, 0u) << c.what;
    EXPECT_EQ(view.document()->blockCount(),
              1 + static_cast<int>(std::count(c.steps.back().begin(), c.steps.back().end(), '\n')))
        << c.what;
    // The caret types at the start and goes on with what it typed.
    QTest::keyClicks(&view, "xy");
    EXPECT_EQ(view.Text(), "xy" + c.steps.back()) << c.what;
  }
}

TEST(TextView, TheMarginHasRoomForTheLinesOfEachTextSet) {
  auto lines = [](int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "line\r\n";
    return text;
  };
  QtTextView view;
  view.resize(400, 300);
  view.show();
  const int digit = view.fontMetrics().horizontalAdvance(u'9');
  const int few = view.MarginWidth();  // room for three digits at the least
  struct Step {
    const char* what;
    std::string text;
    int digits;
  };
  const Step steps[] = {
      {"a few lines", lines(5), 3},
      {"more lines than four digits hold", lines(12000), 5},
      {"the same text and a tail", lines(120000), 6},
      {"a few again", lines(5), 3},
  };
  for (const Step& step : steps) {
    view.SetText(step.text);
    view.resize(view.width() + 1, view.height());  // the margin keeps its width as the view's changes
    QApplication::processEvents();
    EXPECT_EQ(view.MarginWidth(), few + (step.digits - 3) * digit) << step.what;
    EXPECT_EQ(view.Margin().width(), view.MarginWidth()) << step.what;
    EXPECT_EQ(view.viewport()->geometry().left(), view.Margin().geometry().right() + 1) << step.what;
  }
}

TEST(TextView, LinesScrollByTheDocumentsLines) {
  QtTextView view;
  view.resize(400, 200);
  view.show();
  std::string text;
  for (int i = 0; i < 300; ++i) text += "line " + std::to_string(i) + "\r\n";
  view.SetText(text);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
  EXPECT_EQ(view.FirstVisibleLine(), 0);
  view.LineScroll(120);
  EXPECT_EQ(view.FirstVisibleLine(), 120);
  view.LineScroll(-20);
  EXPECT_EQ(view.FirstVisibleLine(), 100);
  view.LineScroll(-500);
  EXPECT_EQ(view.FirstVisibleLine(), 0);
}

TEST(TextView, FontIsFixedPitchAtTheGivenSize) {
  QtTextView view;
  view.SetFont("Courier", 200);
  EXPECT_DOUBLE_EQ(view.font().pointSizeF(), 10.0);
  EXPECT_TRUE(ShowsListings(view.font()));
  view.SetFont("No Such Face At All", 260);
  EXPECT_DOUBLE_EQ(view.font().pointSizeF(), 13.0);
  EXPECT_TRUE(ShowsListings(view.font()));
  view.SetFont("Courier", -1400);  // a size the caller could not make sense of: 10 pt
  EXPECT_DOUBLE_EQ(view.font().pointSizeF(), 10.0);
}

TEST(TextView, EveryTypedKeyAsksTheGuardOnceAndEditCommandsDoNot) {
  QtTextView view;
  view.show();
  view.SetText("abc");
  int asked = 0;
  bool allow = false;
  view.SetTypedGuard([&] {
    ++asked;
    return allow;
  });
  QTest::keyClicks(&view, "xy");
  TypeCharacter(view, QStringLiteral("Ж"));
  QTest::keyClick(&view, Qt::Key_Return);
  QTest::keyClick(&view, Qt::Key_Backspace);
  QTest::keyClick(&view, Qt::Key_Tab);
  EXPECT_EQ(asked, 6);
  EXPECT_EQ(view.Text(), "abc");
  EXPECT_FALSE(view.Modified());

  // Keys that make no character, and the edit commands, pass by the guard.
  QTest::keyClick(&view, Qt::Key_End);
  QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
  QTest::keyClick(&view, Qt::Key_X, Qt::ControlModifier);  // cut "c"
  EXPECT_EQ(view.Text(), "ab");
  QGuiApplication::clipboard()->setText(QStringLiteral("Ю"));
  QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier);
  view.paste();
  EXPECT_EQ(view.Text(), "abЮЮ"_cp);
  QTest::keyClick(&view, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(view.Text(), "abЮ"_cp);
  EXPECT_EQ(asked, 6);

  allow = true;
  view.SetModified(false);
  QTest::keyClicks(&view, "q");
  QTest::keyClick(&view, Qt::Key_Return);
  EXPECT_EQ(asked, 8);
  EXPECT_EQ(view.Text(), "abЮq\r\n"_cp);
  EXPECT_TRUE(view.Modified());
}

TEST(TextView, DroppedFilesGoToTheWindowNotIntoTheText) {
  QtTextView view;
  view.show();
  view.SetText("abc");
  QSignalSpy dropped(&view, &QtTextView::filesDropped);
  QMimeData data;
  data.setUrls(
      {QUrl::fromLocalFile(QStringLiteral("/tmp/Папка/demo.zqp")), QUrl(QStringLiteral("https://example.org/x"))});
  // Qt hands a drop only to the widget that took the drag's entry.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view.viewport(), &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(view.viewport(), &drop);
  ASSERT_EQ(dropped.count(), 1);
  EXPECT_EQ(dropped.at(0).at(0).toStringList(), QStringList{QStringLiteral("/tmp/Папка/demo.zqp")});
  EXPECT_EQ(view.Text(), "abc");
}

TEST(TextView, HasAnAccessibleName) {
  QtTextView view;
  EXPECT_FALSE(view.accessibleName().isEmpty());
}

}  // namespace
}  // namespace zq::qt

namespace zq::qt {
namespace {

TEST(TextView, ATextShownSoFarIsThereForWhoeverAsksAndForTheScreen) {
  QtTextView view;
  view.SetText("old\r\n");
  // The event loop runs: the widget shows it.
  view.ShowSoFar("ab\r\ncd");
  QApplication::processEvents();
  EXPECT_EQ(view.toPlainText(), QStringLiteral("ab\ncd"));
  // Asked before the loop runs: the view answers with it, and the widget holds it.
  view.ShowSoFar("ab\r\ncdef\r\n");
  EXPECT_EQ(view.Text(), "ab\r\ncdef\r\n");
  EXPECT_EQ(view.toPlainText(), QStringLiteral("ab\ncdef\n"));
  // The whole text set before the loop runs takes its place, the flag left alone.
  view.SetModified(true);
  view.ShowSoFar("ab\r\ncdef\r\ngh");
  view.SetText("ab\r\ncdef\r\ngh\r\nij");
  QApplication::processEvents();
  EXPECT_EQ(view.toPlainText(), QStringLiteral("ab\ncdef\ngh\nij"));
  EXPECT_TRUE(view.Modified());
  EXPECT_EQ(view.Selection().start, 0u);

  // The same listing grown, while its text before still waits and after the loop has taken it.
  view.ShowSoFar("12\r\n");
  view.ShowMoreSoFar("12\r\n34\r\n");
  view.ShowMoreSoFar("12\r\n34\r\n56");
  EXPECT_EQ(view.Text(), "12\r\n34\r\n56");
  view.ShowMoreSoFar("12\r\n34\r\n5678");
  QApplication::processEvents();
  EXPECT_EQ(view.toPlainText(), QStringLiteral("12\n34\n5678"));
}

}  // namespace
}  // namespace zq::qt
