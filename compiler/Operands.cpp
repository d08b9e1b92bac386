/*
 * Reads names, numbers and operand values out of a line by position, leaving the name, value and
 * word column in the context for later steps and for messages. ReadOperand chooses by the first
 * character after blanks: a digit leads to the number reader, a capital letter or underscore to
 * the name reader. A name is looked up among identifiers first, then labels where the mode allows
 * them, and may end as a forward reference.
 */
#include "compiler/Operands.h"

#include "compiler/MessageTable.h"
#include "compiler/Symbols.h"

namespace zq {

std::size_t SkipBlanks(std::string_view line, std::size_t position) {
  while (At(line, position) == ' ' || At(line, position) == '\t') ++position;
  return position;
}

NameRead ReadName(CompileContext& context, std::string_view line, std::size_t position) {
  std::size_t p = SkipBlanks(line, position);
  context.identName.clear();
  bool good = true;
  std::size_t start = p;
  context.wordColumn = static_cast<std::int32_t>(start);
  // A bad character does not stop the loop, so the position returned lies behind the whole word:
  // "A-1,5" stops at the comma with "A-1" kept and reports E004.
  for (;; ++p) {
    char c = At(line, p);
    if (c == ' ' || c == ',' || c == ';' || AtLineEnd(line, p)) break;
    // Every character read counts, also past the 32 that are kept.
    if (!IsNameCharacter(c) || (p == start && c >= '0' && c <= '9')) good = false;
    if (context.identName.size() < kNameLength) context.identName.push_back(c);
  }
  // Nothing was taken, as when a comma stands where the name should.
  if (p == start) good = false;
  if (!good) Report(context, kE004, context.identName);
  return {good, p};
}

NumberRead ReadNumberAt(CompileContext& context, std::string_view line, std::size_t position) {
  context.wordColumn = static_cast<std::int32_t>(SkipBlanks(line, position));
  return ReadNumber(line, position, [&context](std::string_view digits) { Report(context, kE008, digits); });
}

namespace {

// A defined name as the operand: its value when it lies in 0..high, otherwise
// refused with `code` naming the value. Either way the name counts as used.
void TakeSymbolValue(CompileContext& context, Symbol& symbol, std::int32_t high, int code, OperandRead& r) {
  MarkUsed(symbol);
  if (symbol.value >= 0 && symbol.value <= high) {
    r.ok = true;
    r.value = context.value = symbol.value;
  } else {
    r.rejectedName = true;
    Report(context, code, Decimal(symbol.value));
  }
}

}  // namespace

OperandRead ReadOperand(CompileContext& context, std::string_view line, std::size_t position, OperandMode mode,
                        bool recordForward) {
  OperandRead r;
  std::size_t p = SkipBlanks(line, position);
  // The early exits return the caller's own position, before the blanks, with progressed still
  // false.
  r.position = position;
  // Cleared first so that a failed read cannot leave the previous operand's value behind.
  context.value = -1;
  char c = At(line, p);
  context.wordColumn = static_cast<std::int32_t>(p);
  const std::int32_t high = mode == OperandMode::Wide ? 65535 : 9999;

  if (AtLineEnd(line, p) || c == ';') {
    Report(context, kE006);
    return r;
  }
  if (c >= '0' && c <= '9') {
    NumberRead n = ReadNumberAt(context, line, p);
    r.position = n.position;
    r.progressed = n.position > position;
    r.value = n.value;
    context.value = n.value;
    if (n.value >= 0 && n.value <= high) {
      r.ok = true;
    } else {
      r.rejectedNumber = true;  // also a number that wrapped past 32 bits
      Report(context, kE006, Decimal(n.value));
    }
    return r;
  }
  // The caller must report this case itself, since ok and forward both stay false.
  if (!((c >= 'A' && c <= 'Z') || c == '_')) return r;  // nothing read, nothing said

  NameRead name = ReadName(context, line, p);
  r.position = name.position;
  r.progressed = true;
  if (!name.ok) {
    Report(context, kE004);
    return r;
  }
  Symbol* ident = FindIdentifier(context, context.identName);
  RecordNamePlace(context, context.identName, p, name.position - p,
                  !ident && mode != OperandMode::NumbersAndIdentifiers, false);
  if (ident) {
    TakeSymbolValue(context, *ident, high, kE005, r);
    return r;
  }
  // Labels are not even searched in this mode, so a defined label is refused like an unknown name.
  if (mode == OperandMode::NumbersAndIdentifiers) {
    Report(context, kE006);
    return r;
  }
  if (Symbol* label = FindLabel(context, context.identName)) {
    // The limit ignores the mode: in Wide, 12000 is accepted from an identifier but gives E014
    // from a label.
    TakeSymbolValue(context, *label, 9999, kE014, r);
    return r;
  }
  if (recordForward) {
    // Recorded before the caller emits its placeholder, because emitting advances the address and
    // the reference must name the placeholder's first cell.
    RecordReference(context, context.identName, context.address);
    r.forward = true;
  }
  return r;
}

}  // namespace zq
