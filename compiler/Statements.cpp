#include "compiler/Statements.h"

#include "compiler/CommandMatcher.h"
#include "compiler/LineScanner.h"
#include "compiler/MessageTable.h"
#include "compiler/Operands.h"
#include "compiler/PseudoOperators.h"
#include "compiler/Symbols.h"

namespace zq {
namespace {

constexpr std::size_t kSkipLine = std::string_view::npos;

// The label at the head of the line; returns where the statements begin.
std::size_t CompileLabel(CompileContext& context, std::string_view line) {
  std::string& name = context.labelName;
  name.clear();
  bool good = true;
  std::size_t p = 0;
  for (;; ++p) {
    char c = At(line, p);
    if (c == ':') break;
    if ((c == ' ' && p > 0) || AtLineEnd(line, p)) {
      Report(context, kE013, name);
      return p;
    }
    if (!IsNameCharacter(c) || (p == 0 && c >= '0' && c <= '9')) good = false;
    if (name.size() < kNameLength) name.push_back(c);
  }
  // A colon before any character is a bad (empty) name; statements go on behind it.
  context.wordColumn = 0;
  if (!good || p == 0) {
    Report(context, kE013, name);
    return p + 1;
  }
  RecordNamePlace(context, name, 0, p, true, true);
  DefineLabel(context, name, context.address);
  return p + 1;
}

// "NAME .EQU number"; returns where the statements continue.
std::size_t CompileDefinition(CompileContext& context, std::string_view line, std::size_t start) {
  const std::size_t nameStart = SkipBlanks(line, start);
  NameRead name = ReadName(context, line, start);
  if (!name.ok) return kSkipLine;
  RecordNamePlace(context, context.identName, nameStart, name.position - nameStart, false, true);
  std::size_t equ = line.find(".EQU", name.position);
  if (equ == std::string_view::npos) return kSkipLine;
  std::size_t p = equ + 4;
  // Only digits make a number: another name, a base mark alone, a stop
  // character or the end of the line is none. Such a line defines nothing and
  // is not compiled further: going on at its start would compile the name
  // being defined as commands and move every later address.
  context.wordColumn = static_cast<std::int32_t>(SkipBlanks(line, p));
  if (!IsHexDigit(At(line, SkipBlanks(line, p)))) {
    Report(context, kE005, Decimal(-1));
    return kSkipLine;
  }
  NumberRead n = ReadNumberAt(context, line, p);
  if (n.value >= 0 && n.value <= 65535) DefineIdentifier(context, context.identName, n.value);
  else Report(context, kE005, Decimal(n.value));
  return n.position;
}

}  // namespace

std::size_t CompileStatement(CompileContext& context, std::string_view line, std::size_t position) {
  char c = At(line, position);
  if (c == ' ' || c == '\t') return position + 1;
  context.wordColumn = static_cast<std::int32_t>(position);
  if (c == '.') {
    if (auto next = CompilePseudoOperator(context, line, position)) return *next;
  }
  return MatchCommand(context, line, position);
}

bool CompileLine(CompileContext& context) {
  std::string& text = context.lineText;
  UpperCaseLine(text);
  LineMarks marks = ScanLine(text);
  FoldBlanks(context, text);
  const std::string_view line = text;

  std::size_t p = 0;
  if (marks.label) p = CompileLabel(context, line);
  if (marks.definition) p = CompileDefinition(context, line, p);
  while (p != kSkipLine && !AtLineEnd(line, p)) {
    std::size_t next = CompileStatement(context, line, p);
    if (next <= p) break;
    p = next;
  }
  return marks.endOfSource;
}

}  // namespace zq
