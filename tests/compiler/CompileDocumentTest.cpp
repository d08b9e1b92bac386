// The driver end to end: the worked compilation, extent, end of source.
#include <gtest/gtest.h>

#include "tests/compiler/CompileFixture.h"

namespace zq::test {
namespace {

TEST(CompileDocument, WorkedCompilation) {
  Compiled c = Compile(Lines({".ORG 100", "START: RM 1", " K X!=0 5", "GOTO START", ".DB 1, 2",
                              ".TEXT \"AB\""}));
  EXPECT_EQ(c.Messages(), std::vector<Expected>{});
  EXPECT_EQ(c.Cells(100, 8),
            (std::vector<std::int32_t>{0x61, 0x75, 0x51, 0x00, 0x101, 0x102, 0x241, 0x242}));
  EXPECT_EQ(c.Cells(99, 1), std::vector<std::int32_t>{0x1FF});
  EXPECT_EQ(c.Cells(108, 1), std::vector<std::int32_t>{0x1FF});
  EXPECT_EQ(c.cells->startPage, 1);
  EXPECT_EQ(c.cells->pageCount, 1);
  EXPECT_TRUE(c.context->succeeded);
}

}  // namespace
}  // namespace zq::test
