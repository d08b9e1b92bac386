// The handlers behind the pseudo-operator keywords, grouped by file: control
// and data (DataPseudoOperators.cpp, ControlPseudoOperators.cpp), text and
// numbers (TextPseudoOperators.cpp), graphic-interface macros (Macros.cpp).
// Each takes the position right behind its keyword and returns where the next
// statement starts.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "compiler/CompileContext.h"

namespace zq {

using PseudoHandler = std::size_t (*)(CompileContext& context, std::string_view line, std::size_t position,
                                      int argument);

struct PseudoKeyword {
  std::string_view name;  // without the "."
  PseudoHandler handler;
  int argument;  // which form, for handlers shared by several keywords
};

std::span<const PseudoKeyword> ControlKeywords();
std::span<const PseudoKeyword> DataKeywords();
std::span<const PseudoKeyword> TextKeywords();
std::span<const PseudoKeyword> MacroKeywords();

/// The longest keyword of the four groups that `text` (what follows the ".")
/// begins with, whatever follows it there; nothing when none does.
const PseudoKeyword* FindPseudoKeyword(std::string_view text);

/// Sets the base to the current address, as ".BASE" and ".FORM" do.
void SetBase(CompileContext& context);

/// Reads a comma-separated list that takes the rest of the line; `item` reads
/// one item at a position and returns where its reader stopped.
template <typename Item>
std::size_t ReadList(std::string_view line, std::size_t position, Item item) {
  for (;;) {
    std::size_t stop = item(position);
    std::size_t comma = line.find(',', stop < position ? position : stop);
    if (comma == std::string_view::npos) return line.size();
    position = comma + 1;
  }
}

}  // namespace zq
