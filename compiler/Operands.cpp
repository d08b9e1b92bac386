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
  for (;; ++p) {
    char c = At(line, p);
    if (c == ' ' || c == ',' || c == ';' || AtLineEnd(line, p)) break;
    // Every character read counts, also past the 32 that are kept.
    if (!IsNameCharacter(c) || (p == start && c >= '0' && c <= '9')) good = false;
    if (context.identName.size() < kNameLength) context.identName.push_back(c);
  }
  if (p == start) good = false;
  if (!good) Report(context, kE004, context.identName);
  return {good, p};
}

NumberRead ReadNumberAt(CompileContext& context, std::string_view line, std::size_t position) {
  return ReadNumber(line, position,
                    [&context](std::string_view digits) { Report(context, kE008, digits); });
}

OperandRead ReadOperand(CompileContext& context, std::string_view line, std::size_t position,
                        OperandMode mode, bool recordForward) {
  OperandRead r;
  std::size_t p = SkipBlanks(line, position);
  r.position = position;
  context.value = -1;
  char c = At(line, p);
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
  if (!((c >= 'A' && c <= 'Z') || c == '_')) return r;  // nothing read, nothing said

  NameRead name = ReadName(context, line, p);
  r.position = name.position;
  r.progressed = true;
  if (!name.ok) {
    Report(context, kE004);
    return r;
  }
  if (Symbol* ident = FindIdentifier(context, context.identName)) {
    MarkUsed(*ident);
    if (ident->value >= 0 && ident->value <= high) {
      r.ok = true;
      r.value = context.value = ident->value;
    } else {
      r.rejectedName = true;
      Report(context, kE005, Decimal(ident->value));
    }
    return r;
  }
  if (mode == OperandMode::NumbersAndIdentifiers) {
    Report(context, kE006);
    return r;
  }
  if (Symbol* label = FindLabel(context, context.identName)) {
    MarkUsed(*label);
    if (label->value >= 0 && label->value <= 9999) {
      r.ok = true;
      r.value = context.value = label->value;
    } else {
      r.rejectedName = true;
      Report(context, kE014, Decimal(label->value));
    }
    return r;
  }
  if (recordForward) {
    RecordReference(context, context.identName, context.address);
    r.forward = true;
  }
  return r;
}

}  // namespace zq
