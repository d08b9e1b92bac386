// The words of a line as the compiler reads them, and the places a
// compilation with recordPlaces keeps: names, cells per line, message columns.
#include "compiler/SourceWords.h"

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "compiler/CompileContext.h"
#include "compiler/CompileDocument.h"
#include "compiler/LineScanner.h"
#include "compiler/MessageTable.h"
#include "core/Cp1251.h"
#include "core/Stores.h"
#include "tests/compiler/CompileFixture.h"

namespace zq {
namespace {

using K = WordKind;

// Each word as (text as it stands in the line, kind).
std::vector<std::pair<std::string, WordKind>> Words(std::string_view line) {
  std::vector<std::pair<std::string, WordKind>> out;
  for (const SourceWord& w : LineWords(line))
    out.emplace_back(std::string(line.substr(static_cast<std::size_t>(w.column), static_cast<std::size_t>(w.length))),
                     w.kind);
  return out;
}

TEST(SourceWordsTest, LinesAreCutIntoTheWordsTheCompilerReads) {
  struct Case {
    std::string line;
    std::vector<std::pair<std::string, WordKind>> words;
  };
  const std::vector<Case> cases = {
      // A label, a command with spaces inside its form, a page-address label operand.
      {"loop:  f l0   loop ; again",
       {{"loop", K::kLabel}, {"f l0", K::kCommand}, {"loop", K::kLabel}, {"; again", K::kComment}}},
      // Register operands are register numbers; a long-register command.
      {"\tP M 12", {{"P M", K::kCommand}, {"12", K::kRegister}}},
      {"PP M 9001", {{"PP M", K::kCommand}, {"9001", K::kRegister}}},
      // A definition.
      {"SUM  .EQU 20", {{"SUM", K::kIdentifier}, {".EQU", K::kPseudoOperator}, {"20", K::kNumber}}},
      // Commands run together without blanks, as the trie decides them.
      {"CX+", {{"CX", K::kCommand}, {"+", K::kCommand}}},
      // A keyword and a quoted text; blanks inside it fold as elsewhere, and a
      // ";" ends the code even there, as the scanner cuts the line.
      {".TEXT \"a  b\"", {{".TEXT", K::kPseudoOperator}, {"\"a  b\"", K::kString}}},
      {".TEXT \"a;b\"", {{".TEXT", K::kPseudoOperator}, {"\"a", K::kString}, {";b\"", K::kComment}}},
      {".ORG 100", {{".ORG", K::kPseudoOperator}, {"100", K::kNumber}}},
      // A macro keyword.
      {".LDX START", {{".LDX", K::kMacro}, {"START", K::kIdentifier}}},
      // What no command begins with is rejected, character by character as
      // the compiler reports it, and reading goes on.
      {"Q CX", {{"Q", K::kRejected}, {"CX", K::kCommand}}},
      // A bad label name.
      {"1A: CX", {{"1A", K::kRejected}, {"CX", K::kCommand}}},
      // A comment line, and an empty one.
      {"   ; only words", {{"; only words", K::kComment}}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Words(c.line), c.words) << c.line;
}

TEST(SourceWordsTest, CommandsCarryTheirCodeAndCyrillicColumnsAreBytes) {
  // The register digit belongs to the form; cp1251 gives one byte per
  // Cyrillic letter of the comment.
  const std::string line = std::string("K X!=0 5 ") + std::string("; проверка"_cp);
  const std::vector<SourceWord> words = LineWords(line);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].kind, K::kCommand);
  EXPECT_EQ(words[0].code, 0x75);
  EXPECT_EQ(words[0].length, 8);
  EXPECT_EQ(words[1].kind, K::kComment);
  EXPECT_EQ(words[1].column, 9);
  EXPECT_EQ(words[1].length, 10);
}

// The reference the folding's notes are held to: a plain walk over the line
// as the reader hands it out, the same as ScanLine's cut at the comment and
// FoldBlanks' folding, counting the folded characters instead of writing them.
int SourceColumn(std::string_view sourceLine, int foldedColumn) {
  // The same walk as ScanLine's cut at the comment and FoldBlanks' folding,
  // counting the folded characters instead of writing them.
  int out = 0;
  bool blank = false;
  std::size_t runStart = 0;
  std::size_t i = 0;
  for (; i < sourceLine.size(); ++i) {
    const char c = sourceLine[i];
    if (c == ';') break;  // ScanLine cuts at any ";"
    if (c == ' ' || c == '\t') {
      if (!blank) runStart = i;
      blank = true;
      continue;
    }
    if (blank && out > 0) {
      if (out == foldedColumn) return static_cast<int>(runStart);
      ++out;
    }
    blank = false;
    if (out == foldedColumn) return static_cast<int>(i);
    ++out;
  }
  if (blank && out > 0 && out == foldedColumn) return static_cast<int>(runStart);
  return static_cast<int>(blank ? runStart : i);
}

TEST(SourceWordsTest, SourceColumnUndoesTheFolding) {
  const std::string source = "  AB\t\t CD  ;x";
  // Folded: "AB CD " ; A=2, B=3, the folded blank is the run at 4, C=7.
  EXPECT_EQ(SourceColumn(source, 0), 2);
  EXPECT_EQ(SourceColumn(source, 2), 4);
  EXPECT_EQ(SourceColumn(source, 3), 7);
  EXPECT_EQ(SourceColumn(source, 5), 9);
  // And the folding's own notes, which the compiler uses, say the same.
  auto context = std::make_unique<CompileContext>();
  context->recordPlaces = true;
  std::string folded = source;
  ScanLine(folded);
  FoldBlanks(*context, folded);
  EXPECT_EQ(FoldedSourceColumn(*context, 0), 2);
  EXPECT_EQ(FoldedSourceColumn(*context, 2), 4);
  EXPECT_EQ(FoldedSourceColumn(*context, 3), 7);
  EXPECT_EQ(FoldedSourceColumn(*context, 5), 9);
}

TEST(SourceWordsTest, TheFoldingNotesTheSourceColumnOfEveryFoldedColumn) {
  // What the folding notes for the editors must agree with the plain walk
  // over the line, at every column and past the end.
  const std::vector<std::string> lines = {
      "",
      "   ",
      "A",
      "\tP M 12",
      "  AB\t\t CD  ;x",
      "X:  .TEXT \"a   b\"  ; c",
      "A B  C   D    ",
      " \t ;only a comment",
      std::string(100, ' ') + "GOTO" + std::string(60, '\t') + "X  " + std::string(80, 'Y') + " ",
  };
  for (const std::string& source : lines) {
    auto context = std::make_unique<CompileContext>();
    context->recordPlaces = true;
    std::string folded = source;
    ScanLine(folded);
    FoldBlanks(*context, folded);
    for (int column = 0; column <= static_cast<int>(folded.size()) + 2; ++column)
      EXPECT_EQ(FoldedSourceColumn(*context, column), SourceColumn(source, column))
          << "column " << column << " of \"" << source << "\"";
  }
}

struct Placed {
  std::unique_ptr<CompileContext> context = std::make_unique<CompileContext>();
  std::unique_ptr<CellStore> cells = std::make_unique<CellStore>();
};

Placed CompileWithPlaces(std::string_view source) {
  Placed p;
  p.context->recordPlaces = true;
  CompileDocument(*p.context, source, *p.cells);
  return p;
}

TEST(SourceWordsTest, ACompilationKeepsEveryDefinitionAndUseOfANameAtItsSourceColumn) {
  const std::string source = test::Lines({
      "R    .EQU 5",          // 1
      "  GOTO  FWD",          // 2: a forward use of a label
      "fwd:  P M r",          // 3: the label's definition, an identifier use
      "    F L0 fwd ; back",  // 4
  });
  Placed p = CompileWithPlaces(source);
  EXPECT_TRUE(p.context->messages.empty());
  std::vector<std::tuple<std::string, int, int, int, bool, bool>> places;
  for (const NamePlace& n : p.context->namePlaces)
    places.emplace_back(n.name, n.line, n.column, n.length, n.label, n.definition);
  const std::vector<std::tuple<std::string, int, int, int, bool, bool>> expected = {
      {"R", 1, 0, 1, false, true},   {"FWD", 2, 8, 3, true, false}, {"FWD", 3, 0, 3, true, true},
      {"R", 3, 10, 1, false, false}, {"FWD", 4, 9, 3, true, false},
  };
  EXPECT_EQ(places, expected);
}

TEST(SourceWordsTest, EveryLineKnowsTheCellsItCompiledTo) {
  const std::string source = test::Lines({"; head", ".ORG 200", "CX", "", "P M 12  +", "GOTO 200"});
  Placed p = CompileWithPlaces(source);
  ASSERT_TRUE(p.context->messages.empty());
  const auto& lines = p.context->lineCells;
  ASSERT_EQ(lines.size(), 6u);
  const std::vector<std::pair<int, int>> expected = {{-1, 0}, {-1, 0}, {200, 1}, {-1, 0}, {201, 3}, {204, 2}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i].first, expected[i].first) << "line " << i + 1;
    EXPECT_EQ(lines[i].count, expected[i].second) << "line " << i + 1;
  }
}

