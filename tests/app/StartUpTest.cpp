// Start-up and shut-down: the command line, the current file kind from the name, the file
// opened, the window shown, the shared state and the exchange settings; the port at exit.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "core/Cp1251.h"
#include "framework/NativePath.h"
#include "sim/SimSerialDevice.h"
#include "tests/app/AppHarness.h"

namespace zq {
namespace {

/// A program of one page: start page 0, 100 cells of "R/S" (50h).
std::string OnePageProgram() {
  // Built by count, because a literal holding just a zero byte would be taken as an empty string.
  std::string image(1, '\0');
  // The braces make a string of both characters, zero included; a plain literal would end at the
  // zero. With the start page the image is 1 + 100 * 2 = 201 bytes.
  for (int i = 0; i < 100; ++i) image += std::string{'\x50', '\0'};
  return image;
}

// The cases fix how flags and names combine: a flag may begin with "/" or "-" and be in capitals,
// /pt takes the printer after the file and leaves the driver and port out of the result, and /p
// without a file falls back to a new document.
TEST(CommandLineTest, FlagsAndNames) {
  struct Case {
    std::vector<std::string> args;
    CommandLine::Action action;
    std::string file;
    std::string printer;
  } cases[] = {
      {{}, CommandLine::Action::kNew, "", ""},
      {{"prog.zqp"}, CommandLine::Action::kOpen, "prog.zqp", ""},
      // An absolute path starts with "/" and is still a file, not a flag.
      {{"/home/u/prog.zqp"}, CommandLine::Action::kOpen, "/home/u/prog.zqp", ""},
      {{"/p", "/home/u/prog.zqp"}, CommandLine::Action::kPrint, "/home/u/prog.zqp", ""},
      {{"-P", "prog.zqp"}, CommandLine::Action::kPrint, "prog.zqp", ""},
      {{"/pt", "prog.zqp", "Office", "drv", "port"}, CommandLine::Action::kPrintTo, "prog.zqp", "Office"},
      {{"/p"}, CommandLine::Action::kNew, "", ""},
  };
  for (const Case& c : cases) {
    CommandLine line = ParseCommandLine(c.args);
    // The case without arguments has no first element to show in the trace.
    SCOPED_TRACE(c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.file, c.file);
    EXPECT_EQ(line.printer, c.printer);
  }
}

// Only the last extension of the last path part counts, in either letter case: my.zqp.bak and
// dir.zqp/prog have no kind. An extension that begins with zq but has no known letter after it, as
// in prog.zqx or prog.zq, is unknown rather than none.
TEST(CommandLineTest, CurrentKindFromTheName) {
  struct Case {
    std::string_view name;
    FileKind kind;
  } cases[] = {
      {"PROG.ZQP", kKindProgram}, {"prog.zqx", kKindUnknown},  {"prog.txt", kKindNone}, {"prog", kKindNone},
      {"a.b", kKindNone},         {"x.Zql", kKindSource},      {"x.zqd", kKindDecimal}, {"x.zqB", kKindBinary},
      {"x.zqt", kKindText},       {"x.zqn", kKindNotepad},     {"x.zqi", kKindScreen},  {"prog.zq", kKindUnknown},
      {"my.zqp.bak", kKindNone},  {"dir.zqp/prog", kKindNone},
  };
  for (const Case& c : cases) EXPECT_EQ(CurrentKindFromName(c.name), c.kind) << c.name;
}

TEST(StartUpTest, WithoutAFileShowsAnEmptyDocumentAndResetsTheSharedState) {
  AppHarness h;
  // Stored before the start, because the start-up reads the exchange settings from the profile.
  h.profile.WriteInt("Port", "Speed", 19200);
  ASSERT_EQ(h.Start(), StartResult::kRun);
  EXPECT_EQ(h.frame.shown, 1);
  EXPECT_EQ(h.app->Shared().currentKind, kKindNone);
  EXPECT_EQ(h.app->Document().Title(), "noname");
  EXPECT_EQ(h.frame.title, "noname - ZQ");
  EXPECT_EQ(h.view.Text(), "");
  EXPECT_EQ(h.frame.status.back(), "Ready");
  // The line's own speed stays at its reset value; the stored 19200 goes to the exchange settings
  // alone.
  EXPECT_EQ(h.app->Shared().line.lineSpeed, 9600);
  EXPECT_EQ(h.app->Shared().exchange.speed, 19200);  // read after the reset
  EXPECT_EQ(h.app->Window().document, &h.app->Document());
  EXPECT_FALSE(h.app->Window().compileDialogCreated);
  EXPECT_TRUE(h.app->RecentFiles().empty());
  // The desktop knows the program from the first start on.
  EXPECT_NE(ReadWholeFile(h.scratch.Path("data/applications/zq-gui.desktop")).find("Exec=/opt/zq/bin/zq-gui %f"),
            std::string::npos);
}

TEST(StartUpTest, AFileNamedOnTheCommandLineIsOpenedAndSetsTheKind) {
  AppHarness h;
  std::string path = h.scratch.Put("PROG.ZQP", OnePageProgram());
  ASSERT_EQ(h.Start({path}), StartResult::kRun);
  EXPECT_EQ(h.app->Shared().currentKind, kKindProgram);
  EXPECT_EQ(h.app->Document().kind, kKindProgram);
  EXPECT_NE(h.view.Text().find("R/S"), std::string::npos);
  // Filling the view with the listing must not count as typing, or closing an untouched file would
  // ask about unsaved changes.
  EXPECT_FALSE(h.view.Modified());
  EXPECT_EQ(h.frame.title, h.scratch.Path("PROG") + " - ZQ");
  ASSERT_EQ(h.app->RecentFiles().size(), 1u);
  EXPECT_EQ(h.app->RecentFiles()[0], path);
  EXPECT_EQ(h.frame.shown, 1);
}

// A name relative to the folder zq-gui starts in: the title is the whole path without the
// extension, and the recent file names the file from anywhere.
TEST(StartUpTest, ARelativeNameIsTakenAsTheWholePath) {
  AppHarness h;
  const std::string path = h.scratch.Put("regs.zqd", std::string(8000, '\0'));
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(h.scratch.Dir());
  // The result is kept and checked after the working folder is restored: a failed assertion leaves
  // the test at once, and later tests would then run in the scratch folder.
  const StartResult started = h.Start({"./regs.zqd"});
  std::filesystem::current_path(before);
  ASSERT_EQ(started, StartResult::kRun);
  // The canonical form is expected because the scratch folder's path may run through a link, while
  // the working folder is reported resolved.
  const std::string whole = framework::PathBytes(std::filesystem::canonical(path));
  EXPECT_EQ(h.app->Document().kind, kKindDecimal);
  // Dropping 4 characters removes ".zqd".
  EXPECT_EQ(h.frame.title, whole.substr(0, whole.size() - 4) + " - ZQ");
  ASSERT_EQ(h.app->RecentFiles().size(), 1u);
  EXPECT_EQ(h.app->RecentFiles()[0], whole);
}

// The current kind and the document's kind can differ: prog.txt gives no current kind, yet its
// document is of the unknown kind.
TEST(StartUpTest, TheKindOfOtherNamesAndTheDocumentThatOpens) {
  struct Case {
    std::string name;
    FileKind currentKind;
    FileKind documentKind;
  } cases[] = {
      {"prog.zqx", kKindUnknown, 'X'},  // the document keeps the letter, shown as not recognised
      {"prog.txt", kKindNone, kKindUnknown},
      {"prog.zql", kKindSource, kKindSource},
  };
  for (const Case& c : cases) {
    // A new harness for each case keeps the kind set by one start from reaching the next.
    AppHarness h;
    std::string path = h.scratch.Put(c.name, "MX 1\r\n");
    ASSERT_EQ(h.Start({path}), StartResult::kRun) << c.name;
    EXPECT_EQ(h.app->Shared().currentKind, c.currentKind) << c.name;
    EXPECT_EQ(h.app->Document().kind, c.documentKind) << c.name;
  }
}

TEST(StartUpTest, AMissingFileEndsTheProgramWithoutAWindow) {
  AppHarness h;
  EXPECT_EQ(h.Start({h.scratch.Path("gone.zqp")}), StartResult::kFailed);
  // The message is the sole sign of the failure, as the window is never shown.
  EXPECT_EQ(h.frame.shown, 0);
  ASSERT_EQ(h.prompts.messages.size(), 1u);
  EXPECT_EQ(h.prompts.messages[0].text, "Файл не найден!"_cp);
}

TEST(StartUpTest, PrintSwitchPrintsTheFileAndEnds) {
  AppHarness h;
  std::string path = h.scratch.Put("prog.zqp", OnePageProgram());
  // Printing returns kDone instead of kRun. The file is still loaded into the view, since the
  // print takes its text from there, but the window stays hidden.
  EXPECT_EQ(h.Start({"/p", path}), StartResult::kDone);
  ASSERT_EQ(h.frame.prints.size(), 1u);
  EXPECT_EQ(h.frame.prints[0].target, PrintTarget::kPrinter);
  // No printer was named, so the name stays empty; /pt below fills it in.
  EXPECT_EQ(h.frame.prints[0].printer, "");
  EXPECT_NE(h.view.Text().find("R/S"), std::string::npos);
  EXPECT_EQ(h.frame.shown, 0);

  AppHarness to;
  path = to.scratch.Put("prog.zqp", OnePageProgram());
  EXPECT_EQ(to.Start({"/pt", path, "Office"}), StartResult::kDone);
  ASSERT_EQ(to.frame.prints.size(), 1u);
  EXPECT_EQ(to.frame.prints[0].printer, "Office");
}

TEST(ShutDownTest, ExitClosesOnlyAPortStillInUse) {
  AppHarness h;
  ASSERT_EQ(h.Start(), StartResult::kRun);
  // With no port in use the exit has nothing to close and still returns 0.
  EXPECT_EQ(h.app->ExitInstance(), 0);
  EXPECT_EQ(h.app->Shared().line.portInUse, 0);

  // A port left marked in use (an exchange cut short) is closed and unmarked.
  sim::SimPortLog port;
  // The log lives outside the device, so the count of closes can be read after the exit has
  // destroyed the handle.
  h.app->Shared().line.handle = std::make_unique<sim::SimSerialDevice>(nullptr, &port);
  h.app->Shared().line.portInUse = 1;
  h.app->ExitInstance();
  EXPECT_EQ(port.closes, 1);
  EXPECT_EQ(h.app->Shared().line.portInUse, 0);
  EXPECT_EQ(h.app->Shared().line.handle, nullptr);
}

TEST(ShutDownTest, CloseBoxAsksAboutUnsavedChanges) {
  AppHarness h;
  ASSERT_EQ(h.Start(), StartResult::kRun);
  h.view.Type("text");
  h.prompts.answers = {framework::Answer::Cancel};
  EXPECT_FALSE(h.app->OnCloseRequest());
  // Cancel kept both the window and the unsaved text, so the second request asks again; No gives
  // the text up and lets the window close.
  h.prompts.answers = {framework::Answer::No};
  EXPECT_TRUE(h.app->OnCloseRequest());
}

}  // namespace
}  // namespace zq
