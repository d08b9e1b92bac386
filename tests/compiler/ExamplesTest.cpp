// The sample sources compile without messages and demo.zql gives demo.zqp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/FileImage.h"
#include "core/ProgramCells.h"
#include "tests/compiler/CompileFixture.h"

namespace zq::test {
namespace {

namespace fs = std::filesystem;

// Compiles the sample sources from the examples directory and checks them in two ways. The first
// test expects no messages from any .zql file and searches their joined text for a list of
// keywords; the second turns the cells of demo.zql into a file image and compares it with the
// stored demo.zqp. Both read files through one helper, which returns an empty string for a file
// that can't be opened.
std::string ReadAll(const fs::path& path) {
  // Binary mode keeps the carriage returns, which the ".END\r" search and the byte comparison with
  // demo.zqp depend on.
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const fs::path kExamples = fs::path(ZQ_SOURCE_DIR) / "examples";

TEST(Examples, CompileWithoutMessagesAndUseEveryPseudoOperatorAndMacro) {
  std::string all;
  int sources = 0;
  for (const auto& entry : fs::directory_iterator(kExamples)) {
    // The directory also holds demo.zqp, which is program output and not a source.
    if (entry.path().extension() != ".zql") continue;
    SCOPED_TRACE(entry.path().string());
    ++sources;
    std::string text = ReadAll(entry.path());
    Compiled c = Compile(text);
    EXPECT_EQ(c.Messages(), std::vector<Expected>{});
    EXPECT_TRUE(c.context->succeeded);
    all += text;
  }
  // With no sources found, the expectations inside the loop would pass without checking anything.
  EXPECT_GE(sources, 3);
  // The trailing space or return keeps a longer keyword from standing in for a shorter one: ".NUMH
  // 5" does not satisfy ".NUM ", nor ".ENDP" the entry ".END\r".
  for (std::string_view keyword :
       {".ORG ",    ".PAGE",   ".OPT ",   ".CHARSET ", ".EQU ",   ".ENDP",   ".END\r", ".BASE",  ".DB ",   ".DA ",
        ".DAH ",    ".DAL ",   ".DD ",    ".DDH ",     ".DDL ",   ".DW ",    ".DWB ",  ".DBB ",  ".TEXT ", ".NUM ",
        ".NUMH ",   ".NUML ",  ".NUMT ",  ".NUMD ",    ".NUMI ",  ".FORM ",  ".TAB ",  ".LDX ",  ".LDY ",  ".TYPE ",
        ".ATYPE ",  ".LDADR ", ".SQU ",   ".FRAME ",   ".DRAWP ", ".DRAWB ", ".TXTP ", ".TXTB ", ".TXTK ", ".PREXP ",
        ".PRFORM ", ".PRHEX ", ".MCALL ", ".RETUM",    ".LCALL ", ".RETUL",  ".JNEZ ", ".JM "})
    EXPECT_NE(all.find(keyword), std::string::npos) << keyword;
}

TEST(Examples, DemoSourceGivesTheCommittedProgram) {
  Compiled c = Compile(ReadAll(kExamples / "demo.zql"));
  FileImage image;
  StoreProgramCells(*c.cells, image);
  std::string expected = ReadAll(kExamples / "demo.zqp");
  // A missing demo.zqp reads as empty, so stop here and not at a confusing mismatch.
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(image.View(), expected);
}

}  // namespace
}  // namespace zq::test
