#include "compiler/PseudoOperators.h"

#include <array>
#include <cstdint>
#include <vector>

#include "compiler/PseudoOperatorHandlers.h"

namespace zq {
namespace {

// Every keyword in a trie of its letters, built once on first use. The
// keywords that agree with the text behind a "." all lie on the path of that
// text, so the deepest one met there is the longest that matches.
class KeywordTrie {
 public:
  KeywordTrie() {
    nodes_.emplace_back();
    for (auto group : {ControlKeywords(), DataKeywords(), TextKeywords(), MacroKeywords()}) {
      for (const PseudoKeyword& k : group) {
        std::size_t node = 0;
        for (char c : k.name) {
          std::int16_t next = nodes_[node].child[Slot(c)];
          if (next == 0) {
            next = static_cast<std::int16_t>(nodes_.size());
            nodes_[node].child[Slot(c)] = next;
            nodes_.emplace_back();
          }
          node = static_cast<std::size_t>(next);
        }
        nodes_[node].keyword = &k;
      }
    }
  }

  /// The longest keyword that `text` begins with, or none.
  const PseudoKeyword* Longest(std::string_view text) const {
    const PseudoKeyword* found = nullptr;
    std::size_t node = 0;
    for (char c : text) {
      if (c < 'A' || c > 'Z') break;
      std::int16_t next = nodes_[node].child[Slot(c)];
      if (next == 0) break;
      node = static_cast<std::size_t>(next);
      if (nodes_[node].keyword) found = nodes_[node].keyword;
    }
    return found;
  }

 private:
  static std::size_t Slot(char c) { return static_cast<std::size_t>(c - 'A'); }
  struct Node {
    std::array<std::int16_t, 26> child{};  // 0: none (the root is no one's child)
    const PseudoKeyword* keyword = nullptr;
  };
  std::vector<Node> nodes_;
};

}  // namespace

const PseudoKeyword* FindPseudoKeyword(std::string_view text) {
  static const KeywordTrie trie;
  return trie.Longest(text);
}

std::optional<std::size_t> CompilePseudoOperator(CompileContext& context, std::string_view line,
                                                 std::size_t position) {
  const PseudoKeyword* k = FindPseudoKeyword(line.substr(position + 1));
  if (!k) return std::nullopt;
  return k->handler(context, line, position + 1 + k->name.size(), k->argument);
}

}  // namespace zq
