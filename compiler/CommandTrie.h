// The compact forms of the instruction table as a trie, so that the command
// matcher takes one step per character. Each node answers the table's two
// look-ups for the text that leads to it: exact (the one command whose form
// equals it) and prefix (how many forms begin with it).
#pragma once

#include <cstdint>
#include <vector>

#include "core/InstructionTable.h"

namespace zq {

class CommandTrie {
 public:
  static constexpr int kRoot = 0;
  static constexpr int kNone = -1;

  /// The trie of Instructions(), built once on first use.
  static const CommandTrie& Get();

  /// The node of the text of `node` followed by `c`, or kNone when no form begins so.
  int Next(int node, char c) const;
  /// LookupExact of the node's text: the code, or -1 (none, or several as "?").
  int Exact(int node) const { return nodes_[static_cast<std::size_t>(node)].exactCode; }
  /// LookupPrefix of the node's text (a node exists only where some form begins so).
  PrefixResult Prefix(int node) const;

 private:
  static constexpr int kFirst = 0x20;  // the forms are printable ASCII
  static constexpr int kWidth = 0x60;
  struct Node {
    std::int16_t child[kWidth];
    std::int16_t exactCode = -1;
    std::int16_t exactCount = 0;
    std::int16_t count = 0;  // forms that begin with the node's text
  };
  CommandTrie();
  std::vector<Node> nodes_;
};

}  // namespace zq
