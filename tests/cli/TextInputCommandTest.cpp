// Text from people: sources and listings saved as UTF-8 or cp1251 give the same
// files; what cp1251 cannot hold is refused with its place; decompile writes
// cp1251 unless asked for UTF-8; an HTML page says the charset it is in.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/Cp1251.h"
#include "tests/support/RunZq.h"
#include "tests/support/ScratchFolder.h"

namespace zq::cli {
namespace {

namespace fs = std::filesystem;

class TextInputCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    demo = ReadWholeFile(fs::path(ZQ_SOURCE_DIR) / "examples" / "demo.zql");
    ASSERT_NE(demo.find(".TEXT \""), std::string::npos);
    ASSERT_EQ(RunZq({"compile", folder.Put("demo.zql", demo), "-o", Path("demo.zqp")}).status, 0);
    program = ReadWholeFile(Path("demo.zqp"));
  }
  std::string Path(const std::string& name) const { return folder.Path(name); }

  ScratchFolder folder{"zq-text-input"};
  std::string demo, program;  // the cp1251 example and its program
};

TEST_F(TextInputCommandTest, AUtf8SourceCompilesAsItsCp1251Twin) {
  const std::string utf8 = Cp1251ToUtf8(demo);
  for (const std::string& source : {utf8, "\xEF\xBB\xBF" + utf8, CrLfToLf(utf8)}) {
    ZqRun run = RunZq({"compile", folder.Put("u.zql", source), "-o", Path("u.zqp")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(Path("u.zqp")), program);
  }
}

TEST_F(TextInputCommandTest, AShownListingConvertsBackToTheSameFile) {
  // A text area with Cyrillic in the calculator's code page: "Сумма" (cp866) on line 0.
  std::string area(3072, ' ');
  area.replace(0, 5, "\x91\xE3\xAC\xAC\xA0");
  const std::string file = folder.Put("a.zqt", area);
  for (const std::vector<std::string>& show :
       {std::vector<std::string>{"show", file}, std::vector<std::string>{"show", file, "--raw"}}) {
    SCOPED_TRACE(show.back());
    ZqRun shown = RunZq(show);
    ASSERT_EQ(shown.status, 0);
    ZqRun run = RunZq({"convert", folder.Put("t.txt", shown.out), "--kind", "T", "-o", Path("t2.zqt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(Path("t2.zqt")), area);
  }
}

TEST_F(TextInputCommandTest, ATextListingWithShortLinesReadsTheSameWithLfOrCrLf) {
  const std::string lines = "ZQ\nПривет, мир!\n\nСумма: 42\n";
  std::string area(3072, ' ');
  area.replace(0, 2, "ZQ");
  area.replace(24, 12, "\x8F\xE0\xA8\xA2\xA5\xE2, \xAC\xA8\xE0!");
  area.replace(72, 9, "\x91\xE3\xAC\xAC\xA0: 42");
  for (const std::string& listing : {lines, LfToCrLf(lines), std::string(Utf8ToCp1251(LfToCrLf(lines)))}) {
    ZqRun run = RunZq({"convert", folder.Put("short.txt", listing), "--kind", "T", "-o", Path("short.zqt")});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(ReadWholeFile(Path("short.zqt")), area);
  }
}

TEST_F(TextInputCommandTest, ACharacterCp1251LacksIsRefusedWithItsPlace) {
  const std::string source = folder.Put("snow.zql", ".ORG 0\n.TEXT \"Я☃\"\n");
  const std::string listing = folder.Put("snow.txt", "Текст ☃\n");
  struct Row {
    std::vector<std::string> args;
    std::string input, output, place;
  } rows[] = {
      {{"compile", source}, source, Path("snow.zqp"), "line 2, column 9"},
      {{"convert", listing, "--kind", "T", "-o", Path("snow.zqt")}, listing, Path("snow.zqt"), "line 1, column 7"},
      {{"write", source, "--device", "/nonexistent"}, source, "", "line 2, column 9"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args[0]);
    ZqRun run = RunZq(row.args);
    EXPECT_EQ(run.status, kUsageError);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zq: " + row.input + ": " + row.place + ": U+2603 has no place in code page 1251\n");
    if (!row.output.empty()) {
      EXPECT_FALSE(fs::exists(row.output));
    }
  }
}

TEST_F(TextInputCommandTest, ASourceAboveTheImageCapacityIsRefusedNotCut) {
  std::string big;
  const std::string line = "; a comment line of a source that is far too long\r\n";
  while (big.size() <= 4'194'300) big += line;
  const std::string source = folder.Put("big.zql", big);
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"compile", source},
        std::vector<std::string>{"write", source, "--device", "/nonexistent"}}) {
    SCOPED_TRACE(args[0]);
    ZqRun run = RunZq(args);
    EXPECT_EQ(run.status, kUsageError);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "zq: " + source + " is longer than 4194300 bytes, more than zq takes\n");
  }
  EXPECT_FALSE(fs::exists(Path("big.zqp")));
}

