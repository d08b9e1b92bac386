// The exact decompilation: source text that compiles back into the very program.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/Stores.h"

namespace zq {

class FunctionRegisterReference;

struct ExactSource {
  std::string text;  // cp1251, every line ended by CR LF
  /// The cells, ascending, whose byte comes back but not their mark, because no
  /// statement of the language writes that byte with that mark there: undefined
  /// marks, text bytes that .TEXT cannot write, command bytes that no command or
  /// operand writes, and commands cut off by the end of the program.
  std::vector<int> unmarkedCells;
  /// An empty program always compiles onto page 99: another start page of it
  /// does not come back.
  bool startPageLost = false;
};

/// The program in the pages of `cells`, as Decompile writes it wherever that
/// form compiles back into the same cells, and otherwise in a form that does:
/// targets outside the program as numbers, ".OPT 1" where an operand reaches
/// into the next page, text cells as .TEXT, and a command whose operand bytes
/// are not its own (a label on them, data in them, or bytes no operand writes)
/// written whole and followed by an .ORG back to its operand bytes, which come
/// next as items of their own. Compiling the text gives the start page, the
/// page count and every cell's byte and mark, except as `unmarkedCells` and
/// `startPageLost` say; the text names those cells in a comment.
ExactSource DecompileExact(const CellStore& cells, std::string_view title,
                           const FunctionRegisterReference& registers);

}  // namespace zq
