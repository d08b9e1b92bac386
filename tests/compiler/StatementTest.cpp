// Lines and statements: upper case, comments, commands against the compact
// forms, operands of the four kinds, labels and identifier definitions.
#include <gtest/gtest.h>

#include "core/Cp1251.h"
#include "tests/compiler/CompileFixture.h"

namespace zq::test {
namespace {

using R = std::vector<std::int32_t>;
using M = std::vector<Expected>;

class Statements : public ::testing::TestWithParam<Row> {};
TEST_P(Statements, WriteTheirCellsAndMessages) { CheckRow(GetParam()); }

// clang-format off
INSTANTIATE_TEST_SUITE_P(Commands, Statements, ::testing::Values(
    Row{"m0", 0, R{0x40}, M{}},
    Row{"M0 ; comment: .EQU .ENDP\r\nM1", 0, R{0x40, 0x41}, M{}},
    Row{".TEXT \"A;B\"", 0, R{0x241}, M{}},
    Row{".text \"aB\"", 0, R{0x261, 0x242}, M{}},
    Row{"K X!=0 5\nKX!=05\nK X!=05", 0, R{0x75, 0x75, 0x75}, M{}},
    Row{"P M 12\nPM12", 0, R{0x4F, 0x12, 0x4F, 0x12}, M{}},
    Row{"+5", 0, R{0x10, 0x05}, M{}},
    Row{"+/-", 0, R{0x0B}, M{}},
    Row{"12", 0, R{0x01, 0x02}, M{}},
    Row{"KMA5", 0, R{0xBA, 0x05}, M{}},
    Row{"KMA 5", 0, R{0xBA, 0x05}, M{}},
    Row{"KMAX", 0, R{0x36}, M{}},
    Row{"KD->MX", 0, R{0x33}, M{{9, 1, "X"}}},
    Row{"KD->MS", 0, R{0x30}, M{}},
    Row{"Z", 0, R{}, M{{9, 1, "Z"}}},
    Row{"M", 0, R{}, M{{9, 1, "M"}}},
    Row{"M0M1 RTN\tR/S", 0, R{0x40, 0x41, 0x52, 0x50}, M{}},
    Row{". M0", 0, R{0x40}, M{{9, 1, "."}}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(MissingOperands, Statements, ::testing::Values(
    // The code stays, E010 names the command, no operand cell: later cells move up.
    Row{"GOTO\nM0", 0, R{0x51, 0x40}, M{{10, 1, "GOTO"}}},
    Row{"P M ; register\nM0", 0, R{0x4F, 0x40}, M{{10, 1, "PM"}}},
    Row{"PGOTO", 0, R{0xF1}, M{{10, 1, "PGOTO"}}},
    Row{"PP RM", 0, R{0xF6}, M{{10, 1, "PPRM"}}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(PageAddresses, Statements, ::testing::Values(
    Row{".ORG 250\nL1: GOTO L1", 250, R{0x51, 0x50}, M{}},
    Row{".ORG 299\nL1: GOTO L1", 299, R{0x51, kFailedCell}, M{{6, 2, ""}}},
    Row{".OPT 1\n.ORG 1233\nGOTO 1360", 1233, R{0x51, 0xFA}, M{}},
    Row{".OPT 1\n.ORG 1233\nGOTO 1310", 1233, R{0x51, 0xB0}, M{}},
    Row{".OPT 1\n.ORG 1233\nGOTO 1366", 1233, R{0x51, kFailedCell}, M{{6, 3, ""}}},
    Row{".ORG 1233\nGOTO 1360", 1233, R{0x51, kFailedCell}, M{{6, 2, ""}}},
    Row{".ORG 1233\nF X=0 1205", 1233, R{0x5E, 0x05}, M{}},
    // A number out of range is read again as statements.
    Row{"GOTO 10000", 0, R{0x51, kFailedCell, 0x01, 0x00, 0x00, 0x00, 0x00},
        M{{6, 1, "10000"}, {8, 1, ""}}},
    // A number that wraps past 32 bits is still a number out of range.
    Row{"GOTO 3000000000", 0, R{0x51, kFailedCell, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        M{{6, 1, "-1294967296"}, {8, 1, ""}}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(FullAddresses, Statements, ::testing::Values(
    Row{"PGOTO 1234", 0, R{0xF1, 0x12, 0x34}, M{}},
    Row{"P GSB 0FFh", 0, R{0xF3, 0x02, 0x55}, M{}},
    Row{".OPT 2\n.ORG 1200\nPGOTO 1234", 1200, R{0xF1, 0x12, 0x34}, M{{101, 3, "1234"}}},
    Row{".ORG 1200\nPGOTO 1234", 1200, R{0xF1, 0x12, 0x34}, M{}},
    Row{"PGOTO 12345", 0, R{0xF1, kFailedCell, 0x1FF, 0x01, 0x02, 0x03, 0x04, 0x05},
        M{{6, 1, "12345"}, {8, 1, "12345"}}, true}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Registers, Statements, ::testing::Values(
    Row{".OPT 1\nP M 166", 0, R{0x4F, kFailedCell, 0x01, 0x06, 0x06}, M{{8, 2, ""}}},
    Row{".OPT 1\nP M 105", 0, R{0x4F, 0xA5}, M{}},
    Row{"P M 100", 0, R{0x4F, kFailedCell, 0x01, 0x00, 0x00}, M{{8, 1, ""}}},
    Row{"P M Q", 0, R{0x4F, kFailedCell}, M{{6, 1, ""}, {7, 1, ""}}},
    Row{".OPT 2\nPP M 12", 0, R{0xF4, 0x00, 0x12}, M{{105, 2, "12"}}},
    Row{"PP M 1234", 0, R{0xF4, 0x12, 0x34}, M{}},
    Row{"PP M 3000000000", 0, R{0xF4, kFailedCell, 0x1FF, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        M{{6, 1, "-1294967296"}, {6, 1, "-1294967296"}}},
    Row{"PP RM Q", 0, R{0xF6, kFailedCell, 0x1FF}, M{{6, 1, ""}, {7, 1, ""}}, true},
    Row{"X .EQU 1Fh\nP M X", 0, R{0x4F, 0x31}, M{}},
    Row{"X .EQU 200\nP RM X", 0, R{0x6F, kFailedCell}, M{{8, 2, ""}, {9, 2, "X"}}},
    Row{"X .EQU 20000\nPP RM X", 0, R{0xF6, kFailedCell, 0x1FF}, M{{5, 2, "20000"}, {7, 2, ""}}, true}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(LabelsAndDefinitions, Statements, ::testing::Values(
    Row{"X .EQU 70000", 0, R{}, M{{5, 1, "70000"}}},
    Row{"X .EQU 5\nX: M0", 0, R{0x40}, M{{15, 2, "X"}}},
    Row{"X: M0\nX .EQU 5", 0, R{0x40}, M{{15, 2, "X"}}},
    Row{"L: M0\nL: M1", 0, R{0x40, 0x41}, M{{13, 2, "L"}}},
    Row{"1A: M0", 0, R{0x40}, M{{13, 1, "1A"}}},
    Row{": M0", 0, R{0x40}, M{{13, 1, ""}}},
    Row{"A-B: M0", 0, R{0x40}, M{{13, 1, "A-B"}}},
    Row{"AB CD: M0", 0, R{0x40}, M{{13, 1, "AB"}, {9, 1, "C"}, {9, 1, ":"}}},
    Row{"1X .EQU 5 M0", 0, R{}, M{{4, 1, "1X"}}},
    Row{"X .EQU 5 M0", 0, R{0x40}, M{}},
    Row{"X .EQU 5\nX .EQU 6", 0, R{}, M{{4, 2, "X"}}},
    Row{std::string(40, 'A') + ": M0\n" + std::string(32, 'A') + "B: M1", 0, R{0x40, 0x41},
        M{{13, 2, std::string(32, 'A')}}}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Characters, Statements, ::testing::Values(
    // The first character of code 128 or more outside quotes, once per line.
    Row{"M0 \xDF \xC0", 0, R{0x40}, M{{2, 1, "\xDF"}, {9, 1, "\xDF"}, {9, 1, "\xC0"}}},
    Row{".TEXT \"\xDF\"", 0, R{0x29F}, M{}}));
// clang-format on

TEST(Lines, LongLineKeepsItsFirst255CharactersAndItsLast) {
  std::string line = "M0" + std::string(253, ' ') + std::string(40, 'M') + "1";
  ASSERT_EQ(line.size(), 296u);
  CheckRow(Row{line, 0, R{0x40, 0x01}, M{}});
}

TEST(Lines, LineEndsAndLastLine) {
  // CR alone is dropped anywhere, an unterminated last line is compiled.
  CheckRow(Row{"M0\r\r\nM\r1\n\nM2", 0, R{0x40, 0x41, 0x42}, M{}});
  Compiled c = Compile("M0\r\n\r\n");
  EXPECT_EQ(c.context->lineNumber, 2);
}

TEST(Lines, EndOfSourceStopsAfterItsLine) {
  Compiled c = Compile(Lines({"M0", "M1", "M2", "M3", "M4 .ENDP", "M5", "Z"}));
  EXPECT_EQ(c.Cells(0, 6), (R{0x40, 0x41, 0x42, 0x43, 0x44, 0x1FF}));
  EXPECT_EQ(c.Messages(), M{});
  // Inside quotes or a comment it does not count.
  CheckRow(Row{".TEXT \".ENDP\"\nM0 ; .ENDP\nM1", 0, R{0x22E, 0x245, 0x24E, 0x244, 0x250, 0x40, 0x41}, M{}});
}

}  // namespace
}  // namespace zq::test
