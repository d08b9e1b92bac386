// The view as a programmer's editor, through the real window: the margin's line numbers and
// the current line, and the compile's messages as marks at their lines with F4 between them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>
#include <QTextBlock>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/CTarnApp.h"
#include "app/CommandIds.h"
#include "app/CompileDlgResource.h"
#include "app/ExtrasProfile.h"
#include "compiler/MessageTable.h"
#include "core/Cp1251.h"
#include "platform/qt/QtText.h"
#include "platform/qt/QtTextView.h"
#include "platform/qt/SourceColours.h"
#include "platform/qt/ViewMargin.h"
#include "tests/qt/MainWindowHarness.h"

namespace zq::qt {
namespace {

namespace c = command;
using testing::Window;

/// Writes `text` into the window's scratch folder as `name`; its path.
std::string Put(const Window& w, const char* name, const std::string& text) {
  const std::string path = w.dir.filePath(QString::fromLatin1(name)).toStdString();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

/// How many pixels of the margin differ from its top left corner's: what it shows on it.
int DrawnPixels(ViewMargin& margin) {
  const QImage image = margin.grab().toImage();
  int drawn = 0;
  const QRgb background = image.pixel(0, 0);
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x) drawn += image.pixel(x, y) != background;
  return drawn;
}

/// The blocks that carry the current line's full-width mark.
std::vector<int> MarkedLines(const QtTextView& view) {
  std::vector<int> lines;
  for (const QTextEdit::ExtraSelection& s : view.extraSelections())
    if (s.format.property(QTextFormat::FullWidthSelection).toBool()) lines.push_back(s.cursor.blockNumber());
  return lines;
}

TEST(EditorMargin, NumbersTheLinesAndTheMenuItemTurnsThemOffForGood) {
  {
    Window w;
    ASSERT_EQ(w.Start({w.Example("demo.zql")}), StartResult::kRun);
    w.window.show();
    QtTextView& view = w.window.View();
    EXPECT_TRUE(w.Checked(c::kViewLineNumbers));
    ASSERT_TRUE(view.Margin().isVisible());
    // Room for the widest number, left of the text.
    const int digits = QString::number(view.blockCount()).size();
    EXPECT_GE(view.Margin().width(), digits * view.fontMetrics().horizontalAdvance(u'9'));
    EXPECT_EQ(view.viewport()->geometry().left(), view.Margin().geometry().right() + 1);
    EXPECT_GT(DrawnPixels(view.Margin()), 0);

    // The current line is lightly marked, and the mark follows the caret.
    EXPECT_EQ(MarkedLines(view), std::vector<int>{0});
    QTextCursor cursor(view.document()->findBlockByNumber(4));
    view.setTextCursor(cursor);
    EXPECT_EQ(MarkedLines(view), std::vector<int>{4});

    w.Action(c::kViewLineNumbers).trigger();
    EXPECT_FALSE(w.Checked(c::kViewLineNumbers));
    EXPECT_FALSE(view.Margin().isVisible());
    EXPECT_EQ(view.viewport()->geometry().left(), view.contentsRect().left());
    EXPECT_EQ(MarkedLines(view), std::vector<int>{4});  // the current line stays marked
    EXPECT_EQ(w.profile.ReadInt(kExtrasSection, kLineNumbersKey, 1), 0);
  }
  // A start with the choice in the profile keeps it.
  Window again;
  again.profile.WriteInt(kExtrasSection, kLineNumbersKey, 0);
  ASSERT_EQ(again.Start({again.Example("demo.zql")}), StartResult::kRun);
  EXPECT_FALSE(again.Checked(c::kViewLineNumbers));
  EXPECT_FALSE(again.window.View().LineNumbersShown());
  EXPECT_EQ(again.window.View().MarginWidth(), 0);
}

// Three messages on three lines: an unknown command (an error), a text without text (a
// warning) and a jump to a label nowhere defined (an error).
const std::string kFaulty =
    "; test\r\nSTART:  Q\r\n        CX\r\n        .TEXT\r\n        GOTO NOWHERE\r\n        R/S\r\n";

struct Compiled {
  Window w;
  QtTextView& view = w.window.View();

