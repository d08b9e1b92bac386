// zq show as a process: the document text of a file on stdout, errors as one
// line on stderr with status 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "Version.h"
#include "core/Cp1251.h"
#include "document/Render.h"
#include "tests/support/RunZq.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using cli::RunZq;

// Gives the tests a scratch folder under gtest's temporary directory, named after the running
// test, so two tests of this fixture cannot meet in one folder. SetUp makes it empty, Write fills
// it, and the tests start zq on the paths Write returns.
class ShowCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("zq-show-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what a run that ended before its TearDown left behind.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  std::string Write(const char* name, std::string_view bytes) {
    std::string path = (dir_ / name).string();
    // The stream is a temporary: it is flushed and closed at the end of this statement, so the zq
    // process started next finds the whole file. Binary mode keeps line ends as given.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return path;
  }

  fs::path dir_;
};

// What Render gives for the bytes, as the reference for the process's output.
std::string Rendered(FileKind kind, std::string_view bytes, ViewMode mode) {
  FileImage image;
  image.Assign(bytes);
  // New stores for each call, so one rendering cannot depend on another.
  auto stores = std::make_unique<Stores>();
  return Render({kind, mode, image, *stores});
}

TEST_F(ShowCommandTest, RawBytesAndPeoplesText) {
  // The length is given because the first byte is zero: without it the string would end there and
  // be empty.
  const std::string program("\x00\x51\x00\x12\x00\x50\x00", 7);
  const std::string path = Write("prog.zqp", program);
  auto raw = RunZq({"show", path, "--raw"});
  EXPECT_EQ(raw.status, 0);
  EXPECT_EQ(raw.err, "");
  // 33 is the whole first line with its CR LF: 5 + 1 + 4 + 1 + 17 + 1 + 2 + 2 characters, tabs
  // counted as one.
  EXPECT_EQ(raw.out.substr(0, 33), "0000 \t51h \tGOTO 12          \t;Q\r\n");
  EXPECT_EQ(raw.out, Rendered(kKindProgram, program, kViewText));

  auto people = RunZq({"show", path});
  EXPECT_EQ(people.status, 0);
  // Without --raw the same listing comes out as UTF-8 with bare LF, so the raw output, already
  // checked against Render, serves as the reference.
  EXPECT_EQ(people.out, CrLfToLf(Cp1251ToUtf8(raw.out)));
  EXPECT_NE(people.out.find("; Контрольная сумма ADD"), std::string::npos);
}

TEST_F(ShowCommandTest, StandardInputIsTakenByteForByte) {
  // CR LF, a lone LF and Ctrl-Z: what a text-mode stream would change or stop at.
  std::string program(1, '\0');
  // Makes 17 bytes: the leading zero, then the eight codes with a zero after each.
  for (char c : std::string("\x0D\x0A\x1A\x41\x0A\x0D\x1A\x1A", 8)) program += std::string{c, '\0'};
  const std::string path = Write("crlf.zqp", program);
  // The second argument names the file fed to standard input. "-" has no extension to tell the
  // kind by, hence --kind P.
  cli::ZqRun fromStdin = RunZq({"show", "-", "--kind", "P", "--raw"}, path);
  EXPECT_EQ(fromStdin.status, 0) << fromStdin.err;
  EXPECT_EQ(fromStdin.out, Rendered(kKindProgram, program, kViewText));
  EXPECT_EQ(fromStdin.out, RunZq({"show", path, "--raw"}).out);
}

