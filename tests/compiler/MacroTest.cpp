// The graphic-interface macros: code bytes, counted operand groups, relative operands.
#include <gtest/gtest.h>

#include "tests/compiler/CompileFixture.h"

namespace zq::test {
namespace {

using R = std::vector<std::int32_t>;
using M = std::vector<Expected>;

// Compiles short macro sources and compares the resulting cells and messages with a table. The
// fixture adds nothing to TestWithParam, which hands one Row at a time to the TEST_P body; that
// body leaves all checking to CheckRow. The Groups table is mostly about operand counts, ranges
// and addresses relative to a base, while Codes pins the code cell that precedes the operands. A
// new case therefore needs only a new Row.
class Macros : public ::testing::TestWithParam<Row> {};
// Byte operands appear with 0x100 added, and a full address takes two cells of decimal pairs: 1234
// gives 0x112, 0x134. E010 counts by cells, not by operands, so .PRFORM 1, 1234, 2 lacks number 5.
// A refused .FORM operand writes no cell and the later ones move up: with base 500, 499 is
// reported at 501, and the following operand 501 then lands in that cell.
TEST_P(Macros, WriteTheirCellsAndMessages) { CheckRow(GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Groups, Macros, ::testing::Values(
    Row{".TAB 3, 4", 0, R{0x160, 0x103, 0x104}, M{}},
    Row{".TAB 3", 0, R{0x160, 0x103}, M{{10, 1, "2"}}},
    Row{".TAB 3,", 0, R{0x160, 0x103}, M{{10, 1, "2"}}},
    Row{".TAB", 0, R{0x160}, M{{10, 1, "1"}}},
    Row{".TAB 1, 2, M0", 0, R{0x160, 0x101, 0x102, 0x40}, M{}},
    Row{".TAB 1, 2 M0", 0, R{0x160, 0x101, 0x102}, M{}},
    Row{".DRAWP 2, 1500", 0, R{0x154, 0x102, 0x115, 0x100}, M{}},
    Row{".DRAWP 2", 0, R{0x154, 0x102}, M{}},
    Row{".PRFORM 1, 1234, 2, 3", 0, R{0x15D, 0x101, 0x112, 0x134, 0x102, 0x103}, M{}},
    Row{".PRFORM 1, 1234, 2", 0, R{0x15D, 0x101, 0x112, 0x134, 0x102}, M{{10, 1, "5"}}},
    Row{".JNEZ 1234, 5", 0, R{0x101, 0x112, 0x134, 0x105}, M{}},
    Row{".TYPE 300", 0, R{0x165}, M{{8, 1, "300"}}},
    Row{".TYPE L\nL: M0", 0, R{0x165, 0x40}, M{{8, 1, "-1"}}},
    Row{".RETUM M0 .RETUL", 0, R{0x167, 0x40, 0x171}, M{}},
    Row{".FORM 1, 1, 2, 3, 4, 5, 6, 7", 0, R{0x101, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106, 0x107}, M{}},
    Row{".FORM 1, 1, 2, 3, 4, 5, 6", 0, R{0x101, 0x101, 0x102, 0x103, 0x104, 0x105, 0x106}, M{{10, 1, "7"}}},
    // The base of a form is the address of its first byte.
    Row{".ORG 500\n.FORM 9, 500, 501, 502, 503, 504, 505, 755", 500,
        R{0x109, 0x100, 0x101, 0x102, 0x103, 0x104, 0x105, 0x1FF}, M{}},
    Row{".ORG 500\n.FORM 9, 499, 501, 502, 503, 504, 505, 756", 500,
        R{0x109, 0x101, 0x102, 0x103, 0x104, 0x105}, M{{8, 2, "501"}, {8, 2, "506"}}},
    Row{".JM 1, 2, 3", 0, R{0x138, 0x101, 0x102, 0x103}, M{}},
    Row{".ORG 20\n.BASE\n.MCALL 30", 20, R{0x166, 0x10A}, M{}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Codes, Macros, ::testing::Values(
    Row{".LDX 10\n.LDY 10\n.ATYPE 10\n.LDADR 10\n.LCALL 10", 0,
        R{0x168, 0x100, 0x110, 0x169, 0x100, 0x110, 0x14E, 0x100, 0x110, 0x14D, 0x100, 0x110,
          0x170, 0x100, 0x110}, M{}},
    Row{".SQU 1, 2, 3\n.FRAME 1, 2, 3", 0, R{0x159, 0x101, 0x102, 0x103, 0x15B, 0x101, 0x102, 0x103}, M{}},
    Row{".DRAWB 1, 2\n.TXTP 1, 2\n.TXTB 1, 2\n.TXTK 1, 2\n.PREXP 1, 2\n.PRHEX 1, 2", 0,
        R{0x156, 0x101, 0x100, 0x102, 0x153, 0x101, 0x100, 0x102, 0x155, 0x101, 0x100, 0x102,
          0x157, 0x101, 0x100, 0x102, 0x15C, 0x101, 0x100, 0x102, 0x15E, 0x101, 0x100, 0x102}, M{}}));
// clang-format on

}  // namespace
}  // namespace zq::test
