// zq compile: the report page on stdout, the program file, the exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandEntryPoints.h"
#include "core/Cp1251.h"
#include "tests/support/RunZq.h"
#include "tests/support/ScratchFolder.h"

namespace zq::cli {
namespace {

namespace fs = std::filesystem;

// Passes the arguments straight to the command's entry point, so the lists below leave out the
// word "compile". WholeProcessExitStatusAndHelp goes through RunZq instead and has to name the
// command.
ZqRun RunCompile(const std::vector<std::string>& args) { return RunCommand(CompileCommand, args); }

class CompileCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    WriteWholeFile(dir_ / "prog.zql", ".ORG 100\r\nSTART: RM 1\r\n K X!=0 5\r\nGOTO START\r\n");
    WriteWholeFile(dir_ / "bad.zql", "M0\r\nZ\r\n");
  }
  std::string Path(const char* name) const { return folder_.Path(name); }
  ScratchFolder folder_{"zq-compile"};
  const fs::path& dir_ = folder_.Dir();
};

TEST_F(CompileCommandTest, SucceedsWritesTheProgramBesideTheSourceAndShowsTheMessagesPage) {
  ZqRun r = RunCompile({Path("prog.zql")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // Without --raw the page comes out as UTF-8 with LF ends; the tests that pass --raw expect
  // cp1251 with CR LF.
  EXPECT_EQ(r.out, "Начальная страница: 1\nРазмер программы: 1\nКомпиляция завершена\n");
  std::string program = ReadWholeFile(dir_ / "prog.zqp");
  // One byte for the start page, then one page of 100 cells at two bytes each: 1 + 100 × 2 = 201.
  ASSERT_EQ(program.size(), 201u);
  // Start page 1 from .ORG 100, then the cells 0x61 for RM 1, 0x75 for K X!=0 5, and 0x51 with an
  // address cell of 0 for GOTO START. The explicit length 9 is needed because the bytes include
  // zeros, which would end a plain literal.
  EXPECT_EQ(program.substr(0, 9), std::string("\x01\x61\x00\x75\x00\x51\x00\x00\x00", 9));
  // The first cell after the code holds the filler FF 01.
  EXPECT_EQ(program.substr(9, 2), "\xFF\x01");
}

TEST_F(CompileCommandTest, ErrorsKeepTheLastGoodProgramUnlessForcedAndWarningsAloneWriteIt) {
  WriteWholeFile(dir_ / "warn.zql", "M0\r\n.OPT 2\r\nPP M 12\r\n");  // W005 only
  const std::string good = "\x05good";
  struct Row {
    const char* source;
    bool force;
    bool written;
    std::string_view firstLine;  // of the messages page, raw
  } rows[] = {
      {"bad.zql", false, false, "E009 Неопознаный оператор в строке 2 - Z\r\n"_cp},
      {"bad.zql", true, true, "E009 Неопознаный оператор в строке 2 - Z\r\n"_cp},
      {"warn.zql", false, true, "W005 Используется расширенная адресация для R0-R99 в строке 3 - 12\r\n"_cp},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.source) + (row.force ? " --force" : ""));
    // Put back before each row, so that a program written by the row before cannot pass for this
    // row's result.
    WriteWholeFile(dir_ / "out.zqp", good);
    std::vector<std::string> args = {Path(row.source), "-o", Path("out.zqp"), "--raw"};
    if (row.force) args.push_back("--force");
    ZqRun r = RunCompile(args);
    // Status 1 does not tell whether a program was written: a forced compile and one with warnings
    // alone also return it, although both replace out.zqp.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, std::string(row.firstLine));
    const std::string program = ReadWholeFile(dir_ / "out.zqp");
    if (row.written) {
      EXPECT_EQ(r.err, "");
      // Both sources begin with M0, so a new program starts with start page 0 and the cell 0x40
      // 0x00, which the old "\x05good" cannot match.
      EXPECT_EQ(program.substr(0, 3), std::string("\x00\x40\x00", 3));
    } else {
      EXPECT_EQ(program, good);
      EXPECT_NE(r.err.find("not written"), std::string::npos) << r.err;
    }
  }
  // No earlier program: none is made.
  EXPECT_EQ(RunCompile({Path("bad.zql")}).status, 1);
  EXPECT_FALSE(fs::exists(dir_ / "bad.zqp"));
}