TEST_F(ShowCommandTest, KindFromTheNameOrTheOption) {
  // The same eight bytes go into every case, so a difference in output comes from the kind and the
  // mode alone.
  const std::string bytes("\x00\x15\x00\x00\x00\x00\x00\x00", 8);
  struct Case {
    const char* name;
    std::vector<std::string> options;
    FileKind kind;
    ViewMode mode;
  };
  // An extension counts in capitals too, a kind letter may be small, and --kind wins over the
  // extension: data.zqd with "b" is shown as binary registers.
  const Case cases[] = {
      {"data.zqd", {}, kKindDecimal, kViewText},
      {"DATA.ZQD", {"--html"}, kKindDecimal, kViewHtml},
      {"data.zqd", {"--kind", "b"}, kKindBinary, kViewText},
      {"data.zqd", {"--kind", "N", "--html"}, kKindNotepad, kViewHtml},
      {"screen.zqi", {}, kKindScreen, kViewText},
      {"notes.txt", {"--kind", "t"}, kKindText, kViewText},
  };
  for (const Case& c : cases) {
    // With --raw the output can be compared with Render's text directly, with no conversion
    // between.
    std::vector<std::string> args{"show", Write(c.name, bytes), "--raw"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    auto run = RunZq(args);
    EXPECT_EQ(run.status, 0) << c.name;
    EXPECT_EQ(run.out, Rendered(c.kind, bytes, c.mode)) << c.name;
  }
}

TEST_F(ShowCommandTest, OversizedFileIsReadUpToTheImageCapacity) {
  std::string source(FileImage::kCapacity + 10, 'a');
  // Twelve characters replace the last twelve: "yz" fills the final two places inside the capacity
  // and the ten of "TAILBEYOND" lie past it. Show cuts such a file and succeeds, where compile and
  // write refuse a source that long.
  source.replace(FileImage::kCapacity - 2, 12, "yzTAILBEYOND");
  auto run = RunZq({"show", Write("big.zql", source), "--raw"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out.size(), FileImage::kCapacity);
  EXPECT_EQ(run.out.substr(run.out.size() - 2), "yz");
}

TEST_F(ShowCommandTest, ErrorsGiveOneLineAndStatusTwo) {
  const std::string path = Write("prog.zqp", "\x00");
  const std::string notes = Write("notes.txt", "text"), unknown = Write("x.zqy", "text");
  const std::string source = Write("s.zql", "R/S"), text = Write("t.zqt", "A"), screen = Write("i.zqi", "");
  struct Case {
    std::vector<std::string> args;
    std::string message;  // the start of the one stderr line
  };
  const Case cases[] = {
      {{"show"}, "zq: show needs a FILE"},
      {{"show", (dir_ / "missing.zqp").string()}, "zq: cannot read "},
      {{"show", dir_.string()}, "zq: cannot read "},
      {{"show", path, "--kind", "Q"}, "zq: unknown kind 'Q'"},
      {{"show", path, "--kind", "0"}, "zq: unknown kind '0'"},
      {{"show", path, "--kind", "PL"}, "zq: unknown kind 'PL'"},
      {{"show", path, "--kind"}, "zq: option --kind needs a value"},
      {{"show", path, "--bogus"}, "zq: unknown option '--bogus'"},
      {{"show", path, path}, "zq: one file only"},
      // Of no known kind: the kind is asked for, not the window's advice shown.
      {{"show", notes}, "zq: unknown kind of " + notes + ": give it with --kind K (P L D B T N I)"},
      {{"show", unknown}, "zq: unknown kind of " + unknown + ": give it with --kind K"},
      {{"show", "-"}, "zq: unknown kind of standard input: give it with --kind K (P L D B T N I)\n"},
      // Only programs and data have an HTML form.
      {{"show", source, "--html"}, "zq: --html: a source text has no HTML form"},
      {{"show", text, "--html"}, "zq: --html: a text area has no HTML form"},
      {{"show", screen, "--html"}, "zq: --html: a graphic screen has no HTML form"},
      {{"show", path, "--kind", "I", "--html"}, "zq: --html: a graphic screen has no HTML form"},
      {{"show", "-", "--kind", "L", "--html"}, "zq: --html: a source text has no HTML form"},
  };
  for (const Case& c : cases) {
    auto run = RunZq(c.args, path);
    EXPECT_EQ(run.status, 2) << c.message;
    EXPECT_EQ(run.out, "") << c.message;
    // Searching backwards from position 0 can match at the very start only, so this is a prefix
    // test; the rest of the line may vary with the system.
    EXPECT_EQ(run.err.rfind(c.message, 0), 0u) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  }
}

TEST_F(ShowCommandTest, HelpAndVersion) {
  const struct {
    const char* option;
    const char* start;
  } cases[] = {{"--help", "usage: zq show FILE"}, {"--version", "zq " ZQ_VERSION "\n"}};
  // Both options work after the command with no file named, and answer on stdout with status 0.
  for (const auto& c : cases) {
    auto run = RunZq({"show", c.option});
    EXPECT_EQ(run.status, 0) << c.option;
    EXPECT_EQ(run.out.rfind(c.start, 0), 0u) << run.out;
    EXPECT_EQ(run.err, "") << c.option;
  }
}

}  // namespace
}  // namespace zq
