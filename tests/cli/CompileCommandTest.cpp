// zq compile: the report page on stdout, the program file, the exit status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/Subcommands.h"
#include "core/Cp1251.h"
#include "tests/cli/RunZq.h"

namespace zq::cli {
namespace {

namespace fs = std::filesystem;

struct Result {
  int status;
  std::string out;
  std::string err;
};

Result RunCompile(std::vector<std::string> args) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out;
  std::ostringstream err;
  const int status = CompileCommand(views, Streams{out, err});
  return {status, out.str(), err.str()};
}

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const fs::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class CompileCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(testing::TempDir()) /
           ("zq-compile-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    WriteAll(dir_ / "prog.zql", ".ORG 100\r\nSTART: RM 1\r\n K X!=0 5\r\nGOTO START\r\n");
    WriteAll(dir_ / "bad.zql", "M0\r\nZ\r\n");
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const char* name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(CompileCommandTest, SucceedsWritesTheProgramBesideTheSourceAndShowsTheMessagesPage) {
  Result r = RunCompile({Path("prog.zql")});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "Начальная страница: 1\nРазмер программы: 1\nКомпиляция завершена\n");
  std::string program = ReadAll(dir_ / "prog.zqp");
  ASSERT_EQ(program.size(), 201u);
  EXPECT_EQ(program.substr(0, 9), std::string("\x01\x61\x00\x75\x00\x51\x00\x00\x00", 9));
  EXPECT_EQ(program.substr(9, 2), "\xFF\x01");
}

TEST_F(CompileCommandTest, MessagesGiveStatusOneAndTheProgramIsStillWritten) {
  Result r = RunCompile({Path("bad.zql"), "-o", Path("out.zqp"), "--raw"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, std::string("E009 Неопознаный оператор в строке 2 - Z\r\n"_cp));
  EXPECT_EQ(ReadAll(dir_ / "out.zqp").substr(0, 3), std::string("\x00\x40\x00", 3));
}

TEST_F(CompileCommandTest, OtherPagesAndAnEmptySource) {
  Result labels = RunCompile({Path("prog.zql"), "--report", "1", "--raw"});
  EXPECT_EQ(labels.out, "START \t100\r\n");
  Result undefined = RunCompile({Path("prog.zql"), "--report", "7"});
  EXPECT_EQ(undefined.out, "Тип отображаемой информации не определен\n");
  Result listing = RunCompile({Path("prog.zql"), "--report", "5"});
  EXPECT_NE(listing.out.find("K X!=0 5"), std::string::npos);

  WriteAll(dir_ / "empty.zql", "");
  EXPECT_EQ(RunCompile({Path("empty.zql")}).status, 0);
  EXPECT_EQ(ReadAll(dir_ / "empty.zqp"), "\x63");  // start page 99, no cells
}

TEST_F(CompileCommandTest, DemoSourceGivesTheCommittedProgram) {
  const fs::path examples = fs::path(ZQ_SOURCE_DIR) / "examples";
  Result r = RunCompile({(examples / "demo.zql").string(), "-o", Path("demo.zqp")});
  EXPECT_EQ(r.status, 0);
  std::string expected = ReadAll(examples / "demo.zqp");
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(ReadAll(dir_ / "demo.zqp"), expected);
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
    Result r = RunCompile(args);
    EXPECT_EQ(r.status, kUsageError);
    EXPECT_EQ(r.out, "");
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
  EXPECT_EQ(version.out.rfind("zq ", 0), 0u);
}

}  // namespace
}  // namespace zq::cli
