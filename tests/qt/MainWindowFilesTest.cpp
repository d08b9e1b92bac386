// The main window and the files behind the document, from the keyboard: a read is a new document
// that "Сохранить" asks a name for, a file nobody may write is kept, a name given relative to
// the starting folder is the whole path, and the status bar always shows the document's kind.
#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>
#include <QTest>
#include <filesystem>
#include <string>

#include "app/CommandIds.h"
#include "core/Cp1251.h"
#include "framework/FileIo.h"
#include "framework/HeadlessDialogHost.h"
#include "framework/NativePath.h"
#include "link/ReadDlgResource.h"
#include "link/WriteDlgResource.h"
#include "platform/qt/QtText.h"
#include "sim/SimLine.h"
#include "sim/SimSerialDevice.h"
#include "tests/qt/MainWindowHarness.h"
#include "tests/support/ScratchFolder.h"

namespace zq::qt {
namespace {

namespace fs = std::filesystem;
namespace c = command;

using framework::Answer;
using framework::FileChoice;
using framework::HeadlessWindow;

constexpr int kNet = 5;

// The window with the in-process calculator on port 1, shown and active so that its shortcuts
// take the keys.
struct FilesHarness {
  testing::Window w;
  sim::SimLine line;
  sim::SimCalculator& calculator = line.Add(kNet);

  StartResult Start(const std::vector<std::string>& args = {}) {
    w.profile.WriteInt("Port", "Num", 1);
    w.profile.WriteInt("Port", "ZQ", kNet);
    AppPlatform platform{
        w.window, w.window.View(), w.prompts, w.host, w.profile, &w.registry, sim::SimPortOpener(line, {1})};
    const StartResult started = w.app.InitInstance(args, platform);
    if (started != StartResult::kRun) return started;
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&w.window));
    w.window.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&w.window));
    w.window.View().setFocus();
    return started;
  }
  /// A key chord pressed in the view, as the user presses it.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    QTest::keyClick(&w.window.View(), key, modifiers);
    QCoreApplication::processEvents();
  }
  /// "Открыть..." from the keyboard, the file dialog answered with `path` and filter `filter`.
  void Open(const std::string& path, int filter) {
    w.prompts.openChoices.push_back(FileChoice{path, filter});
    Press(Qt::Key_O);
  }
  /// "Считать файл..." with list item `item` read whole.
  void Read(int item) {
    w.host.SetModalScript([item](HeadlessWindow& d) {
      d.Choose(kReadKindList, item);
      d.Click(kReadStartButton);
      for (int i = 0; i < 2000 && d.IsTimerSet(kReadTimerId); ++i) d.Tick(kReadTimerId);
      d.Click(kReadExitButton);
    });
    w.Action(c::kLinkRead).trigger();
    QCoreApplication::processEvents();
  }
  QString Kind() const { return w.window.KindPane().text(); }
  std::string Folder() const { return w.dir.path().toStdString(); }
};

TEST(MainWindowFiles, AReadIsANewDocumentThatSaveAsksANameFor) {
  FilesHarness b;
  const std::string demo = b.w.Example("demo.zqp");
  const std::string program = ReadWholeFile(demo);
  ASSERT_EQ(b.Start({demo}), StartResult::kRun);  // opened by the framework, as from a file manager
  ASSERT_EQ(b.w.app.Document().kind, kKindProgram);
  // The path as it was opened (its separators as given), without the extension.
  EXPECT_EQ(b.w.window.windowTitle(), FromCp1251(demo.substr(0, demo.size() - 4) + " - ZQ"));

  b.Read(1);  // the decimal registers
  ASSERT_EQ(b.w.app.Document().kind, kKindDecimal);
  ASSERT_EQ(b.w.app.Document().image.Length(), 8000u);
  EXPECT_EQ(b.w.window.windowTitle(), QStringLiteral("noname - ZQ"));

  // Ctrl+S asks, with the decimal kind's filter first, and the program stays as it was.
  b.Press(Qt::Key_S);
  ASSERT_EQ(b.w.prompts.saveRequests.size(), 1u);
  EXPECT_EQ(b.w.prompts.saveRequests[0].filters[0].label, "Десятичные данные (*.zqd)"_cp);
  EXPECT_EQ(b.w.prompts.saveRequests[0].fileName, "noname");
  EXPECT_EQ(ReadWholeFile(demo), program);
  EXPECT_TRUE(b.w.prompts.messages.empty());

  // Nor does the write dialog name the program for what was read.
  std::string writeLog;
  b.w.host.SetModalScript([&writeLog](HeadlessWindow& d) {
    writeLog = d.Text(kWriteLog);
    d.Click(kWriteExitButton);
  });
  b.w.Action(c::kLinkWrite).trigger();
  QCoreApplication::processEvents();
  EXPECT_TRUE(writeLog.starts_with("Файл \r\n"_cp)) << writeLog;
}

