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
  context.namePlaces.clear();
  context.lineCells.clear();
  context.wordColumn = -1;
  context.foldedLength = -1;
}

// Turns the folded columns of what the line just compiled recorded into
// columns of the line as it stands, and keeps its cells.
void PlaceLine(CompileContext& context, std::size_t firstPlace, std::size_t firstMessage) {
  for (std::size_t i = firstPlace; i < context.namePlaces.size(); ++i) {
    NamePlace& place = context.namePlaces[i];
    place.column = FoldedSourceColumn(context, place.column);
  }
  for (std::size_t i = firstMessage; i < context.messages.size(); ++i) {
    Message& m = context.messages[i];
    if (m.column >= 0) m.column = FoldedSourceColumn(context, m.column);
  }
  // Comment lines passed over since the last compiled line have no cells.
  const auto before = static_cast<std::size_t>(context.lineNumber - 1);
  if (context.lineCells.size() < before) context.lineCells.resize(before);
  context.lineCells.push_back({context.lineFirstCell, context.lineCellCount});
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
    if (!context.recordPlaces) {
      if (CompileLine(context)) break;
      continue;
    }
    const std::size_t firstPlace = context.namePlaces.size();
    const std::size_t firstMessage = context.messages.size();
    context.lineFirstCell = -1;
    context.lineCellCount = 0;
    context.wordColumn = -1;
    context.foldedLength = -1;
    const bool end = CompileLine(context);
    PlaceLine(context, firstPlace, firstMessage);
    if (end) break;
  }
  if (context.recordPlaces) context.lineCells.resize(static_cast<std::size_t>(context.lineNumber));
  // The second pass's messages name a line but no word of it.
  context.wordColumn = -1;
  ResolveReferences(context);
  // The wrap cells repeat cells 0 and 1, as after loading a program.
  cells.cells[kCellCount] = cells.cells[0];
  cells.cells[kCellCount + 1] = cells.cells[1];
  context.succeeded = context.messages.empty() && !context.messagesOverflowed;
}

}  // namespace zq
