#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "document/CTarnDoc.h"
#include "framework/HeadlessPrompts.h"
#include "framework/HeadlessTextView.h"
#include "framework/IniProfile.h"
#include "link/ReadDlgResource.h"
#include "link/ReadWriteCommands.h"
#include "tests/link/CReadDlgTestSupport.h"

namespace zq {
namespace {

using framework::HeadlessWindow;
using testing::LinkHarness;

// The document with a decimal file open, and the read dialog made on it.
class ReadFileCommandTest : public ::testing::Test {
 protected:
  ReadFileCommandTest() {
    doc->kind = kKindDecimal;
    doc->image.Assign(std::string(8000, '\x11'));
    doc->Render();
    doc->ShowText();
    before = doc->text;
    // As "Открыть..." leaves it: the file's name to save to and as the title.
    doc->savePath = "/files/regs.zqd";
    doc->SetTitle(doc->savePath);
  }
  /// Reads pages 5 and 6 in the dialog (all of them unless `ticks` stops it
  /// earlier), then leaves with "Выход".
  void ReadPages(int ticks = 1000) {
    harness.host.SetModalScript([ticks](HeadlessWindow& w) {
      w.Choose(kReadKindList, 0);
      w.Paste(kReadStartPageEdit, "5");
      w.Paste(kReadPageCountEdit, "2");
      w.Leave(kReadPageCountEdit);  // the start page was left when the count took the focus
      w.Click(kReadStartButton);
      for (int i = 0; i < ticks && w.IsTimerSet(kReadTimerId); ++i) w.Tick(kReadTimerId);
      w.Click(kReadExitButton);
    });
    ReadFileCommand(*doc, harness.shared, dialog, harness.host);
  }

  LinkHarness harness;
  framework::HeadlessTextView view;
  framework::HeadlessPrompts prompts;
  framework::IniProfile profile{"/nonexistent/zq-test.ini"};
  std::unique_ptr<CTarnDoc> doc = std::make_unique<CTarnDoc>(view, prompts, profile);
  CReadDlg dialog{harness.shared, doc->image, doc->stores.notepad, harness.Opener()};
  std::string before;
};

TEST_F(ReadFileCommandTest, TheDocumentTakesTheKindAndTheImageReadAndShowsItsListing) {
  ReadPages();
  EXPECT_EQ(doc->kind, kKindProgram);
  EXPECT_EQ(doc->image.Length(), 401u);
  EXPECT_EQ(doc->stores.cells.startPage, 5);
  EXPECT_EQ(doc->stores.cells.pageCount, 2);
  EXPECT_EQ(doc->stores.cells.cells[500], harness.calculator.Memory().program[500]);
  EXPECT_NE(doc->text, before);
  EXPECT_EQ(view.Text(), doc->text);
  // A new document of the kind read: "Сохранить" asks for a name instead of writing the program
  // over the decimal file that was open.
  EXPECT_EQ(doc->savePath, "");
  EXPECT_EQ(doc->title, "noname");
}

TEST_F(ReadFileCommandTest, ADialogLeftBeforeAnyDataStepLeavesKindAndImage) {
  ReadPages(1);  // only the speed step ran
  EXPECT_EQ(doc->kind, kKindDecimal);
  EXPECT_EQ(doc->image.View(), std::string(8000, '\x11'));
  EXPECT_EQ(doc->text, before);
  EXPECT_EQ(view.Text(), before);
  EXPECT_EQ(doc->savePath, "/files/regs.zqd");
  EXPECT_EQ(doc->title, "/files/regs");
}

TEST_F(ReadFileCommandTest, AReadThatFailedHalfwayLeavesThePagesReadBeforeIt) {
  harness.calculator.Faults().failSelectArea = 128;
  harness.calculator.Faults().failSelectUnit = 6;
  ReadPages();
  EXPECT_TRUE(dialog.log.ends_with("Страница 6 не установлена\r\nОшибка при считывании\r\n"_cp));
  EXPECT_EQ(doc->kind, kKindProgram);
  EXPECT_EQ(doc->stores.cells.startPage, 5);
  EXPECT_EQ(doc->stores.cells.pageCount, 1);
  EXPECT_EQ(doc->stores.cells.cells[599], harness.calculator.Memory().program[599]);
  EXPECT_EQ(doc->savePath, "");  // a part read is no more the file than a whole one
}

// The window's document after a notepad read left midway: the groups read and no
// more, so that a write from it leaves the calculator's later groups alone.
TEST_F(ReadFileCommandTest, ANotepadReadLeftMidwayHoldsTheGroupsReadAndNoMore) {
  harness.host.SetModalScript([](HeadlessWindow& w) {
    w.Choose(kReadKindList, 4);
    w.Paste(kReadStartGroupEdit, "20");
    w.Leave(kReadStartGroupEdit);
    w.Paste(kReadEndGroupEdit, "99");
    w.Leave(kReadEndGroupEdit);
    w.Click(kReadStartButton);
    for (int i = 0; i < 5; ++i) w.Tick(kReadTimerId);  // speed, keyboard, groups 20 to 22
    w.Click(kReadExitButton);
  });
  ReadFileCommand(*doc, harness.shared, dialog, harness.host);
  EXPECT_EQ(doc->kind, kKindNotepad);
  EXPECT_EQ(doc->image.Length(), 4u + 3 * 32);
  EXPECT_EQ(doc->stores.notepad.firstGroup, 20);
  EXPECT_EQ(doc->stores.notepad.lastGroup, 22);
  EXPECT_EQ(std::count(doc->text.begin(), doc->text.end(), '\n'), 3) << doc->text;
}

}  // namespace
}  // namespace zq
