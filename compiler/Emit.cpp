/*
 * Writes compiled values into the cell store at the current address, widening the written span as
 * it goes; numbers are split into decimal digits that take the same path.
 */
#include "compiler/Emit.h"

#include "compiler/CellFill.h"
#include "compiler/MessageTable.h"

namespace zq {

void EmitCell(CompileContext& context, std::int32_t value) {
  if (context.address < 0 || context.address >= kCellCount || context.cells == nullptr) {
    Report(context, kE006, Decimal(context.address));
    // The address stays put, so a following write reports again.
    return;
  }
  auto& cells = context.cells->cells;
  const std::int32_t at = context.address;
  // The cells between those written before and this one are empty.
  if (at == context.usedTo && context.usedFrom < at) {
    ++context.usedTo;
  } else if (context.usedFrom == context.usedTo) {
    context.usedFrom = at;
    context.usedTo = at + 1;
  } else if (at < context.usedFrom) {
    // With usedFrom 15 and a write at 10, cells 11..14 are cleared of leftovers.
    FillCells(cells.data() + at + 1, static_cast<std::size_t>(context.usedFrom - at - 1), kEmptyCell);
    context.usedFrom = at;
  } else if (at >= context.usedTo) {
    FillCells(cells.data() + context.usedTo, static_cast<std::size_t>(at - context.usedTo), kEmptyCell);
    context.usedTo = at + 1;
  }
  cells[static_cast<std::size_t>(at)] = value;
  if (context.lineCellCount++ == 0) context.lineFirstCell = at;
  ++context.address;
}

void EmitDigits(CompileContext& context, std::int64_t value) {
  char digits[24];
  int count = 0;
  // A negative value becomes the single digit 0.
  std::uint64_t v = value < 0 ? 0 : static_cast<std::uint64_t>(value);
  do {
    // Lowest digit first: 305 is held as 5, 0, 3 and emitted backwards.
    digits[count++] = static_cast<char>(v % 10);
    v /= 10;
  } while (v != 0);
  while (count > 0) EmitCell(context, digits[--count]);
}

}  // namespace zq