  Compiled() {
    EXPECT_EQ(w.Start({Put(w, "faulty.zql", kFaulty)}), StartResult::kRun);
    Compile();
  }
  void Compile() {
    w.Action(c::kConvert).trigger();
    QApplication::processEvents();
  }
  /// The caret's line in the compile dialog's page.
  int PageLine() {
    framework::HeadlessWindow* page = w.host.WindowOf(w.app.CompileDialog());
    EXPECT_NE(page, nullptr);
    if (!page) return -1;
    const std::string text = page->ItemText(kCompilePageText);
    const auto caret = static_cast<std::size_t>(page->EditSelection(kCompilePageText).first);
    return static_cast<int>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(caret), '\n'));
  }
};

TEST(EditorMarks, ACompileMarksTheLinesOfItsMessagesErrorsApartFromWarnings) {
  Compiled s;
  const auto& messages = s.w.app.Document().compileContext.messages;
  ASSERT_GE(messages.size(), 2u);
  for (int block = 0; block < s.view.blockCount(); ++block) {
    const MessageMark* mark = s.view.MarkAt(block);
    bool expected = false, error = false;
    QStringList texts;
    for (const Message& m : messages)
      if (m.line == block + 1) {
        expected = true;
        error = error || m.code < 100;
      }
    ASSERT_EQ(mark != nullptr, expected) << "line " << block + 1;
    if (!mark) continue;
    EXPECT_EQ(mark->Error(), error) << "line " << block + 1;
    for (const Message& m : messages) {
      if (m.line != block + 1) continue;
      EXPECT_TRUE(mark->Text().contains(FromCp1251(MessageText(m.code)))) << mark->Text().toStdString();
    }
  }
  // The margin makes room for the marks also with the numbers off, and the tool tip tells them.
  s.w.Action(c::kViewLineNumbers).trigger();
  EXPECT_TRUE(s.view.Margin().isVisible());
  const int top = s.view.cursorRect(QTextCursor(s.view.document()->findBlockByNumber(1))).center().y();
  EXPECT_TRUE(s.view.MarginTip(top).startsWith(QStringLiteral("E009"))) << s.view.MarginTip(top).toStdString();
  const int clean = s.view.cursorRect(QTextCursor(s.view.document()->findBlockByNumber(2))).center().y();
  EXPECT_TRUE(s.view.MarginTip(clean).isEmpty());
}

TEST(EditorMarks, F4AndShiftF4VisitTheMessagesLinesAndTheDialogsPageFollows) {
  Compiled s;
  const auto& messages = s.w.app.Document().compileContext.messages;
  ASSERT_EQ(messages.size(), 3u);
  ASSERT_EQ(messages[0].line, 2);
  ASSERT_EQ(messages[1].line, 4);
  ASSERT_EQ(messages[2].line, 5);
  s.view.moveCursor(QTextCursor::Start);
  s.view.setFocus();
  struct Step {
    Qt::KeyboardModifiers mods;
    int line;  // the caret's, counted from 1
    int page;  // the page's caret line
  };
  const Step steps[] = {
      {Qt::NoModifier, 2, 0},    {Qt::NoModifier, 4, 1},
      {Qt::NoModifier, 5, 2},    {Qt::NoModifier, 2, 0},  // round the end
      {Qt::ShiftModifier, 5, 2},                          // and back round the start
      {Qt::ShiftModifier, 4, 1},
  };
  for (const Step& step : steps) {
    QTest::keyClick(&s.view, Qt::Key_F4, step.mods);
    EXPECT_EQ(s.view.textCursor().blockNumber() + 1, step.line);
    EXPECT_EQ(s.view.textCursor().positionInBlock(), 0);
    EXPECT_EQ(s.PageLine(), step.page);
  }
}