TEST(SourceWordsTest, MessagesNameTheColumnOfTheWordTheyAreAbout) {
  struct Case {
    std::string line;
    int code;
    int column;
  };
  const std::vector<Case> cases = {
      {"   CX   QQ", kE009, 8},                   // an unknown command
      {"  GOTO    12345", kE006, 10},             // an operand out of range
      {"\tP M\tZZ", kE006, 5},                    // an identifier that is not defined
      {"1A:  CX", kE013, 0},                      // a bad label
      {"  CX " + std::string("Ж"_cp), kE002, 5},  // a character of code 128 or more outside quotes
      {"\t.TEXT  \"a  b\"   QQ", kE009, 17},      // behind blanks folded within quotes
      {"  GOTO  \t ", kE010, 2},                  // a missing operand: the command, blanks behind
      {"x:   GOTO", kE010, 5},                    // the same behind a label
      {"  .DB 1,  \t", kE006, 8},                 // no value at the end: the trailing blanks' start
      {"  .DB 1  , ", kE006, 10},                 // the same past a folded run inside the line
  };
  for (const Case& c : cases) {
    Placed p = CompileWithPlaces(c.line + "\r\n");
    ASSERT_FALSE(p.context->messages.empty()) << c.line;
    EXPECT_EQ(p.context->messages[0].code, c.code) << c.line;
    EXPECT_EQ(p.context->messages[0].column, c.column) << c.line;
  }
}

