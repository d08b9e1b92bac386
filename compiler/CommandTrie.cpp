/*
 * Builds a character tree from the key names of the 256 instruction codes and answers look-ups on
 * it. The constructor counts the forms passing through each node and records the code where a form
 * ends. Next then walks the tree, and Prefix reads those counts.
 */
#include "compiler/CommandTrie.h"

#include <algorithm>
#include <string_view>

namespace zq {

const CommandTrie& CommandTrie::Get() {
  static const CommandTrie trie;
  return trie;
}

CommandTrie::CommandTrie() {
  auto fresh = [this] {
    Node& n = nodes_.emplace_back();
    std::fill(std::begin(n.child), std::end(n.child), static_cast<std::int16_t>(kNone));
    return static_cast<int>(nodes_.size() - 1);
  };
  nodes_.reserve(1024);
  fresh();
  const InstructionTable& table = Instructions();
  for (int code = 0; code < 256; ++code) {
    std::string_view key(table[static_cast<std::size_t>(code)].keyName);
    int node = kRoot;
    ++nodes_[kRoot].count;
    bool printable = true;
    for (char c : key) {
      int slot = static_cast<unsigned char>(c) - kFirst;
      if (slot < 0 || slot >= kWidth) {
        printable = false;  // no source text can reach it
        break;
      }
      int next = nodes_[static_cast<std::size_t>(node)].child[slot];
      if (next == kNone) {
        // May move the node vector, so nodes are reached by index here and no reference is held
        // across the call.
        next = fresh();
        nodes_[static_cast<std::size_t>(node)].child[slot] = static_cast<std::int16_t>(next);
      }
      node = next;
      ++nodes_[static_cast<std::size_t>(node)].count;
    }
    if (!printable || key.empty()) continue;
    Node& end = nodes_[static_cast<std::size_t>(node)];
    ++end.exactCount;
    // A second form with the same text sets the code back to -1, so an ambiguous text matches no
    // command.
    end.exactCode = static_cast<std::int16_t>(end.exactCount == 1 ? code : -1);
  }
}

int CommandTrie::Next(int node, char c) const {
  // The unsigned cast keeps bytes from 0x80 up positive: 0x80 gives slot 96, just past the table.
  int slot = static_cast<unsigned char>(c) - kFirst;
  if (node < 0 || slot < 0 || slot >= kWidth) return kNone;
  return nodes_[static_cast<std::size_t>(node)].child[slot];
}

PrefixResult CommandTrie::Prefix(int node) const {
  if (node < 0) return {PrefixMatch::NoMatch, -1};
  const Node& n = nodes_[static_cast<std::size_t>(node)];
  // A lone form is found only once its last character is read; until then the answer is Undecided.
  if (n.count == 1 && n.exactCode >= 0) return {PrefixMatch::Found, n.exactCode};
  return {PrefixMatch::Undecided, -1};
}

}  // namespace zq