TEST(EditorMarks, AMarkGoesWhenItsLineChangesAndComesBackWithTheNextCompile) {
  Compiled s;
  ASSERT_NE(s.view.MarkAt(1), nullptr);
  ASSERT_NE(s.view.MarkAt(3), nullptr);
  // A line put in above moves the marks with their lines.
  s.view.setFocus();
  s.view.moveCursor(QTextCursor::Start);
  QTest::keyClick(&s.view, Qt::Key_Return);
  EXPECT_EQ(s.view.MarkAt(1), nullptr);
  ASSERT_NE(s.view.MarkAt(2), nullptr);
  ASSERT_NE(s.view.MarkAt(4), nullptr);
  // Typing in a marked line drops its mark alone.
  QTextCursor cursor(s.view.document()->findBlockByNumber(2));
  cursor.movePosition(QTextCursor::EndOfBlock);
  s.view.setTextCursor(cursor);
  QTest::keyClicks(&s.view, "X");
  EXPECT_EQ(s.view.MarkAt(2), nullptr);
  EXPECT_NE(s.view.MarkAt(4), nullptr);
  EXPECT_NE(s.view.MarkAt(5), nullptr);
  s.Compile();
  EXPECT_NE(s.view.MarkAt(2), nullptr);  // QX: still unknown
  EXPECT_NE(s.view.MarkAt(4), nullptr);
  // A compile without messages leaves none, and F4 has nowhere to go.
  s.view.SetText("START:  CX\r\n        R/S\r\n");
  s.Compile();
  EXPECT_TRUE(s.w.app.Document().compileContext.messages.empty());
  for (int block = 0; block < s.view.blockCount(); ++block) EXPECT_EQ(s.view.MarkAt(block), nullptr);
  EXPECT_FALSE(s.w.Enabled(c::kEditNextMessage));
}

}  // namespace
}  // namespace zq::qt

