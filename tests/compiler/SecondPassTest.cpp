// Forward references of every placeholder kind, their checks, and the extent.
#include <gtest/gtest.h>

#include "tests/compiler/CompileFixture.h"

namespace zq::test {
namespace {

using R = std::vector<std::int32_t>;
using M = std::vector<Expected>;

constexpr std::int32_t Waiting(int k) { return 4096 + 512 + k; }

class Forward : public ::testing::TestWithParam<Row> {};
TEST_P(Forward, ReferencesAreFilled) { CheckRow(GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Kinds, Forward, ::testing::Values(
    Row{"GOTO L\nGOTO L\nL: M0", 0, R{0x51, 0x04, 0x51, 0x04, 0x40}, M{}},
    Row{"PGOTO L\nL: M0", 0, R{0xF1, 0x00, 0x03, 0x40}, M{}},
    Row{".DA L\nL: M0", 0, R{0x00, 0x02, 0x40}, M{}},
    Row{".DAH L\n.DAL L\n.DD L\n.DDH L\n.DDL L\n.DW L\n.ORG 1234\nL: M0", 0,
        R{0x112, 0x134, 0x10C, 0x122, 0x10C, 0x122, 0x104, 0x1D2}, M{}},
    Row{".ORG 1000\n.BASE\n.DWB L\n.DBB L\n.ORG 1200\nL: M0", 1000, R{0x100, 0x1C8, 0x1C8}, M{}},
    Row{".ORG 1000\n.BASE\n.DBB L\n.ORG 1300\nL: M0", 1000, R{Waiting(14)}, M{{6, 3, "L"}}},
    Row{".MCALL L\n.JM L, L\n.ORG 300\nL: M0", 0, R{0x166, 0x12C, 0x138, 0x12C, 0x12C}, M{}},
    Row{".NUM L\n.ORG 42\nL: M0", 0, R{0x00, 0x00, 0x04, 0x02}, M{}},
    Row{".OPT 2\n.NUM L\n.NUMT L\n.ORG 42\nL: M0", 0, R{0x00, 0x00, 0x04, 0x02, 0x00, 0x04, 0x02},
        M{{104, 2, "L"}, {104, 3, "L"}}},
    Row{".NUMT L\n.ORG 1234\nL: M0", 0, R{Waiting(13), 0x1FF, 0x1FF}, M{{6, 1, "L"}}},
    Row{".NUMH L\n.NUML L\n.ORG 1234\nL: M0", 0, R{0x01, 0x02, 0x03, 0x04}, M{}},
    Row{".NUMD L\n.NUMI L\n.ORG 42\nL: M0", 0, R{0x00, 0x00, 0x04, 0x01, 0x00, 0x00, 0x04, 0x03}, M{}},
    Row{".ORG 10\n.NUMD L\n.ORG 0\nL: M0", 10, R{Waiting(15), 0x1FF, 0x1FF, 0x1FF}, M{{14, 2, "L"}}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Checks, Forward, ::testing::Values(
    Row{"GOTO L", 0, R{0x51, Waiting(1)}, M{{11, 1, "L"}}},
    Row{".ORG 10\nGOTO L\n.ORG 120\nL: M0", 10, R{0x51, kFailedCell}, M{{6, 2, ""}}},
    Row{".OPT 1\n.ORG 10\nGOTO L\n.ORG 120\nL: M0", 10, R{0x51, 0xC0}, M{}},
    // A placeholder that no reference waits at (a number out of range for a
    // rejected identifier) is reported in line 0.
    Row{"X .EQU 20000\nGOTO X", 0, R{0x51, Waiting(1)}, M{{5, 2, "20000"}, {11, 0, ""}}},
    Row{"GOTO L\nL .EQU 5", 0, R{0x51, Waiting(1)}, M{{11, 1, "L"}}}));
// clang-format on

TEST(Extent, FromTheFirstPageWrittenToTheLastCellUsed) {
  struct Case {
    std::string source;
    int startPage;
    int pageCount;
  } cases[] = {
      {"", 100, 0},
      {".ORG 250\nM0", 2, 1},
      {".ORG 300\nM0\n.ORG 9999\nM1", 3, 97},
      // The last used cell is filled by a forward reference: its page counts.
      {".ORG 199\nPGOTO L\n.ORG 150\nL: M0", 1, 2},
      // A failed operand is no used cell.
      {".ORG 99\nP M Q", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Compiled result = Compile(c.source);
    EXPECT_EQ(result.cells->startPage, c.startPage);
    EXPECT_EQ(result.cells->pageCount, c.pageCount);
  }
}

// A compilation looks only at the cells its program spans: into a context and
// a store that compiled another source before, or a store holding anything at
// all, it ends cell for cell as one into new ones does.
TEST(Reuse, ACompilationEndsAsInNewOnesWhateverCameBefore) {
  const std::string sources[] = {
      "",
      "M0\nM1",
      ".ORG 300\nM0\n.ORG 100\nGOTO L\nL: M1",  // written above, then below with a gap
      ".ORG 199\nPGOTO L\n.ORG 150\nL: M0",
      ".ORG 10\n.NUMD L\n.ORG 0\nL: M0",
      ".DAH L\n.DAL L\n.DD L\n.DDH L\n.DDL L\n.DW L\n.ORG 1234\nL: M0",
      ".ORG 9998\n.NUM L\n.ORG 20\nL: M0",  // a fill that runs past the last cell
      ".ORG 300\nM0\n.ORG 9999\nM1",
      ".ORG 99\nP M Q\nGOTO K",
      "X .EQU 20000\nGOTO X\n.ORG 7000\n.TEXT \"AB\"",
  };
  auto same = [](const Compiled& got, const Compiled& fresh) {
    EXPECT_TRUE(got.cells->cells == fresh.cells->cells);
    EXPECT_EQ(got.cells->startPage, fresh.cells->startPage);
    EXPECT_EQ(got.cells->pageCount, fresh.cells->pageCount);
    EXPECT_EQ(got.Messages(), fresh.Messages());
    EXPECT_EQ(got.context->labels.size(), fresh.context->labels.size());
    EXPECT_EQ(got.context->succeeded, fresh.context->succeeded);
  };
  for (const std::string& next : sources) {
    SCOPED_TRACE(next);
    const Compiled fresh = Compile(next);
    for (const std::string& before : sources) {
      SCOPED_TRACE("after " + before);
      Compiled reused = Compile(before);
      CompileDocument(*reused.context, next, *reused.cells);
      same(reused, fresh);
    }
    Compiled messy;
    for (std::size_t i = 0; i < messy.cells->cells.size(); ++i)
      messy.cells->cells[i] = static_cast<std::int32_t>(i * 2654435761u % 0x2000);
    CompileDocument(*messy.context, next, *messy.cells);
    same(messy, fresh);
  }
}

}  // namespace
}  // namespace zq::test