// Sources of a megabyte and more are read into large pages: around their
// edges (one byte short of 1 MB and 2 MB, on them, past them), in cp1251 and
// in UTF-8, they compile as the example they end with, and a character cp1251
// lacks far down is found at its place.
TEST_F(TextInputCommandTest, LargeSourcesReadAsSmallOnes) {
  const std::string comment = "; \xCF\xF0\xE8\xEC\xE5\xF7\xE0\xED\xE8\xE5 before the example\r\n";  // "Примечание"
  for (const std::size_t size : {std::size_t{1} << 20, std::size_t{2} << 20}) {
    for (const std::size_t wanted : {size - 1, size, size + 1}) {
      std::string head;
      while (head.size() + comment.size() + demo.size() <= wanted) head += comment;
      head += std::string(wanted - head.size() - demo.size(), ' ');  // blanks end the last comment
      const std::string source = head + demo;
      ASSERT_EQ(source.size(), wanted);
      for (const std::string& text : {source, Cp1251ToUtf8(source)}) {
        SCOPED_TRACE(std::to_string(text.size()));
        ZqRun run = RunZq({"compile", folder.Put("large.zql", text), "-o", Path("large.zqp")});
        EXPECT_NE(run.status, kUsageError) << run.err;
        EXPECT_EQ(ReadWholeFile(Path("large.zqp")), program);
      }
    }
  }
  const std::string lines = Cp1251ToUtf8(comment + comment);
  std::string snowy;
  while (snowy.size() < (std::size_t{3} << 20)) snowy += lines;
  const std::string source = folder.Put("snowy.zql", snowy + ".ORG 0\n.TEXT \"\xE2\x98\x83\"\n");
  ZqRun run = RunZq({"compile", source, "-o", Path("snowy.zqp")});
  EXPECT_EQ(run.status, kUsageError);
  EXPECT_EQ(run.err, "zq: " + source + ": line " + std::to_string(snowy.size() / lines.size() * 2 + 2) +
                         ", column 8: U+2603 has no place in code page 1251\n");
}

TEST_F(TextInputCommandTest, DecompileWritesCp1251UnlessAskedForUtf8AndBothCompileBack) {
  ASSERT_EQ(RunZq({"decompile", Path("demo.zqp"), "-o", Path("back.zql")}).status, 0);
  ASSERT_EQ(RunZq({"decompile", Path("demo.zqp"), "-o", Path("back8.zql"), "--utf8"}).status, 0);
  const std::string cp1251 = ReadWholeFile(Path("back.zql"));
  const std::string utf8 = ReadWholeFile(Path("back8.zql"));
  ASSERT_NE(cp1251, utf8);  // the decompiler's comments are Russian
  EXPECT_EQ(utf8, Cp1251ToUtf8(cp1251));
  EXPECT_EQ(RunZq({"decompile", Path("demo.zqp"), "--raw"}).out, cp1251);
  // Both compile into one program (the decompiler writes text cells as hex data).
  ASSERT_EQ(RunZq({"compile", Path("back.zql"), "-o", Path("again.zqp")}).status, 0);
  ASSERT_EQ(RunZq({"compile", Path("back8.zql"), "-o", Path("again8.zqp")}).status, 0);
  EXPECT_EQ(ReadWholeFile(Path("again8.zqp")), ReadWholeFile(Path("again.zqp")));
  EXPECT_EQ(ReadWholeFile(Path("again.zqp")).size(), program.size());
}

TEST_F(TextInputCommandTest, AnHtmlPageDeclaresTheCharsetItIsWrittenIn) {
  struct Row {
    std::vector<std::string> args;
    std::string charset;
  } rows[] = {
      {{"show", Path("demo.zqp"), "--html"}, "charset=utf-8"},
      {{"show", Path("demo.zqp"), "--html", "--raw"}, "charset=windows-1251"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.args.back());
    ZqRun run = RunZq(row.args);
    ASSERT_EQ(run.status, 0);
    const std::string head = run.out.substr(0, run.out.find("</HEAD>"));
    EXPECT_NE(head.find("CONTENT=\"text/html; " + row.charset + "\""), std::string::npos) << head;
    EXPECT_EQ(run.out.find("windows-1251") == std::string::npos, row.charset == "charset=utf-8");
  }
  // A source has no page: --html is refused, and its text is not shown altered.
  const std::string source = folder.Put("meta.zql", "; charset=windows-1251\r\n");
  const ZqRun refused = RunZq({"show", source, "--html"});
  EXPECT_EQ(refused.status, kUsageError);
  EXPECT_EQ(refused.out, "");
  EXPECT_EQ(RunZq({"show", source}).out, "; charset=windows-1251\n");
}

}  // namespace
}  // namespace zq::cli
