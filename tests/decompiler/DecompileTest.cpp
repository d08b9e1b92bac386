#include "decompiler/Decompile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/Cp1251.h"
#include "core/FunctionRegisterReference.h"
#include "tests/decompiler/BuiltRegisters.h"

namespace zq {
namespace {

constexpr int kFiller = 0x50;  // R/S: a one-cell command, one line each

// The origin has 64 bits because 100 times a large start page does not fit in 32: 2147483647 gives
// 214748364700. The title is copied as it is, so a caller must pass it with line breaks already
// turned into blanks.
std::string Header(std::string_view title, std::int64_t lo) {
  return std::string(".CHARSET 1251\r\n\r\n") + std::string("; Файл "_cp) + std::string(title) + "\r\n.ORG " +
         std::to_string(lo) + "\r\n";
}

// The program lines before it end their own line, so the leading line break leaves one empty line
// before .END.
const std::string kEnd = "\r\n.END \r\n";

// n lines of the filler command.
std::string R(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\tR/S\r\n";
  return s;
}

std::string Cp(std::string_view utf8) { return Utf8ToCp1251(utf8); }

// The name also becomes part of the GoogleTest test name, so it has to be unique and made of
// letters, digits and underscores.
struct Case {
  const char* name;
  int startPage;
  int pageCount;
  std::vector<std::pair<int, int>> cells;  // address, value; the rest is filler
  std::string body;                        // everything between the header and the end
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter, which
// would otherwise appear as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

// The fill has to come first, as the listed cells then overwrite it. Addresses count from the
// start of program memory, not from the start page: a case on page 7 places its cells from 700.
CellStore Program(const Case& c) {
  CellStore store;
  store.cells.fill(kFiller);
  store.startPage = c.startPage;
  store.pageCount = c.pageCount;
  for (auto [address, value] : c.cells) store.cells[static_cast<std::size_t>(address)] = value;
  return store;
}

std::vector<std::pair<int, int>> Run(int first, std::vector<int> values) {
  std::vector<std::pair<int, int>> cells;
  for (int v : values) cells.emplace_back(first++, v);
  return cells;
}

// Cells with mark 1, which are written as hex data, holding the bytes 10h, 11h and so on. Starting
// at 10h keeps them clear of the leading zero that a byte such as 05h or 0A0h gets. HexItems never
// writes that zero, so the two agree only up to 9Fh, that is for n up to 144.
std::vector<int> HexRun(int n) {
  std::vector<int> values;
  for (int i = 0; i < n; ++i) values.push_back(0x100 + 0x10 + i);
  return values;
}

// The hex items of the run made by HexRun, from index `from`, count `n`.
std::string HexItems(int from, int n) {
  std::string s;
  for (int i = from; i < from + n; ++i) {
    if (i > from) s += ", ";
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%Xh", 0x10 + i);
    s += buffer;
  }
  return s;
}

// A cell value is a byte plus 256 times its mark. Mark 0 is a command, 1 hex data and 2 text data;
// other marks give a data line that shows the full value, as 3A5h does. In each body the cells of
// the lines written out and the count given to R must add up to the pages loaded, so a two-cell
// GOTO on one page leaves 98 fillers.
std::vector<Case> Cases() {
  const std::string outOfRange = Cp("\t; ERROR - Переход за границы программы");
  // A page jump takes its page from the operand cell, not from the command: 51h in cell 99 with
  // 05h in cell 100 goes to 105. An operand cell beyond the loaded pages reads as FFh, which is
  // 165, so the jump in cell 99 of a one-page program goes to 100 + 165 = 265. With two such
  // operand cells a full jump goes to 16665. Both targets lie outside the program and get the
  // error comment instead of a label.
  std::vector<Case> cases = {
      {"EmptyProgram", 0, 0, {}, ""},
      {"OnePageOfCommands", 0, 1, {}, R(100)},
      {"StartPageSetsOrigin", 2, 1, {}, R(100)},
      {"HexRunOf23MakesLinesOf11_11_1", 0, 1, Run(0, HexRun(23)),
       "\t.DB " + HexItems(0, 11) + "\r\n\t.DB " + HexItems(11, 11) + "\r\n\t.DB " + HexItems(22, 1) + "\r\n" +
           R(77)},
      {"HexRunOf11ThenCommandHasNoEmptyLine", 0, 1, Run(0, HexRun(11)), "\t.DB " + HexItems(0, 11) + "\r\n" + R(89)},
      {"HexRunOf3EndsBeforeCommand", 0, 1, Run(0, HexRun(3)), "\t.DB " + HexItems(0, 3) + "\r\n" + R(97)},
      {"HexBytesWithLeadingZeroWhereNeeded", 0, 1, Run(0, {0x100, 0x105, 0x11F, 0x19F, 0x1A0, 0x1FF}),
       "\t.DB 0h, 05h, 1Fh, 9Fh, 0A0h, 0FFh\r\n" + R(94)},
      {"LabelInsideHexRunSplitsIt", 0, 1,
       [] {
         auto cells = Run(0, HexRun(6));
         // The target, address 3, lies in the middle of the run in cells 0 to 5. A label needs a
         // line of its own, so the run is written as two lines of three bytes.
         cells.emplace_back(6, 0x51);  // GOTO 3
         cells.emplace_back(7, 0x03);
         return cells;
       }(),
       "\t.DB " + HexItems(0, 3) + "\r\n\r\nA3:\t ; " + Cp("с адреса") + " 6\r\n\t.DB " + HexItems(3, 3) +
           "\r\n\tGOTO A3\r\n" + R(92)},
      {"TextData", 0, 1, Run(0, {0x241, 0x20D, 0x200, 0x2C0}),
       "\t.DB 41h \t; A\r\n\t.DB 0Dh \t; 0Dh \r\n\t.DB 0h \t; 00h \r\n\t.DB 0C0h \t; \xC0\r\n" + R(96)},
      {"UndefinedMark", 0, 1, Run(0, {0x3A5, 0x1000}), "\t.DB 0A5h \t; 3A5h ?\r\n\t.DB 0h \t; 1000h ?\r\n" + R(98)},
      {"UnassignedCodeIsItsDataLine", 0, 1, Run(0, {0x1F, 0xF0}), "\t.DB 1Fh\r\n\t.DB 0F0h\r\n" + R(98)},
      {"PageJumpTargetsItsPage", 7, 1, Run(700, {0x51, 0x23}),
       "\tGOTO A723\r\n" + R(21) + "\r\nA723:\t ; " + Cp("с адреса") + " 700\r\n" + R(77)},
      {"PageJumpInLastCellOfPageTargetsTheNextPage", 0, 2, Run(99, {0x51, 0x05}),
       R(99) + "\tGOTO A105\r\n" + R(4) + "\r\nA105:\t ; " + Cp("с адреса") + " 99\r\n" + R(95)},
      {"PageJumpCutOffByTheEndReadsFF", 0, 1, Run(99, {0x5E}), R(99) + "\tF X=0 A265" + outOfRange + "\r\n"},
      {"FullJumpInLastCellReadsFF", 0, 1, Run(99, {0xF1}), R(99) + "\tP GOTO A16665" + outOfRange + "\r\n"},
      {"FullJumpOutsideTheProgram", 1, 1, Run(100, {0xF3, 0x00, 0x50}), "\tP GSB A50" + outOfRange + "\r\n" + R(97)},
      {"JumpIntoOperandWritesCommandAsData", 0, 1, Run(0, {0xF1, 0x00, 0x05, 0x51, 0x02, 0x50}),
       "\t.DB 0F1h\t; " + Cp("Код команды") + " P GOTO A5\r\n\t0\r\n\r\nA2:\t ; " + Cp("с адреса") +
           " 3\r\n\t5\r\n\tGOTO A2\r\n\r\nA5:\t ; " + Cp("с адреса") + " 0\r\n" + R(95)},
      {"RegisterCommandWrittenAsDataKeepsItsNumber", 0, 1, Run(0, {0x51, 0x03, 0x4F, 0x12}),
       "\tGOTO A3\r\n\t.DB 4Fh\t; " + Cp("Код команды") + " P M 12\r\n\r\nA3:\t ; " + Cp("с адреса") +
           " 0\r\n\t*\r\n" + R(96)},
      {"LabelSourcesInAscendingOrder", 0, 1,
       [] {
         // Cell 40 is listed before cell 5 although its jump comes later, but the label still has
         // to name its sources as 5, 40. The order of this list has no influence, since Program
         // writes by address.
         std::vector<std::pair<int, int>> cells = {{40, 0x53}, {41, 0x12}, {5, 0x51}, {6, 0x12}};
         return cells;
       }(),
       R(5) + "\tGOTO A12\r\n" + R(5) + "\r\nA12:\t ; " + Cp("с адреса") + " 5, 40\r\n" + R(28) + "\tGSB A12\r\n" +
           R(58)},
      {"Registers", 0, 1, Run(0, {0x4F, 0x12, 0x6F, 0xA5, 0xF6, 0x12, 0x34, 0xDF, 0xFF}),
       "\tP M 12\r\n\tP RM 105\r\n\tPP RM 1234\r\n\tPK RM 165\r\n" + R(91)},
      {"FunctionRegisterComment", 0, 1,
       Run(0, {0xF4, 0x90, 0x00, 0xF6, 0x98, 0x04, 0xF4, 0x90, 0x17, 0xF4, 0xA0, 0x00}),
       "\tPP M 9000\t; " + Cp("Начальные координаты объекта (Графический экран)") + "\r\n\tPP RM 9804\t; " +
           Cp("Чтение значения температуры (Интерфейс 1-Wire (для устройства \"Тавьеро\"))") +
           "\r\n\tPP M 9017\r\n\tPP M 10000\r\n" + R(88)},
      {"ShortRegisterBeyond9000HasNoComment", 0, 1, Run(0, {0x4F, 0x90}), "\tP M 90\r\n" + R(98)},
      {"OperandByteScannedOnItsOwn", 0, 1, Run(0, {0x4F, 0x51, 0x07}),
       // 51h is the register operand of P M, yet it still refers to 7 as a jump.
       "\tP M 51\r\n\t7\r\n" + R(4) + "\r\nA7:\t ; " + Cp("с адреса") + " 1\r\n" + R(93)},
  };
  return cases;
}

class DecompileCase : public testing::TestWithParam<Case> {};

TEST_P(DecompileCase, WritesTheSource) {
  const Case& c = GetParam();
  const CellStore store = Program(c);
  // No clamping is needed here, as the start pages in Cases are not negative.
  const int lo = 100 * c.startPage;
  EXPECT_EQ(Decompile(store, "prog", Registers()), Header("prog", lo) + c.body + kEnd);
}

INSTANTIATE_TEST_SUITE_P(Shapes, DecompileCase, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(Decompile, LeavesTheCellsAsTheyWere) {
  CellStore store;
  // The values run from 0 to 899 and so include marks 0 to 3. The loop also fills the two cells
  // after kCellCount, so that a change there would be noticed.
  for (int i = 0; i < kCellCount + 2; ++i) store.cells[static_cast<std::size_t>(i)] = (i * 37) % 900;
  store.startPage = 3;
  store.pageCount = 5;
  const CellStore before = store;
  Decompile(store, "x", Registers());
  EXPECT_EQ(store.cells, before.cells);
  EXPECT_EQ(store.startPage, 3);
  EXPECT_EQ(store.pageCount, 5);
}

// Each CR and each LF in the title becomes one blank. Otherwise GOTO would stand on a line of its
// own and read as a command. The default store has no pages, so nothing comes between header and
// end.
TEST(Decompile, TitleStaysOnItsCommentLine) {
  CellStore store;
  EXPECT_EQ(Decompile(store, "a\r\nGOTO\n", Registers()), Header("a  GOTO ", 0) + kEnd);
}

// Any cell values at all, the compiler's placeholders and negative values too:
// the text keeps its frame and every line break is CR LF.
TEST(Decompile, ArbitraryCellsGiveWellFramedText) {
  // The fixed seed makes a failing round repeatable.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    auto store = std::make_unique<CellStore>();
    for (auto& cell : store->cells) {
      // About six cells in ten are commands, three are hex or text data (256 to 767), and one is
      // any 32-bit pattern, which may be negative.
      const int roll = std::uniform_int_distribution<int>(0, 9)(random);
      cell = roll < 6   ? std::uniform_int_distribution<int>(0, 255)(random)
             : roll < 9 ? std::uniform_int_distribution<int>(256, 767)(random)
                        : static_cast<std::int32_t>(random());
    }
    // Both ranges reach beyond the valid pages at either end, so negative starts, negative counts
    // and programs running past page 99 occur as well.
    store->startPage = std::uniform_int_distribution<int>(-3, 102)(random);
    store->pageCount = std::uniform_int_distribution<int>(-3, 102)(random);
    const std::string text = Decompile(*store, "f", Registers());
    // With position 0, rfind only tests whether the text begins with the header. The origin
    // follows the start page down to 0 but is not limited at the top.
    ASSERT_EQ(text.rfind(Header("f", 100 * std::max(store->startPage, 0)), 0), 0u);
    ASSERT_GE(text.size(), kEnd.size());
    EXPECT_EQ(text.substr(text.size() - kEnd.size()), kEnd);
    // Both directions are tested, so neither a lone LF nor a lone CR gets through.
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] == '\n') {
        ASSERT_TRUE(i > 0 && text[i - 1] == '\r') << "round " << round << " at " << i;
      }
      if (text[i] == '\r') {
        ASSERT_TRUE(i + 1 < text.size() && text[i + 1] == '\n') << "round " << round << " at " << i;
      }
    }
  }
}