TEST(SourceWordsTest, APlainCompilationKeepsNoPlaces) {
  test::Compiled c = test::Compile("x: GOTO x\r\nQQ\r\n");
  EXPECT_TRUE(c.context->namePlaces.empty());
  EXPECT_TRUE(c.context->lineCells.empty());
  ASSERT_FALSE(c.context->messages.empty());
  EXPECT_EQ(c.context->messages[0].column, -1);
}

TEST(SourceWordsTest, ALineEndsTheSourceExactlyWhenTheCompilerReadsNoLineAfterIt) {
  const std::vector<std::pair<std::string, bool>> cases = {
      {".ENDP", true},
      {"  .endp   ; the rest is notes", true},
      {"  CX  .ENDP", true},
      {"; .ENDP in a comment", false},
      {"  CX ; .ENDP after the comment's start", false},
      {"  .TEXT \".ENDP\"", false},  // inside quotes
      {"  .END", false},
      {"  CX", false},
  };
  for (const auto& [line, ends] : cases) {
    EXPECT_EQ(LineEndsSource(line), ends) << line;
    // The compiler agrees: an unknown command on the next line is reported only when it is read.
    const test::Compiled c = test::Compile(line + "\r\n  QQ\r\n");
    bool unknown = false;
    for (const Message& m : c.context->messages) unknown = unknown || m.code == kE009;
    EXPECT_EQ(unknown, !ends) << line;
  }
}

TEST(SourceWordsTest, KeywordNamesListEveryKeywordWithMacrosMarked) {
  bool org = false, ldx = false;
  for (const KeywordName& k : PseudoKeywordNames()) {
    if (k.name == "ORG") org = !k.macro;
    if (k.name == "LDX") ldx = k.macro;
  }
  EXPECT_TRUE(org);
  EXPECT_TRUE(ldx);
}

}  // namespace
}  // namespace zq
