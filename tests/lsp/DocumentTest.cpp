// A document kept in step with the editor's edits compiles as a fresh one of
// the same text would: the lines an edit touches are converted again, the
// others stay, and every later line moves with the edit.
#include "lsp/Document.h"

#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

namespace zq::lsp {
namespace {

std::vector<std::tuple<int, int, int>> MessagesOf(Document& d) {
  std::vector<std::tuple<int, int, int>> out;
  for (const Message& m : d.Compiled().messages) out.emplace_back(m.code, m.line, m.column);
  return out;
}

TEST(LspDocumentTest, EditedDocumentsCompileAsFreshOnesOfTheSameText) {
  struct Step {
    Range range;
    std::string text;
  };
  const std::vector<Step> steps = {
      {{{1, 2}, {1, 2}}, "QQ"},                // within a line
      {{{0, 0}, {0, 0}}, "; первая ★\n"},      // a new first line, with a character cp1251 lacks
      {{{2, 0}, {4, 1}}, "CX\n  ЖЖ\n  ZZ"},    // across lines, more lines than before
      {{{1, 3}, {3, 2}}, ""},                  // across lines, fewer
      {{{9, 0}, {9, 0}}, "\nEND: R/S ★\r\n"},  // past the end: an append
      {{{1, 0}, {1, 0}}, "CX\nCX\n"},          // more lines above a mark, which moves down
      {{{1, 0}, {3, 0}}, ""},                  // fewer lines above it: it moves up
      {{{0, 3}, {0, 4}}, "é"},                 // one character for one on a marked line
      {{{0, 0}, {99, 0}}, "\n"},               // everything
  };
  Document d("START: CX\n  GOTO START\n  F L0 XX\nQ\n; end\n");
  for (const Step& s : steps) {
    ASSERT_TRUE(d.Edit(s.range, s.text)) << s.text;
    Document fresh(d.Text());
    EXPECT_EQ(MessagesOf(d), MessagesOf(fresh)) << d.Text();
    EXPECT_EQ(d.Missing(), fresh.Missing()) << d.Text();
    EXPECT_EQ(d.Compiled().lineCells.size(), fresh.Compiled().lineCells.size()) << d.Text();
  }
}

TEST(LspDocumentTest, AnEditOutsideTheTextIsRefused) {
  Document d("CX\n");
  EXPECT_FALSE(d.Edit({{0, 2}, {0, 1}}, "x"));  // ends before it starts
  EXPECT_FALSE(d.Edit({{-1, 0}, {0, 0}}, "x"));
  EXPECT_EQ(d.Text(), "CX\n");
}

}  // namespace
}  // namespace zq::lsp
