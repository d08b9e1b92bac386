// .ORG .PAGE .OPT .CHARSET .EQU .ENDP .END .BASE
#include <algorithm>

#include "compiler/MessageTable.h"
#include "compiler/Operands.h"
#include "compiler/PseudoOperatorHandlers.h"

namespace zq {
namespace {

// A label that stands at the old address as the last entry of the label table
// moves with the address ("L: .ORG 300").
void MoveAddress(CompileContext& context, std::int32_t to) {
  if (!context.labels.empty()) {
    Symbol& last = context.labels.back();
    if ((last.flags & kSymbolDefined) && last.value == context.address) last.value = to;
  }
  context.address = to;
}

/// ::= .ORG (number | identifier)
/// Any value outside 0..9999 is refused with its decimal value, after what the
/// operand reader said itself: a number above 9999 twice ("20000", "20000"),
/// no value at all (nothing read, an undefined name, an identifier out of
/// range) as "-1". Either way `address` stays. When the reader took nothing
/// («.ORG ,5») the text behind the keyword is read again as statements.
std::size_t Org(CompileContext& context, std::string_view line, std::size_t position, int) {
  OperandRead r = ReadOperand(context, line, position, OperandMode::NumbersAndIdentifiers, false);
  if (r.ok) MoveAddress(context, r.value);
  else Report(context, kE006, Decimal(r.value));
  return r.progressed ? r.position : position;
}

/// ::= .PAGE
std::size_t Page(CompileContext& context, std::string_view, std::size_t position, int) {
  std::int32_t next = (context.address + 99) / 100 * 100;
  if (next >= kCellCount || next < 0) Report(context, kE006, Decimal(next));
  else MoveAddress(context, next);
  return position;
}

/// ::= .OPT number        (bit 0 hexadecimal addressing, bit 1 warnings)
std::size_t Opt(CompileContext& context, std::string_view line, std::size_t position, int) {
  NumberRead n = ReadNumberAt(context, line, position);
  if (n.value < 0) {
    Report(context, kE008);
  } else {
    context.hexAddressing = (n.value & 1) != 0;
    context.warnings = (n.value & 2) != 0;
  }
  return n.position > position ? n.position : position;
}

/// ::= .CHARSET (866 | 1251)
std::size_t Charset(CompileContext& context, std::string_view line, std::size_t position, int) {
  NumberRead n = ReadNumberAt(context, line, position);
  if (n.value == -1) Report(context, kE008);
  else if (n.value != 866 && n.value != 1251) Report(context, kE008, Decimal(n.value));
  return n.position > position ? n.position : position;
}

/// ::= .EQU | .ENDP | .END      (taken by the line scan; nothing to write)
std::size_t Skip(CompileContext&, std::string_view, std::size_t position, int) { return position; }

/// ::= .BASE
std::size_t Base(CompileContext& context, std::string_view, std::size_t position, int) {
  SetBase(context);
  return position;
}

constexpr PseudoKeyword kControl[] = {
    {"CHARSET", Charset, 0}, {"ORG", Org, 0},   {"PAGE", Page, 0}, {"OPT", Opt, 0},
    {"EQU", Skip, 0},        {"ENDP", Skip, 0}, {"END", Skip, 0},  {"BASE", Base, 0},
};

}  // namespace

void SetBase(CompileContext& context) {
  std::int32_t a = context.address;
  if (a < 0 || a >= kCellCount) {
    Report(context, kE006, Decimal(a));
    return;
  }
  context.base = a;
  auto& list = context.baseList;
  auto at = std::lower_bound(list.begin(), list.end(), a,
                             [](const BaseEntry& e, std::int32_t v) { return e.address < v; });
  if (at != list.end() && at->address == a) return;
  if (list.size() < static_cast<std::size_t>(kBaseListCapacity)) list.insert(at, BaseEntry{a, context.lineNumber});
}

std::span<const PseudoKeyword> ControlKeywords() { return kControl; }

}  // namespace zq
