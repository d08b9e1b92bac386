#include "compiler/Emit.h"

#include "compiler/MessageTable.h"

namespace zq {

void EmitCell(CompileContext& context, std::int32_t value) {
  if (context.address < 0 || context.address >= kCellCount || context.cells == nullptr) {
    Report(context, kE006, Decimal(context.address));
    return;
  }
  context.cells->cells[static_cast<std::size_t>(context.address)] = value;
  ++context.address;
}

void EmitDigits(CompileContext& context, std::int64_t value) {
  char digits[24];
  int count = 0;
  std::uint64_t v = value < 0 ? 0 : static_cast<std::uint64_t>(value);
  do {
    digits[count++] = static_cast<char>(v % 10);
    v /= 10;
  } while (v != 0);
  while (count > 0) EmitCell(context, digits[--count]);
}

}  // namespace zq
