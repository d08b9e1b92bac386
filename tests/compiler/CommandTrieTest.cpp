// The trie answers exactly as the instruction table's own look-ups.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>

#include "compiler/CommandTrie.h"
#include "core/InstructionTable.h"

namespace zq {
namespace {

// Walks the trie along `text`; kNone once no form begins so.
int Walk(const CommandTrie& trie, std::string_view text) {
  int node = CommandTrie::kRoot;
  // A negative node stays as it is, so Next is not asked to continue from a form that has already
  // failed.
  for (char c : text) node = node < 0 ? node : trie.Next(node, c);
  return node;
}

TEST(CommandTrie, AgreesWithTheTableLookUps) {
  std::set<std::string> texts = {"?", "+", "KMA", "KMAX", "KD->M", "KD->MS", "Z", "K", "PK", "."};
  for (const Instruction& i : Instructions()) {
    std::string_view key(i.keyName);
    // Every beginning of every key name is tried, and below it the name with one character too
    // many, since mistakes are likeliest where a form ends.
    for (std::size_t n = 1; n <= key.size(); ++n) texts.insert(std::string(key.substr(0, n)));
    texts.insert(std::string(key) + "X");
  }
  // The fixed seed gives the same random texts on each run, so a failure can be repeated.
  std::mt19937 random(7);
  const std::string alphabet = "KFPMRGX!=<>-+/0123456789ABCDE?. ";
  for (int i = 0; i < 2000; ++i) {
    std::string t;
    for (int k = 1 + static_cast<int>(random() % 6); k > 0; --k) t += alphabet[random() % alphabet.size()];
    texts.insert(t);
  }
  const CommandTrie& trie = CommandTrie::Get();
  for (const std::string& t : texts) {
    SCOPED_TRACE(t);
    int node = Walk(trie, t);
    PrefixResult expected = LookupPrefix(t);
    PrefixResult actual = trie.Prefix(node);
    EXPECT_EQ(actual.match, expected.match);
    // The code is compared only for a found match; for other results the test asks nothing of it.
    if (expected.match == PrefixMatch::Found) {
      EXPECT_EQ(actual.code, expected.code);
    }
    // Exact is not called with a negative node; the table's look-up must answer -1 there.
    EXPECT_EQ(node < 0 ? -1 : trie.Exact(node), LookupExact(t));
  }
}

}  // namespace
}  // namespace zq
