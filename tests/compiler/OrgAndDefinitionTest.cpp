// ".ORG" with a value it cannot take, and ".EQU" with or without a number behind
// it: the messages in their order, the cells, and the symbols that follow.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/compiler/CompileFixture.h"

namespace zq::test {
namespace {

using R = std::vector<std::int32_t>;
using M = std::vector<Expected>;

/// The defined identifiers, then the defined labels, as "X=5 | L=0".
std::string DefinedSymbols(const CompileContext& context) {
  std::string out;
  auto add = [&out](const std::vector<Symbol>& table) {
    for (const Symbol& s : table) {
      if (!(s.flags & kSymbolDefined)) continue;
      if (!out.empty() && out.back() != ' ') out += ' ';
      out += s.name + "=" + std::to_string(s.value);
    }
  };
  add(context.identifiers);
  out += out.empty() ? "| " : " | ";
  add(context.labels);
  if (out.back() == ' ') out.pop_back();
  return out;
}

struct SymbolRow {
  Row row;
  std::string symbols;  // DefinedSymbols after the compilation
};

std::ostream& operator<<(std::ostream& out, const SymbolRow& r) { return out << r.row.source; }

class OrgAndDefinition : public ::testing::TestWithParam<SymbolRow> {};

TEST_P(OrgAndDefinition, GiveTheirMessagesCellsAndSymbols) {
  const SymbolRow& r = GetParam();
  CheckRow(r.row);
  Compiled c = Compile(r.row.source);
  EXPECT_EQ(DefinedSymbols(*c.context), r.symbols) << r.row.source;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Org, OrgAndDefinition, ::testing::Values(
    // In range: the address moves, a label standing at the old address with it.
    SymbolRow{{".ORG 9999\nM0", 9999, R{0x40}, M{}}, "|"},
    SymbolRow{{"X .EQU 250\n.ORG X\nM0", 250, R{0x40}, M{}}, "X=250 |"},
    SymbolRow{{"L: .ORG 300\nM0", 300, R{0x40}, M{}}, "| L=300"},
    // A number above 9999: the reader's E006 and the one of ".ORG", both with
    // the number; the address and the label stay.
    SymbolRow{{".ORG 20000\nM0", 0, R{0x40}, M{{6, 1, "20000"}, {6, 1, "20000"}}}, "|"},
    SymbolRow{{".ORG 10000\nM0", 0, R{0x40}, M{{6, 1, "10000"}, {6, 1, "10000"}}}, "|"},
    SymbolRow{{".ORG 100\nL: .ORG 20000\nM0", 100, R{0x40}, M{{6, 2, "20000"}, {6, 2, "20000"}}},
              "| L=100"},
    SymbolRow{{".ORG 3000000000\nM0", 0, R{0x40}, M{{6, 1, "-1294967296"}, {6, 1, "-1294967296"}}},
              "|"},
    // No value: whatever the reader said, then E006 "-1". A label is no operand
    // of ".ORG", defined or not.
    SymbolRow{{".ORG L1\nM0\nL1: M1", 0, R{0x40, 0x41}, M{{6, 1, ""}, {6, 1, "-1"}}}, "| L1=1"},
    SymbolRow{{"L1: M0\n.ORG L1\nM1", 0, R{0x40, 0x41}, M{{6, 2, ""}, {6, 2, "-1"}}}, "| L1=0"},
    SymbolRow{{".ORGX\nM0", 0, R{0x40}, M{{6, 1, ""}, {6, 1, "-1"}}}, "|"},
    SymbolRow{{".ORG\nM0", 0, R{0x40}, M{{6, 1, ""}, {6, 1, "-1"}}}, "|"},
    SymbolRow{{".ORG 1X\nM0", 1, R{0x40}, M{{9, 1, "X"}}}, "|"},
    SymbolRow{{".ORG _-\nM0", 0, R{0x40}, M{{4, 1, "_-"}, {4, 1, ""}, {6, 1, "-1"}}}, "|"},
    SymbolRow{{"BIG .EQU 28444\n.ORG BIG\nM0", 0, R{0x40}, M{{5, 2, "28444"}, {6, 2, "-1"}}},
              "BIG=28444 |"},
    // The reader took nothing: E006 "-1", and the text behind the keyword is
    // compiled as statements, as behind a command whose operand is not read.
    SymbolRow{{".ORG ,5\nM0", 0, R{0x0A, 0x05, 0x40}, M{{6, 1, "-1"}}}, "|"},
    SymbolRow{{".ORG +5\nM0", 0, R{0x10, 0x05, 0x40}, M{{6, 1, "-1"}}}, "|"},
    SymbolRow{{"L: .ORG -\nM0", 0, R{0x11, 0x40}, M{{6, 1, "-1"}}}, "| L=0"}));
// clang-format on

// clang-format off
INSTANTIATE_TEST_SUITE_P(Definition, OrgAndDefinition, ::testing::Values(
    // A number is read: statements go on right behind it.
    SymbolRow{{"X .EQU 5 M0", 0, R{0x40}, M{}}, "X=5 |"},
    SymbolRow{{"X .EQU 1FhM0", 0, R{0x40}, M{}}, "X=31 |"},
    SymbolRow{{"X .EQU 65535", 0, R{}, M{}}, "X=65535 |"},
    SymbolRow{{"X .EQU 70000 M0", 0, R{0x40}, M{{5, 1, "70000"}}}, "|"},
    SymbolRow{{"X .EQU 1E5 M0", 0, R{0x40}, M{{8, 1, "1E5"}}}, "X=1 |"},
    // B and D count as digits of the number syntax, so a lone one is a number (0).
    SymbolRow{{"X .EQU B", 0, R{}, M{}}, "X=0 |"},
    // No digit behind ".EQU": E005 "-1", nothing defined, the rest of the line
    // not compiled (the name being defined is not compiled as commands).
    SymbolRow{{"L1 .EQU L1\nM0", 0, R{0x40}, M{{5, 1, "-1"}}}, "|"},
    SymbolRow{{"X .EQU M1 M2\nM0", 0, R{0x40}, M{{5, 1, "-1"}}}, "|"},
    SymbolRow{{"X .EQU Y", 0, R{}, M{{5, 1, "-1"}}}, "|"},
    SymbolRow{{"X .EQU H M0", 0, R{}, M{{5, 1, "-1"}}}, "|"},
    SymbolRow{{"X .EQU ,5", 0, R{}, M{{5, 1, "-1"}}}, "|"},
    SymbolRow{{"X .EQU ; 5", 0, R{}, M{{5, 1, "-1"}}}, "|"},
    SymbolRow{{"X .EQU", 0, R{}, M{{5, 1, "-1"}}}, "|"},
    SymbolRow{{"X .EQU\nP M X", 0, R{0x4F, kFailedCell}, M{{5, 1, "-1"}, {6, 2, ""}, {7, 2, ""}}}, "|"},
    // A label before the definition is still defined.
    SymbolRow{{"L: X .EQU M1\nM0", 0, R{0x40}, M{{5, 1, "-1"}}}, "| L=0"},
    SymbolRow{{"L: X .EQU 7 M1", 0, R{0x41}, M{}}, "X=7 | L=0"}));
// clang-format on

TEST(OrgAndDefinition, LeaveTheOtherLinesOfASourceAsTheyCompile) {
  // The sample program with the lines above that write nothing put after each
  // of its lines: the same cells, and only their own messages.
  std::ifstream in(std::filesystem::path(ZQ_SOURCE_DIR) / "examples" / "demo.zql", std::ios::binary);
  const std::string demo{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  ASSERT_FALSE(demo.empty());
  const std::string_view inserted[] = {".ORG 20000", ".ORG NOWHERE", "SELF .EQU SELF", "NONE .EQU", "NOTHING .EQU H"};

  std::string mixed;
  int line = 0;
  M expected;
  for (std::size_t at = 0; at < demo.size();) {
    std::size_t feed = demo.find('\n', at);
    std::size_t end = feed == std::string::npos ? demo.size() : feed + 1;
    std::string_view source(demo.data() + at, end - at);
    at = end;
    mixed += source;
    ++line;
    if (source.find(".ENDP") != std::string_view::npos) break;
    for (std::string_view text : inserted) {
      mixed += text;
      mixed += "\r\n";
      ++line;
      if (text == ".ORG 20000") expected.insert(expected.end(), {{6, line, "20000"}, {6, line, "20000"}});
      else if (text == ".ORG NOWHERE") expected.insert(expected.end(), {{6, line, ""}, {6, line, "-1"}});
      else expected.push_back({5, line, "-1"});
    }
  }
  Compiled plain = Compile(demo);
  Compiled c = Compile(mixed);
  EXPECT_EQ(c.Cells(0, kCellCount), plain.Cells(0, kCellCount));
  EXPECT_EQ(c.Messages(), expected);
  EXPECT_EQ(DefinedSymbols(*c.context), DefinedSymbols(*plain.context));
}

}  // namespace
}  // namespace zq::test
