// The read-only panes of the compile and decompile dialogs and of the help browser, as the
// keyboard and a screen reader meet them: the caret and the selection move by keys and are what
// the dialog reads, and each pane is called what it holds.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QPlainTextEdit>
#include <memory>
#include <string>
#include <string_view>

#include "app/AboutDlgResource.h"
#include "app/CAboutDlg.h"
#include "app/CCompileDlg.h"
#include "app/CDecompileDlg.h"
#include "app/CompileDlgResource.h"
#include "app/DecompileDlgResource.h"
#include "core/Cp1251.h"
#include "core/ProgramCells.h"
#include "document/CTarnDoc.h"
#include "framework/HeadlessPrompts.h"
#include "framework/HeadlessTextView.h"
#include "tests/link/DialogTestProfile.h"
#include "tests/qt/QtTestDriver.h"

namespace zq::qt {
namespace {

// Three undefined labels: the messages stand in source lines 2, 4 and 6 (from 1).
constexpr std::string_view kThreeMessages = "M0\r\nGOTO AA\r\nRM 1\r\nGOTO BB\r\nM1\r\nGOTO CC\r\n";
// Eight command cells from page 2 on: the listing's line n is cell 200 + n.
constexpr std::string_view kProgram = ".ORG 200\r\nM0\r\nRM 1\r\nGOTO 201\r\nM1\r\nM2\r\nM3\r\nM4\r\n";

int LineStart(std::string_view text, int n) {
  std::size_t pos = 0;
  for (int i = 0; i < n; ++i) pos = text.find('\n', pos) + 1;
  return static_cast<int>(pos);
}

// The document over a headless main view, its compile and decompile dialogs in Qt windows.
struct ConvertWindows {
  // Stands in for the application around the document: when the document asks for a dialog, it is
  // shown on this struct's own host, where Attach can find its window.
  struct Shell : DocumentShell {
    explicit Shell(ConvertWindows& w) : windows(w) {}
    void ShowCompileDialog() override { windows.compile.Show(windows.host); }
    void ShowDecompileDialog() override { windows.decompile.Show(windows.host); }
    ConvertWindows& windows;
  };

  framework::HeadlessTextView view;
  framework::HeadlessPrompts prompts;
  zq::testing::MemoryProfile profile;
  QtDialogHost host;
  // Only the reference is kept here, since the dialogs and the driver are not yet constructed at
  // this point. The members' order matters: the document needs the view, prompts, profile and
  // shell before it, and both dialogs need the document.
  Shell shell{*this};
  std::unique_ptr<CTarnDoc> doc = std::make_unique<CTarnDoc>(view, prompts, profile, &shell);
  CCompileDlg compile{*doc, view, prompts, [] {}};
  CDecompileDlg decompile{*doc, view};
  testing::QtDriver driver{QtDialogWindow::Handlers::kOnWindowThread};

