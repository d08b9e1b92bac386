// The message, identifier and label tables: limits, first-match look-ups,
// used marks and labels that move with the address.
#include <gtest/gtest.h>

#include "compiler/MessageTable.h"
#include "compiler/Symbols.h"
#include "tests/compiler/CompileFixture.h"

namespace zq::test {
namespace {

// Puts the prefix and the copy's index, from 0, in place of the first '#' of each copy, so "#:"
// gives N0:, N1: and so on. Copy i stands on source line i + 1, which the expected line numbers
// rely on. A pattern without '#' is repeated unchanged.
std::string Repeat(std::string_view pattern, int times, std::string_view prefix = "N") {
  std::string out;
  for (int i = 0; i < times; ++i) {
    std::string line(pattern);
    auto at = line.find('#');
    if (at != std::string::npos) line.replace(at, 1, std::string(prefix) + std::to_string(i));
    out += line;
    out += "\n";
  }
  return out;
}

TEST(Symbols, LabelTableHoldsLabelsAndReferencesUpToItsLimit) {
  // 29998 definitions and one forward reference fill the table.
  Compiled c = Compile(Repeat("#:", 29998) + "GOTO LATE\nLAST: M0\nGOTO LATER\n");
  ASSERT_EQ(c.context->labels.size(), 29999u);
  EXPECT_EQ(c.Messages(),
            (std::vector<Expected>{{12, 30000, ""}, {12, 30001, ""}, {11, 29999, "LATE"}, {11, 0, ""}}));
}

TEST(Symbols, IdentifierTableLimit) {
  Compiled c = Compile(Repeat("# .EQU 1", 30000));
  EXPECT_EQ(c.context->identifiers.size(), 29999u);
  EXPECT_EQ(c.Messages(), (std::vector<Expected>{{3, 30000, ""}}));
}

TEST(Symbols, MessageTableKeeps1020AndOneOverflowEntry) {
  Compiled c = Compile(Repeat("Z", 1500));
  EXPECT_EQ(c.context->messages.size(), 1020u);
  EXPECT_TRUE(c.context->messagesOverflowed);
  EXPECT_EQ(c.context->messages.back().line, 1020);
  EXPECT_FALSE(c.context->succeeded);
}

TEST(Symbols, LongMessageArgumentIsShownEmpty) {
  CompileContext context;
  AddMessage(context, kE009, 1, std::string(37, 'A'));
  // One character past the limit of 37 empties the text; it is not cut to fit.
  AddMessage(context, kE009, 2, std::string(38, 'A'));
  EXPECT_EQ(context.messages[0].text, std::string(37, 'A'));
  EXPECT_EQ(context.messages[1].text, "");
}

TEST(Symbols, FirstDefinitionStaysAndUsesAreMarked) {
  Compiled c = Compile("L: M0\nL: M1\nX .EQU 5\nY .EQU 6\nGOTO L\nP M X\n");
  ASSERT_EQ(c.context->labels.size(), 1u);
  // The second L would be at address 1; the value 0 shows that it neither replaced the first nor
  // added an entry.
  EXPECT_EQ(c.context->labels[0].value, 0);
  EXPECT_EQ(c.context->labels[0].flags, kSymbolDefined | kSymbolUsed);
  EXPECT_EQ(c.context->identifiers[0].flags, kSymbolDefined | kSymbolUsed);
  EXPECT_EQ(c.context->identifiers[1].flags, kSymbolDefined);
  // GOTO L is encoded with address 0 and P M X with 5, the value of X.
  EXPECT_EQ(c.Cells(2, 4), (std::vector<std::int32_t>{0x51, 0x00, 0x4F, 0x05}));
}

TEST(Symbols, LastLabelMovesWithOrgAndPage) {
  struct Case {
    std::string source;
    std::vector<std::int32_t> values;
  } cases[] = {
      {"L: .ORG 300", {300}},
      {".ORG 150\nL: .PAGE", {200}},
      {"L: M0\n.ORG 300", {0}},                  // no longer at the address
      {"L: GOTO F\n.ORG 300\nF: M0", {0, 300}},  // the last entry is a reference
      {"L: .ORG 10000", {0}},                    // out of range: nothing moves
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    Compiled result = Compile(c.source);
    std::vector<std::int32_t> values;
    // References are entries of their own, so they are left out before the addresses are compared.
    for (const Symbol& s : result.context->labels)
      if (s.flags & kSymbolDefined) values.push_back(s.value);
    EXPECT_EQ(values, c.values);
  }
}

TEST(Symbols, ByteOperandsLeaveNoForwardReference) {
  Compiled c = Compile(".DB L\n.TYPE L\n.DBB L\nL: M0\n");
  ASSERT_EQ(c.context->labels.size(), 2u);  // the .DBB reference and the definition
  EXPECT_EQ(c.context->labels[0].flags, kForwardReference);
  EXPECT_EQ(c.context->labels[0].value, 1);
  EXPECT_EQ(c.Messages(), (std::vector<Expected>{{8, 1, "-1"}, {8, 2, "-1"}}));
}

TEST(Symbols, LabelAfterTheLastCellCannotBeUsed) {
  Compiled c = Compile(".ORG 9999\nM0\nL:\nPGOTO L\n");
  EXPECT_EQ(c.Messages(),
            (std::vector<Expected>{{6, 4, "10000"}, {14, 4, "10000"}, {6, 4, "10000"}, {6, 4, "10000"}}));
}

}  // namespace
}  // namespace zq::test
