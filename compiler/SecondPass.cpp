/*
 * Walks the cells between usedFrom and usedTo in ascending order and replaces each waiting
 * placeholder with bytes or digit commands computed from its label's value. ResolveReferences
 * finds the reference recorded for the cell, looks its name up among the defined labels, then
 * points context.address and context.lineNumber at it, and Fill emits from there. It runs after
 * all labels are defined and needs baseList sorted by address. The same walk finds the first and
 * last used cells, from which the start page and page count follow.
 */
#include "compiler/SecondPass.h"

#include <algorithm>

#include "compiler/CellFill.h"
#include "compiler/Emit.h"
#include "compiler/MessageTable.h"
#include "compiler/Symbols.h"
#include "core/NibbleNumber.h"

namespace zq {
namespace {

// The largest base address not above v, or -1.
std::int32_t BaseBelow(const CompileContext& context, std::int32_t v) {
  // Binary search, so baseList must ascend by address. With bases 100 and 300, v = 299 gives 100,
  // v = 300 gives 300 and v = 50 gives -1.
  const auto& list = context.baseList;
  auto after = std::upper_bound(list.begin(), list.end(), v,
                                [](std::int32_t x, const BaseEntry& e) { return x < e.address; });
  return after == list.begin() ? -1 : std::prev(after)->address;
}

// Keeps leading zeros, since the placeholder already holds four cells and later addresses count on
// them: 42 becomes 0, 0, 4, 2.
void EmitFourDigits(CompileContext& context, std::int32_t v) {
  EmitCell(context, v / 1000 % 10);
  EmitCell(context, v / 100 % 10);
  EmitCell(context, v / 10 % 10);
  EmitCell(context, v % 10);
}

void WarnLeadingZero(CompileContext& context, bool zero, const std::string& name) {
  if (context.warnings && zero) Report(context, kW004, name);
}

// Writes the fill of placeholder `kind` at the current address for label value v.
void Fill(CompileContext& context, Placeholder kind, std::int32_t v, const std::string& name) {
  switch (kind) {
    case Placeholder::PageReference: {
      // The page is that of the cell being filled. In cell 1234 (page 12) a label at 1250 packs
      // 50. With hexAddressing a label on the next page is reachable up to offset 165: 1310 packs
      // 110, while 1366 gives offset 166 and E006.
      int page = context.address / 100;
      int offset = v - 100 * page;
      if (v / 100 == page) EmitCell(context, PackNibbleNumber(v % 100));
      else if (v / 100 == page + 1 && context.hexAddressing && offset <= 165)
        EmitCell(context, PackNibbleNumber(offset));
      else {
        Report(context, kE006);
        EmitPlaceholder(context, Placeholder::FailedOperand);
      }
      break;
    }
    case Placeholder::LongReference:
      // One packed decimal byte for each half: 1234 becomes 12 and 34.
      EmitCell(context, PackDecimalByte(v / 100));
      EmitCell(context, PackDecimalByte(v % 100));
      break;
    case Placeholder::Number:
      WarnLeadingZero(context, v / 1000 == 0, name);
      EmitFourDigits(context, v);
      break;
    case Placeholder::HighDigits:
      EmitCell(context, v / 1000 % 10);
      EmitCell(context, v / 100 % 10);
      break;
    case Placeholder::LowDigits:
      EmitCell(context, v / 10 % 10);
      EmitCell(context, v % 10);
      break;
    case Placeholder::HighAddress: EmitCell(context, DataCell(PackDecimalByte(v / 100))); break;
    case Placeholder::HighPart: EmitCell(context, DataCell(v / 100)); break;
    case Placeholder::LowPart: EmitCell(context, DataCell(v % 100)); break;
    case Placeholder::Pair:
      EmitCell(context, DataCell(v / 100));
      EmitCell(context, DataCell(v % 100));
      break;
    case Placeholder::LowAddress: EmitCell(context, DataCell(PackDecimalByte(v % 100))); break;
    case Placeholder::ThreeDigits:
      if (v >= 1000) {
        Report(context, kE006, name);
        break;
      }
      WarnLeadingZero(context, v / 100 == 0, name);
      EmitCell(context, v / 100);
      EmitCell(context, v / 10 % 10);
      EmitCell(context, v % 10);
      break;
    case Placeholder::BaseRelative: {
      std::int32_t b = BaseBelow(context, v);
      if (b < 0) {
        EmitCell(context, DataCell(v % 256));
      } else if (v - b > 255) {
        // The distance must fit one byte: with base 300, a label at 555 gives 255, and one at 556
        // is reported.
        Report(context, kE006, name);
      } else {
        EmitCell(context, DataCell(v - b));
      }
      break;
    }
    case Placeholder::Decrement:
    case Placeholder::Increment: {
      // The range applies to the result, not the label: 0 with Decrement and 9999 with Increment
      // are both rejected.
      std::int32_t r = kind == Placeholder::Decrement ? v - 1 : v + 1;
      if (r < 0 || r > 9999) Report(context, kE014, name);
      else EmitFourDigits(context, r);
      break;
    }
    case Placeholder::Word:
      // High byte first: 1234 becomes 4 and 210.
      EmitCell(context, DataCell(v / 256));
      EmitCell(context, DataCell(v % 256));
      break;
    case Placeholder::RelativeWord: {
      std::int32_t b = BaseBelow(context, v);
      std::int32_t w = b < 0 ? v : v - b;
      EmitCell(context, DataCell(w / 256));
      EmitCell(context, DataCell(w % 256));
      break;
    }
    case Placeholder::Empty:
    case Placeholder::FailedOperand:
    case Placeholder::FailedNumber: break;
  }
}

}  // namespace

void ResolveReferences(CompileContext& context) {
  auto& cells = context.cells->cells;
  const std::int32_t base = context.placeholderBase;
  int lastEmptyBeforeUse = -1;  // J
  int lastUsed = -1;            // I
  // The cells before the first one written are empty, as are those after the
  // last; only the cells between are looked at (a fill may write past them).
  if (context.usedFrom > 0) lastEmptyBeforeUse = context.usedFrom - 1;
  for (int m = context.usedFrom; m < context.usedTo; ++m) {
    // A reference into the array, so the test against base at the end of the loop body sees what
    // Fill has just written here.
    std::int32_t& cell = cells[static_cast<std::size_t>(m)];
    if (cell >= base) {
      int k = cell - base - 512;
      if (k == static_cast<int>(Placeholder::Empty)) {
        cell = DataCell(0xFF);
        // Moves only until the first used cell is met; later gaps lie inside the program and must
        // not shift its start.
        if (lastUsed < 0) lastEmptyBeforeUse = m;
        continue;
      }
      // The two failed kinds stay as they are and, being at or above base, do not count as used
      // cells.
      if (k > 0 && k < kPlaceholderKinds && k != static_cast<int>(Placeholder::FailedOperand) &&
          k != static_cast<int>(Placeholder::FailedNumber)) {
        const Symbol* reference = ReferenceAt(context, m);
        if (reference == nullptr) {
          // No reference is recorded for this cell, so there is neither a name nor a source line
          // to give.
          AddMessage(context, kE011, 0);
        } else if (Symbol* label = FindLabel(context, reference->name); label == nullptr) {
          AddMessage(context, kE011, reference->line, reference->name);
        } else if (label->value < 0 || label->value > 9999) {
          AddMessage(context, kE014, reference->line, reference->name);
        } else {
          // Fill and its messages work from these two fields, so both must be set first; they are
          // not restored afterwards.
          context.lineNumber = reference->line;
          context.address = m;
          Fill(context, static_cast<Placeholder>(k), label->value, reference->name);
        }
      }
    }
    if (cell < base) lastUsed = m;
  }
  // Nothing was used: the start page becomes 100, just past the last page, and the page count 0.
  if (lastUsed < 0 && context.usedTo < kCellCount) lastEmptyBeforeUse = kCellCount - 1;
  // Empty cells are data FFh, those outside as those within.
  FillCells(cells.data(), static_cast<std::size_t>(context.usedFrom), DataCell(0xFF));
  FillCells(cells.data() + context.usedTo, static_cast<std::size_t>(kCellCount - context.usedTo), DataCell(0xFF));
  // If the first used cell is 250 and the last 420, the last empty cell before use is 249, the
  // start page is 2 and the count 4 - 2 + 1 = 3.
  int start = (lastEmptyBeforeUse + 1) / 100;
  context.cells->startPage = start;
  context.cells->pageCount = lastEmptyBeforeUse < lastUsed ? lastUsed / 100 - start + 1 : 0;
}

}  // namespace zq
