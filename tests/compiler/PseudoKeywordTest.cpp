// The keyword look-up answers as trying every keyword, longest first, would.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "compiler/PseudoOperatorHandlers.h"

namespace zq {
namespace {

// Checks the keyword look-up against a plain scan of the joined keyword groups. The scan gives the
// expected longest match for a set of texts built from the keywords themselves, and a last loop
// looks up every full name to compare its handler and argument. Names are stored without the
// leading dot, so the texts have none either.
std::vector<PseudoKeyword> AllKeywords() {
  std::vector<PseudoKeyword> all;
  for (auto group : {ControlKeywords(), DataKeywords(), TextKeywords(), MacroKeywords()})
    all.insert(all.end(), group.begin(), group.end());
  return all;
}

// The longest keyword `text` begins with, by trying each one.
std::string_view LongestByScan(const std::vector<PseudoKeyword>& all, std::string_view text) {
  // Stays empty when nothing matches, which the test equates with a null look-up result.
  std::string_view best;
  for (const PseudoKeyword& k : all)
    if (text.starts_with(k.name) && k.name.size() > best.size()) best = k.name;
  return best;
}

TEST(PseudoKeyword, TheLongestKeywordTheTextBeginsWith) {
  const std::vector<PseudoKeyword> all = AllKeywords();
  // A keyword added to a group must be counted here, and the list in ExamplesTest.cpp has the same
  // 48.
  ASSERT_EQ(all.size(), 48u);
  std::set<std::string> texts = {"",     "X",     "D",       "db",    "DBB",    "DB",    "ENDP", "ENDX",
                                 "ORGX", "NUMHX", "PRFORMS", "PRFOR", "CHARSE", "EQU 5", "JMP",  "J"};
  for (const PseudoKeyword& k : all) {
    std::string name(k.name);
    // Prefixes cover cut-off keywords and shorter keywords inside longer ones: NUMH also yields
    // NUM, which must find itself.
    for (std::size_t n = 1; n <= name.size(); ++n) texts.insert(name.substr(0, n));
    // A tail may complete a longer keyword: NUM with H must give NUMH, while NUM with X must still
    // give NUM.
    for (const char* tail : {"X", "0", " ", ",", "H", "\"", "."}) texts.insert(name + tail);
  }
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    const PseudoKeyword* found = FindPseudoKeyword(t);
    std::string_view expected = LongestByScan(all, t);
    EXPECT_EQ(found ? found->name : std::string_view{}, expected);
  }
  // The handler and its argument come with the name.
  for (const PseudoKeyword& k : all) {
    // A full name is its own longest match, so the entry found must agree with k in every field.
    const PseudoKeyword* found = FindPseudoKeyword(k.name);
    ASSERT_NE(found, nullptr) << k.name;
    EXPECT_EQ(found->handler, k.handler) << k.name;
    EXPECT_EQ(found->argument, k.argument) << k.name;
  }
}

}  // namespace
}  // namespace zq
