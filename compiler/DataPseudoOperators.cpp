// .DB .DA .DAH .DAL .DD .DDH .DDL .DW .DWB .DBB: one result per list item.
#include "compiler/Emit.h"
#include "compiler/MessageTable.h"
#include "compiler/Operands.h"
#include "compiler/PseudoOperatorHandlers.h"
#include "core/NibbleNumber.h"

namespace zq {
namespace {

// How one data pseudo-operator writes an item: the range of its value, the
// cells of a known value, and the placeholders for a label not yet defined.
struct DataForm {
  OperandMode mode;
  std::int32_t high;  // values 0..high are written
  bool forward;       // a label not yet defined leaves placeholders
  Placeholder placeholder;
  int empties;  // empty placeholders after it
  void (*write)(CompileContext& context, std::int32_t v);
};

void WriteByte(CompileContext& c, std::int32_t v) { EmitCell(c, DataCell(v)); }
void WritePackedPair(CompileContext& c, std::int32_t v) {
  EmitCell(c, DataCell(PackDecimalByte(v / 100)));
  EmitCell(c, DataCell(PackDecimalByte(v % 100)));
}
void WritePackedHigh(CompileContext& c, std::int32_t v) { EmitCell(c, DataCell(PackDecimalByte(v / 100))); }
void WritePackedLow(CompileContext& c, std::int32_t v) { EmitCell(c, DataCell(PackDecimalByte(v % 100))); }
void WritePair(CompileContext& c, std::int32_t v) {
  EmitCell(c, DataCell(v / 100));
  EmitCell(c, DataCell(v % 100));
}
void WriteHigh(CompileContext& c, std::int32_t v) { EmitCell(c, DataCell(v / 100)); }
void WriteLow(CompileContext& c, std::int32_t v) { EmitCell(c, DataCell(v % 100)); }
void WriteWord(CompileContext& c, std::int32_t v) {
  EmitCell(c, DataCell(v / 256));
  EmitCell(c, DataCell(v % 256));
}
void WriteRelativeWord(CompileContext& c, std::int32_t v) {
  std::int32_t w = v - c.base;
  if (w < 0) {
    Report(c, kE008, Decimal(c.address));
    return;
  }
  WriteWord(c, w);
}
void WriteRelativeByte(CompileContext& c, std::int32_t v) {
  std::int32_t r = v - c.base;
  if (r < 0 || r > 255) {
    Report(c, kE008, Decimal(c.address));
    return;
  }
  EmitCell(c, DataCell(r));
}

enum DataKind { kDb, kDa, kDah, kDal, kDd, kDdh, kDdl, kDw, kDwb, kDbb };

constexpr DataForm kForms[] = {
    /// ::= .DB  byte {, byte}                  data bytes 0..255, defined symbols only
    {OperandMode::WithLabels, 255, false, Placeholder::Empty, 0, WriteByte},
    /// ::= .DA  address {, address}            packed pairs
    {OperandMode::WithLabels, 9999, true, Placeholder::LongReference, 1, WritePackedPair},
    /// ::= .DAH address {, address}            packed hundreds
    {OperandMode::WithLabels, 9999, true, Placeholder::HighAddress, 0, WritePackedHigh},
    /// ::= .DAL address {, address}            packed units
    {OperandMode::WithLabels, 9999, true, Placeholder::LowAddress, 0, WritePackedLow},
    /// ::= .DD  number {, number}              hundreds and units, plain
    {OperandMode::WithLabels, 9999, true, Placeholder::Pair, 0, WritePair},
    /// ::= .DDH number {, number}              hundreds, plain
    {OperandMode::WithLabels, 9999, true, Placeholder::HighPart, 0, WriteHigh},
    /// ::= .DDL number {, number}              units, plain
    {OperandMode::WithLabels, 9999, true, Placeholder::LowPart, 0, WriteLow},
    /// ::= .DW  word {, word}                  high byte, low byte
    {OperandMode::Wide, 65535, true, Placeholder::Word, 1, WriteWord},
    /// ::= .DWB word {, word}                  word minus the base
    {OperandMode::Wide, 65535, true, Placeholder::RelativeWord, 1, WriteRelativeWord},
    /// ::= .DBB address {, address}            byte minus the base
    {OperandMode::WithLabels, 9999, true, Placeholder::BaseRelative, 0, WriteRelativeByte},
};

std::size_t DataItem(CompileContext& context, std::string_view line, std::size_t position, int kind) {
  const DataForm& form = kForms[kind];
  if ((kind == kDw || kind == kDwb) && context.address >= kCellCount - 1) {
    // A word needs two free cells.
    Report(context, kind == kDw ? kE006 : kE008, Decimal(context.address));
    return position;
  }
  OperandRead r = ReadOperand(context, line, position, form.mode, form.forward);
  if (r.ok && r.value <= form.high) {
    form.write(context, r.value);
  } else if (r.forward) {
    EmitPlaceholder(context, form.placeholder, form.empties);
    if (kind == kDd) EmitPlaceholder(context, Placeholder::LowPart);
  } else {
    Report(context, kE008, Decimal(r.value));
  }
  return r.position;
}

// Every data pseudo-operator: a list that takes the rest of the line, one
// result per item, written as the form of its keyword says (grammar above).
std::size_t DataList(CompileContext& context, std::string_view line, std::size_t position, int kind) {
  return ReadList(line, position, [&](std::size_t p) { return DataItem(context, line, p, kind); });
}

constexpr PseudoKeyword kData[] = {
    {"DB", DataList, kDb},   {"DA", DataList, kDa},   {"DAH", DataList, kDah}, {"DAL", DataList, kDal},
    {"DD", DataList, kDd},   {"DDH", DataList, kDdh}, {"DDL", DataList, kDdl}, {"DW", DataList, kDw},
    {"DWB", DataList, kDwb}, {"DBB", DataList, kDbb},
};

}  // namespace

std::span<const PseudoKeyword> DataKeywords() { return kData; }

}  // namespace zq
