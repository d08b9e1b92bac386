/*
 * Checks how WriteFileCommand gets from a document to the write dialog. One test pins the refusal
 * of a screen, the other that the dialog sends what the document held when the command was called.
 * The fixture joins the parts: the dialog is built on the document's stores and the harness's
 * shared state, and a modal script plays the user while the command runs.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/CTarnDoc.h"
#include "framework/HeadlessPrompts.h"
#include "framework/HeadlessTextView.h"
#include "framework/IniProfile.h"
#include "link/ReadWriteCommands.h"
#include "link/WriteDlgResource.h"
#include "tests/link/CReadDlgTestSupport.h"

namespace zq {
namespace {

using framework::HeadlessWindow;
using testing::LinkHarness;

class WriteFileCommandTest : public ::testing::Test {
 protected:
  LinkHarness harness;
  framework::HeadlessTextView view;
  framework::HeadlessPrompts prompts;
  framework::IniProfile profile{"/nonexistent/zq-test.ini"};
  std::unique_ptr<CTarnDoc> doc = std::make_unique<CTarnDoc>(view, prompts, profile);
  // Takes doc's stores and the harness, so it has to stay declared below both: members are
  // initialised from top to bottom.
  CWriteDlg dialog{harness.shared, doc->stores, harness.Opener()};
};

TEST_F(WriteFileCommandTest, AScreenIsRefusedWithABoxAndNoDialog) {
  doc->kind = kKindScreen;
  EXPECT_FALSE(WriteFileCommand(*doc, "pic.zqi", harness.shared, dialog, harness.host, prompts));
  ASSERT_EQ(prompts.messages.size(), 1u);
  EXPECT_EQ(prompts.messages[0].text,
            "Файл графического экрана не может быть записан в ZQ.\r\n Доступ только для чтения"_cp);
  EXPECT_EQ(prompts.messages[0].buttons, framework::Buttons::Ok);
  EXPECT_EQ(prompts.messages[0].icon, framework::Icon::None);
  EXPECT_EQ(harness.host.Created(), 0);
  // The kind reaches the shared state even though the command is refused.
  EXPECT_EQ(harness.shared.currentKind, kKindScreen);
}

TEST_F(WriteFileCommandTest, TheSnapshotIsTakenBeforeTheDialogOpens) {
  doc->kind = kKindSource;
  doc->compileContext.succeeded = true;
  doc->stores.cells.startPage = 7;
  doc->stores.cells.pageCount = 1;
  // Cell 700 is the first of page 7, at 100 cells to a page. If the dialog read the live cells,
  // the calculator would end with 0x99 instead of 0x34.
  doc->stores.cells.cells[700] = 0x1234;
  doc->stores.textFormatted = true;
  std::string log;
  harness.host.SetModalScript([&](HeadlessWindow& w) {
    doc->stores.cells.cells[700] = 0x99;  // the document changes while the dialog is open
    w.Click(kWriteStartButton);
    while (w.IsTimerSet(kWriteTimerId)) w.Tick(kWriteTimerId);
    log = w.Text(kWriteLog);
  });
  EXPECT_TRUE(WriteFileCommand(*doc, "/tmp/a.zql", harness.shared, dialog, harness.host, prompts));
  EXPECT_EQ(harness.shared.currentKind, kKindSource);
  EXPECT_TRUE(dialog.snapshot.compiled);
  EXPECT_TRUE(dialog.snapshot.textFormatted);
  EXPECT_EQ(dialog.snapshot.pathName, "/tmp/a.zql");
  EXPECT_TRUE(log.starts_with("Файл /tmp/a.zql\r\nПрограмма ZQ\r\nПоследовательный порт 1"_cp)) << log;
  EXPECT_TRUE(log.ends_with("Передача завершена\r\n"_cp)) << log;
  EXPECT_EQ(harness.calculator.Memory().program[700], 0x34);  // the low byte of the snapshot's cell

  doc->compileContext.succeeded = false;
  // Start is not clicked here: the refusal is in the log as soon as the dialog opens, and nothing
  // of the first run is left in it.
  harness.host.SetModalScript([&](HeadlessWindow& w) { log = w.Text(kWriteLog); });
  WriteFileCommand(*doc, "/tmp/a.zql", harness.shared, dialog, harness.host, prompts);
  EXPECT_EQ(log, "Файл /tmp/a.zql\r\nПрограмма ZQ\r\nИсходный текст не компилирован\r\n"_cp);
}

}  // namespace
}  // namespace zq