namespace zq::qt {
namespace {

/// The colour of the text at `column` of block `block` as its layout has it; invalid when the
/// layout gives that character no colour.
QColor ColourAt(const QtTextView& view, int block, int column) {
  for (const QTextLayout::FormatRange& r : view.document()->findBlockByNumber(block).layout()->formats())
    if (column >= r.start && column < r.start + r.length) return r.format.foreground().color();
  return {};
}

/// Shows the window and lets it paint, which colours the lines in sight.
void Paint(testing::Window& w) {
  w.window.show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(&w.window));
  w.window.View().viewport()->repaint();
}

TEST(EditorColours, TheLinesInSightTakeTheCompilersReadingOfTheirWords) {
  testing::Window w;
  ASSERT_EQ(w.Start({Put(w, "s.zql", "START:  CX\r\nN .EQU 12 ; c\r\n        FOO\r\n        P M N\r\n")}),
            StartResult::kRun);
  Paint(w);
  QtTextView& view = w.window.View();
  ASSERT_EQ(view.ColouringShown(), Colouring::kSource);
  const QPalette& palette = view.palette();
  struct Case {
    int block;
    int column;
    WordKind kind;
  };
  const Case cases[] = {
      {0, 0, WordKind::kLabel},          {0, 8, WordKind::kCommand}, {1, 0, WordKind::kIdentifier},
      {1, 2, WordKind::kPseudoOperator}, {1, 7, WordKind::kNumber},  {1, 10, WordKind::kComment},
      {2, 8, WordKind::kRejected},  // an unknown command, before any compile
      {3, 12, WordKind::kIdentifier},
  };
  for (const Case& c : cases) {
    // The table agrees with the compiler's own words for the line ...
    const std::string line = ToCp1251(view.document()->findBlockByNumber(c.block).text());
    bool found = false;
    for (const SourceWord& word : LineWords(line))
      if (c.column >= word.column && c.column < word.column + word.length) found = word.kind == c.kind;
    EXPECT_TRUE(found) << "line " << c.block << " column " << c.column;
    // ... and the view shows it in its kind's colour.
    EXPECT_EQ(ColourAt(view, c.block, c.column), WordColour(c.kind, palette)) << "line " << c.block;
  }
  // A keystroke colours its line again: the compiler reads "CXQ" as CX and an unknown Q.
  QTextCursor cursor(view.document()->findBlockByNumber(0));
  cursor.movePosition(QTextCursor::EndOfBlock);
  view.setTextCursor(cursor);
  view.setFocus();
  QTest::keyClicks(&view, "Q");
  view.viewport()->repaint();
  EXPECT_EQ(ColourAt(view, 0, 10), WordColour(WordKind::kRejected, palette));
  EXPECT_EQ(ColourAt(view, 0, 8), WordColour(WordKind::kCommand, palette));
  EXPECT_EQ(ColourAt(view, 1, 2), WordColour(WordKind::kPseudoOperator, palette));
}

TEST(EditorColours, LinesAfterTheSourcesEndReadAsCommentsAndTheEndIsFollowedThroughEdits) {
  testing::Window w;
  ASSERT_EQ(w.Start({Put(w, "e.zql", "  CX\r\n  .ENDP\r\n  FOO\r\n  .ENDP\r\n  BAR\r\n")}), StartResult::kRun);
  Paint(w);
  QtTextView& view = w.window.View();
  const QPalette& palette = view.palette();
  const QColor comment = WordColour(WordKind::kComment, palette);
  const QColor rejected = WordColour(WordKind::kRejected, palette);
  const auto replaceLine = [&](int block, const QString& text) {
    QTextCursor cursor(view.document()->findBlockByNumber(block));
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.insertText(text);
    view.viewport()->repaint();
  };
  EXPECT_EQ(ColourAt(view, 0, 2), WordColour(WordKind::kCommand, palette));
  EXPECT_EQ(ColourAt(view, 2, 2), comment);  // "FOO" is never compiled
  EXPECT_EQ(ColourAt(view, 4, 2), comment);

  // The ending line edited away: the compiler reads on, up to the next one.
  replaceLine(1, QStringLiteral("  CX"));
  EXPECT_EQ(ColourAt(view, 2, 2), rejected);
  EXPECT_EQ(ColourAt(view, 3, 2), WordColour(WordKind::kPseudoOperator, palette));
  EXPECT_EQ(ColourAt(view, 4, 2), comment);

  // A keystroke that makes an earlier line end the source.
  QTextCursor cursor(view.document()->firstBlock());
  cursor.movePosition(QTextCursor::EndOfBlock);
  view.setTextCursor(cursor);
  view.setFocus();
  QTest::keyClicks(&view, " .endp");
  view.viewport()->repaint();
  EXPECT_EQ(ColourAt(view, 2, 2), comment);

  // Lines removed before the end, whole, and the ending line with them.
  QTextCursor lines(view.document()->firstBlock());
  lines.movePosition(QTextCursor::NextBlock, QTextCursor::KeepAnchor, 2);
  lines.removeSelectedText();  // "  FOO" then ".ENDP", "  BAR"
  view.viewport()->repaint();
  EXPECT_EQ(ColourAt(view, 0, 2), rejected);
  EXPECT_EQ(ColourAt(view, 2, 2), comment);
  // And a text without any ending line is read to its end.
  replaceLine(1, QString());
  EXPECT_EQ(ColourAt(view, 2, 2), rejected);
}

TEST(EditorColours, TheMenuItemTurnsThemOffForGoodAndAListingColoursItsColumns) {
  testing::Window w;
  ASSERT_EQ(w.Start({w.Example("demo.zqp")}), StartResult::kRun);
  Paint(w);
  QtTextView& view = w.window.View();
  ASSERT_EQ(view.ColouringShown(), Colouring::kListing);
  // "0000 \t01h \t1 ... \t; ": address, code, command and comment each in a colour of its own.
  const QString line = view.document()->firstBlock().text();
  const QStringList columns = line.split(u'\t');
  ASSERT_EQ(columns.size(), 4);
  std::vector<QColor> seen;
  int at = 0;
  for (const QString& column : columns) {
    seen.push_back(ColourAt(view, 0, at));
    EXPECT_TRUE(seen.back().isValid()) << at;
    at += static_cast<int>(column.size()) + 1;
  }
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_NE(seen[i], seen[i - 1]);

  w.Action(c::kViewColours).trigger();
  EXPECT_FALSE(w.Checked(c::kViewColours));
  EXPECT_EQ(view.ColouringShown(), Colouring::kNone);
  EXPECT_TRUE(view.document()->firstBlock().layout()->formats().isEmpty());
  EXPECT_EQ(w.profile.ReadInt(kExtrasSection, kColoursKey, 1), 0);

  testing::Window again;
  again.profile.WriteInt(kExtrasSection, kColoursKey, 0);
  ASSERT_EQ(again.Start({again.Example("demo.zql")}), StartResult::kRun);
  Paint(again);
  EXPECT_FALSE(again.Checked(c::kViewColours));
  EXPECT_TRUE(again.window.View().document()->firstBlock().layout()->formats().isEmpty());
}

TEST(EditorColours, ADarkPaletteGetsLightColours) {
  testing::Window w;
  ASSERT_EQ(w.Start({w.Example("demo.zql")}), StartResult::kRun);
  QtTextView& view = w.window.View();
  QPalette dark = view.palette();
  dark.setColor(QPalette::Base, QColor(0x1e, 0x1e, 0x1e));
  dark.setColor(QPalette::Text, QColor(0xd4, 0xd4, 0xd4));
  view.setPalette(dark);
  Paint(w);
  const QColor base = view.palette().color(QPalette::Base);
  for (WordKind kind : {WordKind::kCommand, WordKind::kPseudoOperator, WordKind::kLabel, WordKind::kIdentifier,
                        WordKind::kNumber, WordKind::kString, WordKind::kComment, WordKind::kRejected}) {
    const QColor colour = WordColour(kind, view.palette());
    EXPECT_GT(colour.lightness() - base.lightness(), 90) << static_cast<int>(kind);
  }
  // The lines shown take the dark palette's colours, not the light ones they had.
  EXPECT_EQ(ColourAt(view, 0, 0), WordColour(WordKind::kComment, view.palette()));
  EXPECT_NE(ColourAt(view, 0, 0), WordColour(WordKind::kComment, QPalette(Qt::white)));
}

}  // namespace
}  // namespace zq::qt

