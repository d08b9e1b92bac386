// The driver end to end: the worked compilation, extent, end of source.
#include <gtest/gtest.h>

#include "tests/compiler/CompileFixture.h"

namespace zq::test {
namespace {

TEST(CompileDocument, WorkedCompilation) {
  Compiled c = Compile(Lines({".ORG 100", "START: RM 1", " K X!=0 5", "GOTO START", ".DB 1, 2", ".TEXT \"AB\""}));
  EXPECT_EQ(c.Messages(), std::vector<Expected>{});
  EXPECT_EQ(c.Cells(100, 8), (std::vector<std::int32_t>{0x61, 0x75, 0x51, 0x00, 0x101, 0x102, 0x241, 0x242}));
  EXPECT_EQ(c.Cells(99, 1), std::vector<std::int32_t>{0x1FF});
  EXPECT_EQ(c.Cells(108, 1), std::vector<std::int32_t>{0x1FF});
  EXPECT_EQ(c.cells->startPage, 1);
  EXPECT_EQ(c.cells->pageCount, 1);
  EXPECT_TRUE(c.context->succeeded);
}

// Comment lines compile to nothing but count, in every form: blanks before the
// ";", CR LF or LF alone, a last line without a line end. A ";" beyond the 255
// characters a line keeps from its start does not make a comment: the line's
// last character stands in the 256th place and is compiled.
TEST(CompileDocument, CommentLinesCountAndCompileToNothing) {
  const std::string blanks254(254, ' '), blanks255(255, ' ');
  const std::string source = "; a\r\n\t ;b\r\n;\n;\r\n" + blanks254 + ";Q\r\n" + blanks255 + ";Q\r\n" + blanks255 +
                             ";\r\nM0\r\nQ\r\n;";
  Compiled c = Compile(source);
  EXPECT_EQ(c.Messages(), (std::vector<Expected>{{9, 6, "Q"}, {9, 9, "Q"}}));
  EXPECT_EQ(c.Cells(0, 1), std::vector<std::int32_t>{0x40});  // M0
  EXPECT_EQ(c.context->lineNumber, 10);
}

}  // namespace
}  // namespace zq::test