  // The kind has to be set before OnConvert, which works on the document as it stands; the window
  // must be open by the time OnConvert returns, because Attach looks it up at once.
  QtDialogWindow* Compile(std::string_view source) {
    doc->kind = kKindSource;
    view.SetText(source);
    doc->OnConvert();
    return Attach(compile);
  }
  // Gets a program by compiling the source first, then puts the compiled image into the cells and
  // renders it, so that the listing has known cells behind it. The kind changes to program only
  // after the compilation, before OnConvert.
  QtDialogWindow* Decompile(std::string_view source) {
    doc->text.assign(source);
    doc->CompileDocument();
    doc->kind = kKindProgram;
    StoreProgramCells(doc->stores.cells, doc->image);
    doc->Render();
    doc->ShowText();
    doc->OnConvert();
    return Attach(decompile);
  }
  QtDialogWindow* Attach(framework::Dialog& d) {
    QtDialogWindow* w = host.WindowOf(d);
    EXPECT_NE(w, nullptr);
    if (w) driver.Attach(w);
    return w;
  }
};

void Keys(QWidget* pane, std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> keys) {
  for (auto [key, mods] : keys) QTest::keyClick(pane, key, mods);
}

TEST(QtTextPane, KeysMoveTheCaretAndSelectInEveryReadOnlyPage) {
  ConvertWindows convert;
  auto registers = std::make_unique<FunctionRegisterReference>();
  CAboutDlg about(*registers);
  testing::QtDriver aboutDriver;
  struct Pane {
    const char* name;
    QtDialogWindow* window;
    int id;
  };
  // The rows are evaluated in order, and the first two share one document, which is turned from
  // source into a program between them. In the last row the comma expression opens the window
  // before its pointer is read.
  const Pane panes[] = {
      {"compile", convert.Compile(kThreeMessages), kCompilePageText},
      {"decompile", convert.Decompile(kProgram), kDecompileListing},
      {"about", (aboutDriver.Open(about), aboutDriver.Window()), kAboutPageId},
  };
  for (const Pane& p : panes) {
    SCOPED_TRACE(p.name);
    ASSERT_NE(p.window, nullptr);
    // Several windows are open at once, and each must be active before its pane can hold the
    // keyboard focus.
    p.window->activateWindow();
    (void)QTest::qWaitForWindowActive(p.window);
    QWidget* pane = p.window->Widget(p.id);
    pane->setFocus(Qt::TabFocusReason);
    const std::string text = p.window->ItemText(p.id);
    // The first line must be longer than four characters, so that offsets 2 and 4 below both lie
    // inside it.
    ASSERT_GT(text.find('\r'), 4u);
    Keys(pane, {{Qt::Key_End, Qt::ControlModifier},
                {Qt::Key_Home, Qt::ControlModifier},
                {Qt::Key_Right, Qt::NoModifier},
                {Qt::Key_Right, Qt::NoModifier}});
    EXPECT_EQ(p.window->EditSelection(p.id), (std::pair{2, 2}));
    Keys(pane, {{Qt::Key_Right, Qt::ShiftModifier}, {Qt::Key_Right, Qt::ShiftModifier}});
    EXPECT_EQ(p.window->EditSelection(p.id), (std::pair{2, 4}));
    // Down without Shift drops the selection and leaves a bare caret, with both ends equal,
    // further on than offset 4.
    Keys(pane, {{Qt::Key_Down, Qt::NoModifier}});
    const auto [caret, end] = p.window->EditSelection(p.id);
    EXPECT_EQ(caret, end);
    EXPECT_GT(caret, 4);
    Keys(pane, {{Qt::Key_End, Qt::ControlModifier}});
    // Offsets count the cp1251 text with CR LF as two characters, although the widget itself holds
    // a single line break; the very end must therefore equal the length of ItemText.
    const int size = static_cast<int>(text.size());
    EXPECT_EQ(p.window->EditSelection(p.id), (std::pair{size, size}));
    // The anchor stays at the end of the text while the caret moves up, and the pair is still
    // given with the lower offset first.
    Keys(pane, {{Qt::Key_Up, Qt::ShiftModifier}});
    EXPECT_LT(p.window->EditSelection(p.id).first, size);
    EXPECT_EQ(p.window->EditSelection(p.id).second, size);
    Keys(pane, {{Qt::Key_A, Qt::ControlModifier}});
    EXPECT_EQ(p.window->EditSelection(p.id), (std::pair{0, size}));
    // Still read-only: a typed key changes nothing.
    Keys(pane, {{Qt::Key_X, Qt::NoModifier}});
    EXPECT_EQ(p.window->ItemText(p.id), text);
    EXPECT_EQ(qobject_cast<QPlainTextEdit*>(pane)->toPlainText(), FromCp1251(CrLfToLf(text)));
  }
}

TEST(QtTextPane, EnterAndGoToTakeTheLineTheKeysPutTheCaretIn) {
  ConvertWindows w;
  QtDialogWindow* window = w.Compile(kThreeMessages);
  ASSERT_NE(window, nullptr);
  QWidget* page = window->Widget(kCompilePageText);
  ASSERT_TRUE(w.driver.FocusOn(kCompilePageText));
  // The second message's line, then Enter: the view's caret at the start of source line 4.
  Keys(page, {{Qt::Key_Home, Qt::ControlModifier}, {Qt::Key_Down, Qt::NoModifier}, {Qt::Key_End, Qt::NoModifier}});
  w.driver.PressEnter();
  EXPECT_EQ(w.view.Selection().start, static_cast<std::size_t>(LineStart(kThreeMessages, 3)));
  ASSERT_EQ(w.prompts.messages.size(), 1u);
  EXPECT_EQ(w.prompts.messages[0].text, "Edit OK");
  // Down to the third message and "Перейти": source line 6.
  Keys(page, {{Qt::Key_Down, Qt::NoModifier}});
  // The caret is still on the second message after Enter, so a single Down reaches the third; its
  // source line has index 5, offset 32.
  ASSERT_TRUE(w.driver.Click(kCompileGoToButton));
  EXPECT_EQ(w.view.Selection().start, static_cast<std::size_t>(LineStart(kThreeMessages, 5)));
}

TEST(QtTextPane, TheMarkingButtonsTakeTheLinesSelectedByKeys) {
  ConvertWindows w;
  QtDialogWindow* window = w.Decompile(kProgram);
  ASSERT_NE(window, nullptr);
  // A copy, because the marking below changes the document's own cells and the check needs the
  // values from before.
  const CellStore before = w.doc->stores.cells;
  QWidget* listing = window->Widget(kDecompileListing);
  ASSERT_TRUE(w.driver.FocusOn(kDecompileListing));
  // Lines 3 to 5: the selection ends in line 5, so cells 203 to 205 become text.
  Keys(listing, {{Qt::Key_Home, Qt::ControlModifier},
                 {Qt::Key_Down, Qt::NoModifier},
                 {Qt::Key_Down, Qt::NoModifier},
                 {Qt::Key_Down, Qt::NoModifier},
                 {Qt::Key_Down, Qt::ShiftModifier},
                 {Qt::Key_Down, Qt::ShiftModifier},
                 {Qt::Key_End, Qt::ShiftModifier}});
  // The selection has to outlast the click on the button, which reads it from the listing.
  ASSERT_TRUE(w.driver.Click(kDecompileTextButton));
  for (int cell = 200; cell < 208; ++cell) {
    // A cell marked as text keeps its low byte and gains 512, so a value of 5 would become 517.
    // The cells on either side, 200 to 202 and 206 to 207, must stay as they were.
    const int expected = cell >= 203 && cell <= 205 ? (before.cells[cell] & 0xFF) + 512 : before.cells[cell];
    EXPECT_EQ(w.doc->stores.cells.cells[cell], expected) << cell;
  }
}

TEST(QtTextPane, AScreenReaderHearsWhatEachPaneHolds) {
  ConvertWindows convert;
  auto registers = std::make_unique<FunctionRegisterReference>();
  CAboutDlg about(*registers);
  testing::QtDriver aboutDriver;
  aboutDriver.Open(about);
  struct Case {
    QtDialogWindow* window;
    int id;
    const char* name;
  };
  const Case cases[] = {
      {convert.Compile(kThreeMessages), kCompilePageText, "Страница отчёта компиляции"},
      {convert.Decompile(kProgram), kDecompileListing, "Листинг программы"},
      {aboutDriver.Window(), kAboutPageId, "Текст справки"},
  };
  for (const Case& c : cases) {
    ASSERT_NE(c.window, nullptr) << c.name;
    // Asks for the interface an assistive tool would get, so the name checked is the one announced
    // and not a property of the widget.
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(c.window->Widget(c.id));
    ASSERT_NE(pane, nullptr) << c.name;
    EXPECT_EQ(pane->text(QAccessible::Name), QString::fromUtf8(c.name));
  }
}

}  // namespace
}  // namespace zq::qt