namespace zq::qt {
namespace {

const std::string kNamed =
    "N .EQU 12\r\nSTART:  CX\r\n        P M N\r\n        GOTO LOOP\r\nLOOP:   R/S\r\n        GOTO START\r\n";

/// Puts the caret at `column` of `line` (both counted from 0).
void Caret(QtTextView& view, int line, int column) {
  QTextCursor cursor(view.document()->findBlockByNumber(line));
  cursor.setPosition(cursor.position() + column);
  view.setTextCursor(cursor);
}

std::pair<int, int> CaretAt(const QtTextView& view) {
  return {view.textCursor().blockNumber(), view.textCursor().positionInBlock()};
}

TEST(EditorNames, F12GoesToTheDefinitionAndAltLeftBack) {
  testing::Window w;
  ASSERT_EQ(w.Start({Put(w, "n.zql", kNamed)}), StartResult::kRun);
  QtTextView& view = w.window.View();
  view.setFocus();
  // Before a compile there is nothing to go by.
  EXPECT_FALSE(w.Enabled(c::kEditGoToDefinition));
  w.Action(c::kConvert).trigger();
  QApplication::processEvents();
  ASSERT_TRUE(w.app.Document().compileContext.messages.empty());
  EXPECT_TRUE(w.Enabled(c::kEditGoToDefinition));
  EXPECT_FALSE(w.Enabled(c::kEditGoBack));

  struct Case {
    std::pair<int, int> from;
    std::pair<int, int> to;
  };
  const Case cases[] = {
      {{3, 13}, {4, 0}},  // a label used before its definition
      {{3, 17}, {4, 0}},  // the caret just after the name
      {{2, 12}, {0, 0}},  // an identifier
      {{5, 15}, {1, 0}},  // a label used after it
      {{4, 2}, {4, 0}},   // on a definition: its own start
  };
  for (const Case& k : cases) {
    Caret(view, k.from.first, k.from.second);
    QTest::keyClick(&view, Qt::Key_F12);
    EXPECT_EQ(CaretAt(view), k.to) << k.from.first << ":" << k.from.second;
    EXPECT_TRUE(w.Enabled(c::kEditGoBack));
    QTest::keyClick(&view, Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(CaretAt(view), k.from);
  }
  // On a command, no name: the caret stays.
  Caret(view, 1, 9);
  QTest::keyClick(&view, Qt::Key_F12);
  EXPECT_EQ(CaretAt(view), (std::pair{1, 9}));
  EXPECT_FALSE(w.Enabled(c::kEditGoBack));

  // Two steps, and back through both.
  Caret(view, 5, 14);
  QTest::keyClick(&view, Qt::Key_F12);
  Caret(view, 2, 12);
  QTest::keyClick(&view, Qt::Key_F12);
  EXPECT_EQ(CaretAt(view), (std::pair{0, 0}));
  QTest::keyClick(&view, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(CaretAt(view), (std::pair{2, 12}));
  QTest::keyClick(&view, Qt::Key_Left, Qt::AltModifier);
  EXPECT_EQ(CaretAt(view), (std::pair{5, 14}));
  EXPECT_FALSE(w.Enabled(c::kEditGoBack));
}

TEST(EditorNames, CtrlClickGoesToTheDefinitionAndTheStatusBarTellsTheLinesAddress) {
  testing::Window w;
  ASSERT_EQ(w.Start({Put(w, "n.zql", kNamed)}), StartResult::kRun);
  w.window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&w.window));
  QtTextView& view = w.window.View();
  EXPECT_TRUE(w.window.AddressPane().isHidden());
  w.Action(c::kConvert).trigger();
  QApplication::processEvents();

  struct Row {
    int line;
    QString address;
  };
  for (const Row& r : {Row{0, {}}, Row{1, QStringLiteral("Адрес 0000")}, Row{2, QStringLiteral("Адрес 0001-0002")},
                       Row{5, QStringLiteral("Адрес 0006-0007")}}) {
    Caret(view, r.line, 0);
    EXPECT_EQ(w.window.AddressPane().text(), r.address) << r.line;
    EXPECT_EQ(w.window.AddressPane().isHidden(), r.address.isEmpty()) << r.line;
  }

  Caret(view, 5, 15);  // the middle of START, as a mouse points at it
  const QPoint onStart = view.cursorRect().center();
  Caret(view, 0, 0);
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::ControlModifier, onStart);
  EXPECT_EQ(CaretAt(view), (std::pair{1, 0}));
  EXPECT_EQ(w.window.AddressPane().text(), QStringLiteral("Адрес 0000"));
  // A plain click only moves the caret.
  QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, onStart);
  EXPECT_EQ(CaretAt(view).first, 5);

  // Another file's text: the last compile says nothing of it.
  w.app.OnDropFiles(w.Example("demo.zql"));
  Caret(view, 11, 0);
  EXPECT_TRUE(w.window.AddressPane().isHidden());
  EXPECT_FALSE(w.Enabled(c::kEditGoToDefinition));
}

}  // namespace
}  // namespace zq::qt
