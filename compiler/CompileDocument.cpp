#include "compiler/CompileDocument.h"

#include "compiler/LineScanner.h"
#include "compiler/Placeholder.h"
#include "compiler/SecondPass.h"
#include "compiler/Statements.h"
#include "compiler/Symbols.h"

namespace zq {
namespace {

void Reset(CompileContext& context, CellStore& cells) {
  context.cells = &cells;
  context.placeholderBase = kPlaceholderBase;
  context.messages.clear();
  context.messagesOverflowed = false;
  ClearSymbols(context);
  context.baseList.clear();
  // The cells are left as they are: the first pass marks what it writes, and
  // the second sets every cell it did not write.
  context.usedFrom = context.usedTo = 0;
  context.address = 0;
  context.lineNumber = 0;
  context.value = -1;
  context.labelName.clear();
  context.identName.clear();
  context.textBuffer.clear();
  context.lineText.clear();
  context.hexAddressing = false;
  context.warnings = false;
  context.base = 0;
  context.succeeded = false;
}

}  // namespace

void CompileDocument(CompileContext& context, std::string_view text, CellStore& cells) {
  Reset(context, cells);
  SourceLineReader reader(text);
  for (;;) {
    // A comment line only counts: compiled, it would leave an empty line.
    if (reader.SkipCommentLine()) {
      ++context.lineNumber;
      context.lineText.clear();
      continue;
    }
    if (!reader.Next(context.lineText)) break;
    ++context.lineNumber;
    if (CompileLine(context)) break;
  }
  ResolveReferences(context);
  // The wrap cells repeat cells 0 and 1, as after loading a program.
  cells.cells[kCellCount] = cells.cells[0];
  cells.cells[kCellCount + 1] = cells.cells[1];
  context.succeeded = context.messages.empty() && !context.messagesOverflowed;
}

}  // namespace zq
