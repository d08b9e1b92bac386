/*
 * Checks the modeless dialog that shows the results of compiling the view's source. The fixture's
 * Compile runs a source through and brings the dialog up; a test then picks a page on the headless
 * window, places the caret in the page text and clicks or presses Enter. Results are read back
 * from the shared view, document and prompts and from the fixture's counters. The go-to and exit
 * buttons only hide the dialog, so one window serves successive compilations, and a test that uses
 * it again after closing must show it first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CompileDlgResource.h"
#include "core/Cp1251.h"
#include "tests/app/ConvertDialogsFixture.h"

namespace zq {
namespace {

using framework::HeadlessWindow;
using framework::Rect;
using framework::TextRange;

// Three undefined labels: the messages stand in lines 2, 4 and 6.
constexpr std::string_view kThreeMessages = "M0\r\nGOTO AA\r\nRM 1\r\nGOTO BB\r\nM1\r\nGOTO CC\r\n";
// Compiles without messages; labels START (line 1) and NEXT (line 3).
constexpr std::string_view kClean = "START: M0\r\nRM 1\r\nNEXT: M1\r\n";

using CompileDlgTest = ConvertDialogsTest;

TEST_F(CompileDlgTest, TheFirstCompilationOpensItOnTheMessagesPage) {
  Compile(kThreeMessages);
  HeadlessWindow& w = CompileWindow();
  EXPECT_TRUE(w.IsShown());
  EXPECT_TRUE(w.IsModeless());
  // The order of this list fixes the page numbers the other tests choose by: 0 messages, 1 labels,
  // 2 identifiers, 3 memory, 4 program file, 5 listing.
  EXPECT_EQ(w.ListItems(kCompilePageList),
            (std::vector<std::string>{std::string("Сообщения"_cp), std::string("Метки"_cp),
                                      std::string("Идентификаторы"_cp), std::string("Память"_cp),
                                      std::string("Файл программы (.zqp)"_cp), std::string("Листинг"_cp)}));
  EXPECT_EQ(w.ListSelection(kCompilePageList), 0);
  const std::string& page = w.Text(kCompilePageText);
  // Each message ends in a line feed, so three undefined labels give three, and an empty line
  // follows the last message.
  EXPECT_EQ(std::count(page.begin(), page.end(), '\n'), 3);
  EXPECT_NE(page.find("в строке 4 - BB\r\n"_cp), std::string::npos);
  EXPECT_EQ(host.Created(), 1);
}

TEST_F(CompileDlgTest, GoToPutsTheCaretAtTheStartOfTheMessagesLine) {
  Compile(kThreeMessages);
  HeadlessWindow& w = CompileWindow();
  struct Case {
    int pageLine;
    int sourceLine;  // from 1
  };
  for (Case c : {Case{0, 2}, Case{1, 4}, Case{2, 6}}) {
    // The click of the previous pass hid the dialog.
    compile.Show(host);
    // Back to the start, so that no pass can succeed on the caret the previous one left.
    view.SetSelection({0, 0});
    // Three characters into the line: the caret may stand anywhere in it, not just at its start.
    const int inLine = LineStart(w.Text(kCompilePageText), c.pageLine) + 3;
    w.SetEditSelection(kCompilePageText, inLine, inLine);
    ASSERT_TRUE(w.Click(kCompileGoToButton));
    const auto at = static_cast<std::size_t>(LineStart(kThreeMessages, c.sourceLine - 1));
    EXPECT_EQ(view.Selection().start, at) << c.pageLine;
    EXPECT_EQ(view.Selection().end, at) << c.pageLine;
    // The view counts lines from 0 and the messages from 1, hence the subtraction.
    EXPECT_EQ(view.FirstVisibleLine(), c.sourceLine - 1) << c.pageLine;
    EXPECT_FALSE(w.IsShown());  // closing only hides it
    EXPECT_TRUE(w.IsOpen());
  }
  EXPECT_EQ(activations, 3);

  // The empty line after the last message has no entry: the view goes to the top, the caret stays.
  compile.Show(host);
  view.SetSelection({9, 9});
  const int end = static_cast<int>(w.Text(kCompilePageText).size());
  w.SetEditSelection(kCompilePageText, end, end);
  w.Click(kCompileGoToButton);
  EXPECT_EQ(view.FirstVisibleLine(), 0);
  EXPECT_EQ(view.Selection().start, 9u);
}

// A clean compilation fills the messages page with three summary lines, which belong to no source
// line; the button treats them like the empty line after the messages.
TEST_F(CompileDlgTest, GoToFromASummaryLineScrollsToTheTopAndLeavesTheCaret) {
  Compile(kClean);
  HeadlessWindow& w = CompileWindow();
  ASSERT_EQ(w.Text(kCompilePageText).substr(0, 20), "Начальная страница: "_cp);
  for (int pageLine : {0, 1, 2}) {
    view.LineScroll(2);
    // A range instead of a bare caret: losing the selection would show as well as moving it.
    view.SetSelection({5, 7});
    const int inLine = LineStart(w.Text(kCompilePageText), pageLine);
    w.SetEditSelection(kCompilePageText, inLine, inLine);
    w.Click(kCompileGoToButton);
    EXPECT_EQ(view.FirstVisibleLine(), 0) << pageLine;
    EXPECT_EQ(view.Selection().start, 5u) << pageLine;
    EXPECT_EQ(view.Selection().end, 7u) << pageLine;
  }
}

// A row of this page holds a label and its address. NEXT has address 2 because M0 and RM 1 take 0
// and 1; its definition starts at offset 17 of the source.
TEST_F(CompileDlgTest, GoToOnTheLabelsPageShowsTheDefinition) {
  Compile(kClean);
  HeadlessWindow& w = CompileWindow();
  ASSERT_TRUE(w.Choose(kCompilePageList, 1));
  EXPECT_EQ(w.Text(kCompilePageText), "START \t0\r\nNEXT \t2\r\n");
  const int inNext = LineStart(w.Text(kCompilePageText), 1) + 1;
  w.SetEditSelection(kCompilePageText, inNext, inNext);
  w.Click(kCompileGoToButton);
  const auto at = static_cast<std::size_t>(LineStart(kClean, 2));
  EXPECT_EQ(view.Selection().start, at);
  EXPECT_EQ(view.FirstVisibleLine(), 2);
}

TEST_F(CompileDlgTest, GoToOnTheDumpPagesDoesNothing) {
  Compile(kThreeMessages);
  HeadlessWindow& w = CompileWindow();
  for (int page : {3, 4, 5}) {
    compile.Show(host);
    ASSERT_TRUE(w.Choose(kCompilePageList, page));
    view.LineScroll(3 - view.FirstVisibleLine());
    view.SetSelection({4, 4});
    const int inLine = LineStart(w.Text(kCompilePageText), 1);
    w.SetEditSelection(kCompilePageText, inLine, inLine);
    w.Click(kCompileGoToButton);
    EXPECT_EQ(view.FirstVisibleLine(), 3) << page;
    EXPECT_EQ(view.Selection().start, 4u) << page;
    EXPECT_FALSE(w.IsShown()) << page;  // the button still closes the dialog
  }
}

// The listing is made from the compiled program, yet choosing its page must not turn the document
// into that program: text, kind, image and cells are compared with copies taken beforehand.
TEST_F(CompileDlgTest, TheListingLeavesTheDocumentAlone) {
  Compile(kClean);
  HeadlessWindow& w = CompileWindow();
  const std::string text = doc->text;
  const std::string image(doc->image.View());
  const CellStore cells = doc->stores.cells;
  ASSERT_TRUE(w.Choose(kCompilePageList, 5));
  EXPECT_EQ(w.Text(kCompilePageText).substr(0, 15), "0000 \t40h \tM 0 ");
  EXPECT_NE(w.Text(kCompilePageText).find("0002 \t41h \tM 1 "), std::string::npos);
  EXPECT_EQ(doc->text, text);
  EXPECT_EQ(doc->kind, kKindSource);
  EXPECT_EQ(doc->image.View(), image);
  EXPECT_EQ(doc->stores.cells.cells, cells.cells);
  EXPECT_EQ(view.Text(), kClean);
}

// The chosen page outlives both the hiding and the next compilation, so the dialog returns with
// the new labels and not with the messages.
TEST_F(CompileDlgTest, TheNextCompilationRefreshesThePageLastLookedAt) {
  Compile(kClean);
  HeadlessWindow& w = CompileWindow();
  w.Choose(kCompilePageList, 1);
  w.Click(kCompileExitButton);
  ASSERT_FALSE(w.IsShown());
  Compile("OTHER: M0\r\n");
  EXPECT_TRUE(w.IsShown());
  EXPECT_EQ(compile.Page(), 1);
  EXPECT_EQ(w.Text(kCompilePageText), "OTHER \t0\r\n");
  EXPECT_EQ(host.Created(), 1);  // shown again, not made again
}

TEST_F(CompileDlgTest, CompileRecompilesWhatTheViewShows) {
  Compile(kThreeMessages);
  HeadlessWindow& w = CompileWindow();
  view.Type(kClean);  // the user mends the source
  ASSERT_TRUE(w.Click(kCompileButton));
  // One for the fixture's Compile and one for the button.
  EXPECT_EQ(compileShown, 2);
  EXPECT_TRUE(doc->compileContext.succeeded);
  EXPECT_EQ(w.Text(kCompilePageText), "Начальная страница: 0\r\nРазмер программы: 1\r\nКомпиляция завершена"_cp);
  EXPECT_TRUE(w.IsShown());
}

// Enter on the page text jumps like the go-to button but leaves the dialog open and reports "Edit
// OK"; on the selector it moves the focus to the page text. On the go-to button it only moves the
// focus to the exit button, without jumping.
TEST_F(CompileDlgTest, EnterActsOnTheFocusedControl) {
  struct Case {
    const char* name;
    int focus;
    int focusAfter;
    bool shownAfter;
    bool wentTo;      // the view's caret moved to the message's line
    int editOkBoxes;  // "Edit OK" shown
    int compiles;     // compilations by the dialog
  };
  const Case cases[] = {
      {"exit", kCompileExitButton, kCompileExitButton, false, false, 0, 0},
      {"page text", kCompilePageText, kCompilePageText, true, true, 1, 0},
      {"selector", kCompilePageList, kCompilePageText, true, false, 0, 0},
      {"compile", kCompileButton, kCompileExitButton, true, false, 0, 1},
      {"go to", kCompileGoToButton, kCompileExitButton, true, false, 0, 0},
  };
  Compile(kThreeMessages);
  HeadlessWindow& w = CompileWindow();
  for (const Case& c : cases) {
    compile.Show(host);
    prompts.messages.clear();
    // Taken anew for each case, so that only the compilations Enter causes are counted.
    const int shownBefore = compileShown;
    view.SetSelection({0, 0});
    const int inSecond = LineStart(w.Text(kCompilePageText), 1) + 2;
    w.SetEditSelection(kCompilePageText, inSecond, inSecond);
    ASSERT_TRUE(w.FocusOn(c.focus)) << c.name;
    w.PressEnter();
    EXPECT_EQ(w.Focus(), c.focusAfter) << c.name;
    EXPECT_EQ(w.IsShown(), c.shownAfter) << c.name;
    const auto second = static_cast<std::size_t>(LineStart(kThreeMessages, 3));
    EXPECT_EQ(view.Selection().start == second, c.wentTo) << c.name;
    ASSERT_EQ(static_cast<int>(prompts.messages.size()), c.editOkBoxes) << c.name;
    if (c.editOkBoxes) {
      EXPECT_EQ(prompts.messages[0].text, "Edit OK");
    }
    EXPECT_EQ(compileShown - shownBefore, c.compiles) << c.name;
  }
  EXPECT_EQ(activations, 0);  // only the button activates the main window
}

// The layout never goes below 450 by 100, each dimension being raised on its own. At 800 by 500
// the exit button stands at 800 - 130 = 670 and the text is 780 by 450; a request for 300 by 60 is
// laid out as 450 by 100, with the exit button at 320.
TEST_F(CompileDlgTest, ResizingPlacesTheControls) {
  struct Case {
    int width, height;  // asked
    int w, h;           // laid out for
  };
  Compile(kClean);
  HeadlessWindow& w = CompileWindow();
  for (Case c : {Case{800, 500, 800, 500}, Case{450, 100, 450, 100}, Case{300, 60, 450, 100}, Case{0, 0, 450, 100}}) {
    w.Resize(c.width, c.height);
    EXPECT_EQ(w.ItemRect(kCompilePageList), (Rect{10, 10, 220, 120})) << c.width;
    EXPECT_EQ(w.ItemRect(kCompileExitButton), (Rect{c.w - 130, 10, 120, 25})) << c.width;
    EXPECT_EQ(w.ItemRect(kCompileButton), (Rect{c.w - 260, 10, 120, 25})) << c.width;
    EXPECT_EQ(w.ItemRect(kCompileGoToButton), (Rect{c.w - 390, 10, 120, 25})) << c.width;
    EXPECT_EQ(w.ItemRect(kCompilePageText), (Rect{10, 40, c.w - 20, c.h - 50})) << c.width;
  }
  // A hidden control stays where it was.
  w.ShowItem(kCompileGoToButton, false);
  // The go-to button keeps the 60 of the last 450-wide layout (450 - 390); were it moved, it would
  // stand at 510.
  w.Resize(900, 400);
  EXPECT_EQ(w.ItemRect(kCompileGoToButton), (Rect{60, 10, 120, 25}));
  EXPECT_FALSE(w.IsItemVisible(kCompileGoToButton));
  EXPECT_EQ(w.ItemRect(kCompileExitButton), (Rect{770, 10, 120, 25}));
}

}  // namespace
}  // namespace zq