TEST_F(CompileCommandTest, GnuFormatNamesSourceLineAndKindOfEveryMessageOnStderr) {
  WriteWholeFile(dir_ / "mixed.zql", "M0\r\n.OPT 2\r\nPP M 12\r\nZ\r\n");  // W005, then E009
  const std::string source = Path("mixed.zql");
  ZqRun r = RunCompile({source, "--format", "gnu", "-o", Path("mixed.zqp")});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");  // as compilers do: stdout stays empty
  EXPECT_EQ(r.err, source + ":3: warning: W005 Используется расширенная адресация для R0-R99 - 12\n" + source +
                       ":4: error: E009 Неопознаный оператор - Z\nzq: " + Path("mixed.zqp") +
                       " not written: the source has errors (--force writes it)\n");
  EXPECT_FALSE(fs::exists(dir_ / "mixed.zqp"));  // errors still keep the program out
  // --raw: the texts in cp1251, the lines still ending in LF as editors expect.
  ZqRun raw = RunCompile({Path("bad.zql"), "--format", "gnu", "--raw", "--force"});
  EXPECT_EQ(raw.status, 1);
  EXPECT_EQ(raw.out, "");
  // With --force there is no "not written" notice, so this one message is the whole of stderr.
  EXPECT_EQ(raw.err, Path("bad.zql") + ":2: error: " + std::string("E009 Неопознаный оператор - Z\n"_cp));
  // A clean source prints nothing in this form and succeeds.
  ZqRun clean = RunCompile({Path("prog.zql"), "--format", "gnu"});
  EXPECT_EQ(clean.status, 0);
  EXPECT_EQ(clean.out, "");
  EXPECT_EQ(clean.err, "");
  // An unknown format is refused, and so is gnu together with --report, since the gnu form prints
  // no page on stdout.
  for (const std::vector<std::string>& bad : {std::vector<std::string>{Path("prog.zql"), "--format", "xml"},
                                              {Path("prog.zql"), "--format", "gnu", "--report", "1"}}) {
    ZqRun refused = RunCompile(bad);
    EXPECT_EQ(refused.status, kUsageError);
    EXPECT_EQ(refused.out, "");
  }
}

TEST_F(CompileCommandTest, OtherPagesAndAnEmptySource) {
  ZqRun labels = RunCompile({Path("prog.zql"), "--report", "1", "--raw"});
  EXPECT_EQ(labels.out, "START \t100\r\n");
  // A page number that is not defined still prints a text on stdout, unlike a value that is no
  // number, such as "x", which UsageAndFileErrors expects to be refused.
  ZqRun undefined = RunCompile({Path("prog.zql"), "--report", "7"});
  EXPECT_EQ(undefined.out, "Тип отображаемой информации не определен\n");
  ZqRun listing = RunCompile({Path("prog.zql"), "--report", "5"});
  EXPECT_NE(listing.out.find("K X!=0 5"), std::string::npos);

  WriteWholeFile(dir_ / "empty.zql", "");
  EXPECT_EQ(RunCompile({Path("empty.zql")}).status, 0);
  EXPECT_EQ(ReadWholeFile(dir_ / "empty.zqp"), "\x63");  // start page 99, no cells
}

TEST_F(CompileCommandTest, DemoSourceGivesTheCommittedProgram) {
  const fs::path examples = fs::path(ZQ_SOURCE_DIR) / "examples";
  // The output goes to the scratch folder because by default the program would land beside the
  // source, over the committed demo.zqp that it is compared with.
  ZqRun r = RunCompile({(examples / "demo.zql").string(), "-o", Path("demo.zqp")});
  EXPECT_EQ(r.status, 0);
  std::string expected = ReadWholeFile(examples / "demo.zqp");
  // Without this check two empty reads would compare equal and the test would prove nothing.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ReadWholeFile(dir_ / "demo.zqp"), expected);
}

TEST_F(CompileCommandTest, UsageAndFileErrors) {
  const std::vector<std::vector<std::string>> cases = {
      {},
      {"--bogus", Path("prog.zql")},
      {Path("prog.zql"), Path("bad.zql")},
      {Path("prog.zql"), "--report"},
      {Path("prog.zql"), "--report", "x"},
      {Path("prog.zql"), "-o"},
      {Path("missing.zql")},
      {Path("prog.zql"), "-o", Path("no/such/folder/p.zqp")},
  };
  for (const auto& args : cases) {
    SCOPED_TRACE(testing::PrintToString(args));
    ZqRun r = RunCompile(args);
    EXPECT_EQ(r.status, kUsageError);
    EXPECT_EQ(r.out, "");
    // This has to come before the next check: for an empty string find gives npos, and size() - 1
    // wraps round to the same value, so silence would pass as one line.
    ASSERT_FALSE(r.err.empty());
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1);
  }
  EXPECT_FALSE(fs::exists(dir_ / "missing.zqp"));
}

TEST_F(CompileCommandTest, WholeProcessExitStatusAndHelp) {
  EXPECT_EQ(RunZq({"compile", Path("prog.zql")}).status, 0);
  EXPECT_EQ(RunZq({"compile", Path("bad.zql")}).status, 1);
  ZqRun help = RunZq({"compile", "--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: zq compile SOURCE"), std::string::npos);
  ZqRun version = RunZq({"compile", "--version"});
  EXPECT_EQ(version.status, 0);
  // Searching backwards from position 0 can match only at the very start, so this tests for the
  // prefix "zq ".
  EXPECT_EQ(version.out.rfind("zq ", 0), 0u);
}

}  // namespace
}  // namespace zq::cli
