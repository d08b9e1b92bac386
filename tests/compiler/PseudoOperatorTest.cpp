// Control and data pseudo-operators, .TEXT and the .NUM family.
#include <gtest/gtest.h>

#include "tests/compiler/CompileFixture.h"

namespace zq::test {
namespace {

using R = std::vector<std::int32_t>;
using M = std::vector<Expected>;

// Feeds short sources with control, data, text and number pseudo-operators to CheckRow and
// compares what they leave behind. A Row holds the source, the address its cells are compared
// from, the expected cells, and the expected messages as number, line and argument. The TEST_P
// body runs once for every Row of the Control, Data, Text and Numbers tables, so a new case is a
// new Row. Cell values show which kind of operator wrote them: .DB 1 gives 0x101, the letter A in
// .TEXT gives 0x241, and .NUM 105 gives the plain digits 0x01, 0x00, 0x05.
class PseudoOperators : public ::testing::TestWithParam<Row> {};
// The data rows split one value differently: 1234 becomes the decimal pairs 0x112, 0x134 with .DA,
// the numbers 12 and 34 as 0x10C, 0x122 with .DD, and the bytes of 0x04D2 with .DW. With the base
// at 500, .DBB 510 stores the distance 10 as 0x10A, while 499 and 800 are refused. .NUMD 100
// writes the digits of 99, .NUMI 99 those of 100. Take care with 0x1FF in an expected list: it is
// the byte 255 from .DB 0FFh, but also what an unwritten cell holds, as after the refused .DW 1 at
// 9999.
TEST_P(PseudoOperators, WriteTheirCellsAndMessages) { CheckRow(GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Control, PseudoOperators, ::testing::Values(
    Row{".ORG 250\nM0", 250, R{0x40}, M{}},
    Row{".PAGE\nM0", 0, R{0x40}, M{}},
    Row{".ORG 301\n.PAGE\nM0", 400, R{0x40}, M{}},
    Row{".ORG 300\n.PAGE\nM0", 300, R{0x40}, M{}},
    Row{".ORG 9950\n.PAGE\nM0", 9950, R{0x40}, M{{6, 2, "10000"}}},
    Row{".OPT\nM0", 0, R{0x40}, M{{8, 1, ""}}},
    Row{".OPT 3\n.ORG 1233\nGOTO 1360\nPP M 12", 1233, R{0x51, 0xFA, 0xF4, 0x00, 0x12}, M{{105, 4, "12"}}},
    Row{".OPT 3\n.OPT 2\n.ORG 1233\nGOTO 1360", 1233, R{0x51, kFailedCell}, M{{6, 4, ""}}},
    Row{".CHARSET 437", 0, R{}, M{{8, 1, "437"}}},
    Row{".CHARSET 866\n.CHARSET 1251\n.CHARSET", 0, R{}, M{{8, 3, ""}}},
    // A keyword matches whatever follows it; ".EQU" alone is a definition without a name.
    Row{".END\n.EQU\nM0 .ENDX", 0, R{0x40}, M{{4, 2, ".EQU"}, {9, 3, "X"}}},
    Row{".BASE .BASEM0", 0, R{0x40}, M{}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Data, PseudoOperators, ::testing::Values(
    Row{"X .EQU 7\n.DB 1, 0FFh, X", 0, R{0x101, 0x1FF, 0x107}, M{}},
    Row{".DB 300", 0, R{}, M{{8, 1, "300"}}},
    Row{".DB 5 M0", 0, R{0x105}, M{}},
    Row{".DB 1,,2", 0, R{0x101, 0x102}, M{{8, 1, "-1"}}},
    Row{".DB L\nL: M0", 0, R{0x40}, M{{8, 1, "-1"}}},
    Row{".DB 10000", 0, R{}, M{{6, 1, "10000"}, {8, 1, "10000"}}},
    Row{".DA 1234", 0, R{0x112, 0x134}, M{}},
    Row{".DD 1234", 0, R{0x10C, 0x122}, M{}},
    Row{".DW 1234", 0, R{0x104, 0x1D2}, M{}},
    Row{".DAH 1234\n.DAL 1234", 0, R{0x112, 0x134}, M{}},
    Row{".DDH 1234\n.DDL 1234", 0, R{0x10C, 0x122}, M{}},
    Row{"X .EQU 40000\n.DW X", 0, R{0x19C, 0x140}, M{}},
    Row{".DW 65536", 0, R{}, M{{6, 1, "65536"}, {8, 1, "65536"}}},
    Row{".DA 65535", 0, R{}, M{{6, 1, "65535"}, {8, 1, "65535"}}},
    Row{".ORG 9999\n.DW 1", 9999, R{0x1FF}, M{{6, 2, "9999"}}},
    Row{".ORG 9999\n.DWB 1", 9999, R{0x1FF}, M{{8, 2, "9999"}}},
    Row{".ORG 500\n.BASE\n.DBB 510", 500, R{0x10A}, M{}},
    Row{".ORG 500\n.BASE\n.DBB 800", 500, R{}, M{{8, 3, "500"}}},
    Row{".ORG 500\n.BASE\n.DBB 499", 500, R{}, M{{8, 3, "500"}}},
    Row{".ORG 500\n.BASE\n.DWB 1000", 500, R{0x101, 0x1F4}, M{}},
    Row{".ORG 500\n.BASE\n.DWB 400", 500, R{}, M{{8, 3, "500"}}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Text, PseudoOperators, ::testing::Values(
    Row{".TEXT \"AB\\n\"", 0, R{0x241, 0x242, 0x20A}, M{}},
    Row{".TEXT \"\xDF\xE0\xF0\xA8\xB8\xB0\"", 0, R{0x29F, 0x2A0, 0x2E0, 0x2F0, 0x2F1, 0x220}, M{}},
    Row{".TEXT \"A\\qB\" M0", 0, R{0x241}, M{}},
    Row{".TEXT \"\\r\\t\\0\\\\\\\"\" M0", 0, R{0x20D, 0x209, 0x200, 0x25C, 0x222, 0x40}, M{}},
    Row{".TEXT \"a\tb\"M0", 0, R{0x261, 0x220, 0x262, 0x40}, M{}},
    Row{".TEXT \"AB", 0, R{0x241, 0x242}, M{}},
    Row{".TEXT", 0, R{}, M{{102, 1, ""}}},
    Row{".TEXT \"" + std::string(300, 'A') + "\"", 0, R(255 - 8, 0x241), M{}, true}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Numbers, PseudoOperators, ::testing::Values(
    Row{".NUM 12,5E-3", 0, R{0x01, 0x02, 0x0A, 0x05, 0x0C, 0x03, 0x0B}, M{}},
    Row{".NUM 1E-5", 0, R{0x01, 0x0C, 0x05, 0x0B}, M{}},
    Row{".NUM -7", 0, R{0x07, 0x0B}, M{}},
    Row{".NUM -1,5E2", 0, R{0x01, 0x0A, 0x05, 0x0B, 0x0C, 0x02}, M{}},
    Row{".NUM .5 M0", 0, R{0x0A, 0x05, 0x40}, M{}},
    Row{".NUM 1FH M0", 0, R{0x03, 0x01, 0x40}, M{}},
    Row{".NUM 1X", 0, R{0x01, 0x01}, M{{8, 1, ""}, {9, 1, "X"}}},
    Row{".NUM 105", 0, R{0x01, 0x00, 0x05}, M{}},
    Row{"X .EQU 0\n.NUM X", 0, R{0x00}, M{}},
    Row{".NUM -, M0", 0, R{0x40}, M{{7, 1, ""}}},
    Row{".NUM", 0, R{}, M{{6, 1, ""}, {7, 1, ""}}},
    Row{".NUMT 105", 0, R{0x01, 0x00, 0x05}, M{}},
    Row{".NUMT 1005", 0, R{0x01, 0x00, 0x00, 0x05}, M{{103, 1, "1005"}}},
    Row{".NUMH 1234", 0, R{0x01, 0x02}, M{}},
    Row{".NUMH 234", 0, R{0x02}, M{}},
    Row{".NUML 1205", 0, R{0x05}, M{}},
    Row{".NUML 1234", 0, R{0x03, 0x04}, M{}},
    Row{".NUMD 100", 0, R{0x09, 0x09}, M{}},
    Row{".NUMI 99", 0, R{0x01, 0x00, 0x00}, M{}},
    Row{".NUMI 9999", 0, R{kFailedNumberCell, 0x1FF}, M{{6, 1, "9999"}}},
    Row{".NUMD 0", 0, R{kFailedNumberCell, 0x1FF}, M{{6, 1, "0"}}},
    Row{".NUMD 10000", 0, R{}, M{{6, 1, "10000"}, {7, 1, ""}}},
    // An identifier out of range leaves the cells of an undefined label.
    Row{"X .EQU 20000\n.NUM X", 0, R{4096 + 512 + 4, 0x1FF, 0x1FF, 0x1FF},
        M{{5, 2, "20000"}, {11, 0, ""}}}));
// clang-format on

}  // namespace
}  // namespace zq::test