struct RangeCase {
  int startPage;
  int pageCount;
  std::int64_t origin;  // the .ORG of the header: 100 × the start page, 0 when negative
  int lines;            // program lines between the header and the end
};

TEST(Decompile, ProgramRangeIsClampedToProgramMemory) {
  // Only pages 0 to 99 yield lines. Start page -1 with two pages covers pages -1 and 0 and leaves
  // 100 lines, while start page 99 with five pages keeps only page 99. The origin still follows a
  // start page that is too high, as 150 gives 15000. In the last row, start page plus page count
  // overflows a 32-bit int.
  const RangeCase cases[] = {
      {0, 0, 0, 0},       {2, 1, 200, 100},
      {-1, 2, 0, 100},    {99, 5, 9900, 100},
      {-5, 1, 0, 0},      {3, -2, 300, 0},
      {0, 100, 0, 10000}, {100, 1, 10000, 0},
      {150, 3, 15000, 0}, {2147483647, 2147483647, 214748364700, 0},
  };
  for (const RangeCase& c : cases) {
    CellStore store;
    store.cells.fill(kFiller);
    store.startPage = c.startPage;
    store.pageCount = c.pageCount;
    const std::string text = Decompile(store, "t", Registers());
    EXPECT_EQ(text, Header("t", c.origin) + R(c.lines) + kEnd)
        << "start page " << c.startPage << ", page count " << c.pageCount;
  }
}

}  // namespace
}  // namespace zq
