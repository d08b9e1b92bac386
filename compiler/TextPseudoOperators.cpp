// .TEXT and the .NUM family: text cells and the key strokes that enter a number.
#include "compiler/Emit.h"
#include "compiler/MessageTable.h"
#include "compiler/Operands.h"
#include "compiler/PseudoOperatorHandlers.h"

namespace zq {
namespace {

constexpr int kCommaCommand = 0x0A;     // ","
constexpr int kSignCommand = 0x0B;      // "+/-"
constexpr int kExponentCommand = 0x0C;  // "EE"

// A source character (cp1251) as the calculator's character (cp866).
int CalculatorCharacter(unsigned char c) {
  if (c <= 32) return 32;
  if (c < 128) return c;
  if (c >= 0xC0 && c <= 0xEF) return c - 0x40;
  if (c >= 0xF0) return c - 0x10;
  if (c == 0xA8) return 0xF0;  // Ё
  if (c == 0xB8) return 0xF1;  // ё
  return 32;
}

// The byte of an escape letter, or -1 for a character that ends the string.
int EscapeByte(char c) {
  switch (c) {
    case 'r': return 13;
    case 'n': return 10;
    case 't': return 9;
    case '0': return 0;
    case '\\': return '\\';
    case '"': return '"';
    default: return -1;
  }
}

/// ::= .TEXT "characters"
std::size_t Text(CompileContext& context, std::string_view line, std::size_t position, int) {
  std::size_t p = line.find('"', position);
  if (p == std::string_view::npos) {
    Report(context, kW002);
    return line.size();
  }
  std::string& text = context.textBuffer;
  text.clear();
  auto keep = [&text](int byte) {
    if (text.size() < kTextBufferLength) text.push_back(static_cast<char>(byte));
  };
  std::size_t next = line.size();  // an unclosed string ends the line
  for (++p; p < line.size(); ++p) {
    char c = line[p];
    if (c == '"') {
      next = p + 1;
      break;
    }
    if (c == '\\') {
      int byte = EscapeByte(At(line, p + 1));
      if (byte < 0) break;  // the string ends here; the rest of the line is not compiled
      keep(byte);
      ++p;
      continue;
    }
    keep(CalculatorCharacter(static_cast<unsigned char>(c)));
  }
  for (char c : text) EmitCell(context, TextCell(static_cast<unsigned char>(c)));
  return next;
}

// The number form of .NUM: digits, "," or "." and "E" with signs, or a
// hexadecimal number with a trailing "H".
std::size_t NumberForm(CompileContext& context, std::string_view line, std::size_t start) {
  std::size_t p = start;
  bool malformed = false;
  bool hexMark = false;
  bool point = false;
  for (;; ++p) {
    char c = At(line, p);
    bool afterDigit = p > start && IsHexDigit(line[p - 1]);
    if (AtLineEnd(line, p)) break;
    if ((c == ' ' || c == '\t') && afterDigit) break;
    if (c == 'H' && afterDigit) {
      hexMark = true;
      break;
    }
    if (IsHexDigit(c) || c == '-' || c == ',' || c == '.') {
      point = point || c == ',' || c == '.';
      continue;
    }
    malformed = true;
    break;
  }
  std::string_view number = line.substr(start, p - start);
  if (hexMark && !point) {
    std::uint32_t value = 0;
    bool negative = false;
    for (char c : number) {
      if (c == '-') negative = true;
      else value = value * 16 + static_cast<std::uint32_t>(IsDecimalDigit(c) ? c - '0' : c - 'A' + 10);
    }
    EmitDigits(context, value);
    if (negative) EmitCell(context, kSignCommand);
  } else {
    bool mantissaNegative = false;
    bool exponent = false;
    bool exponentNegative = false;
    for (char c : number) {
      if (IsDecimalDigit(c)) {
        EmitCell(context, c - '0');
      } else if (c == ',' || c == '.') {
        EmitCell(context, kCommaCommand);
      } else if (c == 'E') {
        if (mantissaNegative) EmitCell(context, kSignCommand);
        EmitCell(context, kExponentCommand);
        exponent = true;
        exponentNegative = false;
      } else if (c == '-') {
        (exponent ? exponentNegative : mantissaNegative) = true;
      }
    }
    if (exponent ? exponentNegative : mantissaNegative) EmitCell(context, kSignCommand);
  }
  if (malformed) {
    Report(context, kE008);
    return start;  // the operand text is read again as statements
  }
  return hexMark ? p + 1 : p;
}

enum NumKind { kNum, kNumH, kNumL, kNumT, kNumD, kNumI };

struct NumForm {
  Placeholder placeholder;  // for a label not yet defined
  int empties;
};

constexpr NumForm kNumForms[] = {
    /* .NUM  */ {Placeholder::Number, 3},    /* .NUMH */ {Placeholder::HighDigits, 1},
    /* .NUML */ {Placeholder::LowDigits, 1}, /* .NUMT */ {Placeholder::ThreeDigits, 2},
    /* .NUMD */ {Placeholder::Decrement, 3}, /* .NUMI */ {Placeholder::Increment, 3},
};

void WriteKnown(CompileContext& context, int kind, std::int32_t v) {
  switch (kind) {
    case kNum: EmitDigits(context, v); break;
    case kNumH:
    case kNumL: {
      int part = kind == kNumH ? v / 100 : v % 100;
      if (part / 10 != 0) EmitCell(context, part / 10);
      EmitCell(context, part % 10);
      break;
    }
    case kNumT:
      EmitDigits(context, v);
      if (v >= 1000) Report(context, kW003, Decimal(v));
      break;
    default: {
      std::int32_t result = kind == kNumD ? v - 1 : v + 1;
      if (result < 0 || result > 9999) {
        Report(context, kE006, Decimal(v));
        EmitPlaceholder(context, Placeholder::FailedNumber, 1);
      } else {
        EmitDigits(context, result);
      }
    }
  }
}

/// ::= .NUM number | .NUM symbol; .NUMH .NUML .NUMT .NUMD .NUMI symbol
std::size_t Num(CompileContext& context, std::string_view line, std::size_t position, int kind) {
  if (kind == kNum) {
    std::size_t start = SkipBlanks(line, position);
    std::size_t q = start;
    while (At(line, q) == '-' || At(line, q) == ',' || At(line, q) == '.') ++q;
    if (IsDecimalDigit(At(line, q))) return NumberForm(context, line, start);
    if (q > start) {
      // Only signs and points: no value; they are taken, not compiled as commands.
      Report(context, kE007);
      return q;
    }
  }
  OperandRead r = ReadOperand(context, line, position, OperandMode::WithLabels, true);
  if (r.ok) {
    WriteKnown(context, kind, r.value);
  } else if (r.forward || r.rejectedName) {
    // Filled by the second pass; a rejected identifier is reported there (E011).
    EmitPlaceholder(context, kNumForms[kind].placeholder, kNumForms[kind].empties);
  } else {
    Report(context, kE007);
  }
  return r.progressed ? r.position : position;
}

constexpr PseudoKeyword kText[] = {
    {"TEXT", Text, 0},    {"NUM", Num, kNum},   {"NUMH", Num, kNumH}, {"NUML", Num, kNumL},
    {"NUMT", Num, kNumT}, {"NUMD", Num, kNumD}, {"NUMI", Num, kNumI},
};

}  // namespace

std::span<const PseudoKeyword> TextKeywords() { return kText; }

}  // namespace zq