TEST(MainWindowFiles, AFileNobodyMayWriteIsKeptWithTheMessage) {
  FilesHarness b;
  ASSERT_EQ(b.Start(), StartResult::kRun);
  const std::string source = b.w.Example("demo.zql");
  const std::string before = ReadWholeFile(source);
  const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  fs::permissions(source, readOnly);  // chmod 444, which binds root too
  b.Open(source, 2);
  ASSERT_EQ(b.w.app.Document().savePath, source);
  b.w.window.View().moveCursor(QTextCursor::End);
  QTest::keyClicks(&b.w.window.View(), "; more");
  ASSERT_TRUE(b.w.window.View().Modified());

  b.Press(Qt::Key_S);
  ASSERT_EQ(b.w.prompts.messages.size(), 1u);
  EXPECT_EQ(b.w.prompts.messages[0].text, "Файл не сохранен!"_cp);
  EXPECT_EQ(b.w.prompts.messages[0].caption, "Ошибка записи"_cp);
  EXPECT_EQ(b.w.prompts.beeps, std::vector<framework::Sound>{framework::Sound::Asterisk});
  EXPECT_EQ(ReadWholeFile(source), before);
  EXPECT_EQ(fs::status(source).permissions() & fs::perms::all, readOnly);
  EXPECT_TRUE(b.w.window.View().Modified());  // the change is still to be saved elsewhere
  b.w.window.View().SetModified(false);
}

TEST(MainWindowFiles, ARelativeNameOnTheCommandLineIsTitledByItsWholePath) {
  FilesHarness b;
  const std::string regs = b.w.Example("demo.zqp");
  fs::rename(regs, b.Folder() + "/regs.zqd");
  const fs::path before = fs::current_path();
  fs::current_path(b.Folder());
  const StartResult started = b.Start({"regs.zqd"});
  fs::current_path(before);
  ASSERT_EQ(started, StartResult::kRun);
  const std::string whole = framework::PathBytes(fs::canonical(b.Folder()) / "regs");
  EXPECT_EQ(b.w.window.windowTitle(), QFile::decodeName(QByteArray::fromStdString(whole)) + " - ZQ");
  EXPECT_EQ(b.w.app.Document().titlePath, whole);
  EXPECT_EQ(b.Kind(), QStringLiteral("Десятичные данные"));
}

TEST(MainWindowFiles, TheStatusBarShowsTheKindThroughEveryChange) {
  FilesHarness b;
  ASSERT_EQ(b.Start(), StartResult::kRun);
  QLabel& pane = b.w.window.KindPane();
  EXPECT_TRUE(pane.isVisible());
  EXPECT_EQ(pane.parentWidget(), b.w.window.statusBar());
  EXPECT_EQ(pane.accessibleName(), QStringLiteral("Тип файла"));
  EXPECT_EQ(b.Kind(), QStringLiteral("Тип не определен"));

  b.Press(Qt::Key_N);  // "Создать": a source text
  EXPECT_EQ(b.Kind(), QStringLiteral("Исходный текст"));
  b.w.Action(c::kKindNotepad).trigger();
  EXPECT_EQ(b.Kind(), QStringLiteral("Блокнот"));

  // After a screen is read, Open starts on the screen's filter; a program left on it opens as a
  // screen, and the pane says so.
  b.Read(5);
  EXPECT_EQ(b.Kind(), QStringLiteral("Графический экран"));
  EXPECT_EQ(pane.accessibleDescription(), QStringLiteral("Графический экран"));
  const std::string demo = b.w.Example("demo.zqp");
  b.Open(demo, 7);
  ASSERT_EQ(b.w.prompts.openRequests.size(), 1u);
  EXPECT_EQ(b.w.prompts.openRequests[0].filterIndex, 7);
  EXPECT_EQ(b.Kind(), QStringLiteral("Графический экран"));
  b.Open(demo, 1);
  EXPECT_EQ(b.Kind(), QStringLiteral("Программа"));

  // "Преобразовать файл" decompiles the program into a source text.
  b.w.Action(c::kConvert).trigger();
  QCoreApplication::processEvents();
  EXPECT_EQ(b.w.app.Document().kind, kKindSource);
  EXPECT_EQ(b.Kind(), QStringLiteral("Исходный текст"));

  // A file of no kind, opened with the filter of all files.
  const std::string notes = b.Folder() + "/notes.txt";
  ASSERT_TRUE(framework::WriteFileAtomically(notes, "x"));
  b.w.prompts.answers.push_back(Answer::No);  // the decompiled text is not kept
  b.Open(notes, 8);
  EXPECT_EQ(b.w.app.Document().kind, kKindUnknown);
  EXPECT_EQ(b.Kind(), QStringLiteral("Тип не определен"));
}

}  // namespace
}  // namespace zq::qt
