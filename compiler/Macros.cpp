// The macros of the calculator's graphic-interface language: a code byte and
// counted groups of byte, address and relative operands, all written as data.
#include "compiler/Emit.h"
#include "compiler/MessageTable.h"
#include "compiler/Operands.h"
#include "compiler/PseudoOperatorHandlers.h"
#include "core/NibbleNumber.h"

namespace zq {
namespace {

enum class MacroOperand { Byte, Address, Relative };

struct Group {
  MacroOperand operand;
  int count;
};

struct MacroForm {
  int code;  // -1: no code byte (.FORM sets the base instead)
  Group groups[3];
  int groupCount;
};

// One row per macro (its index is the argument of its keyword below), with
// its grammar: byte, address and rel(ative) operands in counted groups.
constexpr MacroForm kMacros[] = {
    /// ::= .FORM byte, rel x7
    {-1, {{MacroOperand::Byte, 1}, {MacroOperand::Relative, 7}}, 2},
    /// ::= .TAB byte, byte
    {0x60, {{MacroOperand::Byte, 2}}, 1},
    /// ::= .LDX address
    {0x68, {{MacroOperand::Address, 1}}, 1},
    /// ::= .LDY address
    {0x69, {{MacroOperand::Address, 1}}, 1},
    /// ::= .TYPE byte
    {0x65, {{MacroOperand::Byte, 1}}, 1},
    /// ::= .ATYPE address
    {0x4E, {{MacroOperand::Address, 1}}, 1},
    /// ::= .LDADR address
    {0x4D, {{MacroOperand::Address, 1}}, 1},
    /// ::= .SQU byte, byte, byte
    {0x59, {{MacroOperand::Byte, 3}}, 1},
    /// ::= .FRAME byte, byte, byte
    {0x5B, {{MacroOperand::Byte, 3}}, 1},
    /// ::= .DRAWP byte, address
    {0x54, {{MacroOperand::Byte, 1}, {MacroOperand::Address, 1}}, 2},
    /// ::= .DRAWB byte, address
    {0x56, {{MacroOperand::Byte, 1}, {MacroOperand::Address, 1}}, 2},
    /// ::= .TXTP byte, address
    {0x53, {{MacroOperand::Byte, 1}, {MacroOperand::Address, 1}}, 2},
    /// ::= .TXTB byte, address
    {0x55, {{MacroOperand::Byte, 1}, {MacroOperand::Address, 1}}, 2},
    /// ::= .TXTK byte, address
    {0x57, {{MacroOperand::Byte, 1}, {MacroOperand::Address, 1}}, 2},
    /// ::= .PREXP byte, address
    {0x5C, {{MacroOperand::Byte, 1}, {MacroOperand::Address, 1}}, 2},
    /// ::= .PRFORM byte, address, byte x2
    {0x5D, {{MacroOperand::Byte, 1}, {MacroOperand::Address, 1}, {MacroOperand::Byte, 2}}, 3},
    /// ::= .PRHEX byte, address
    {0x5E, {{MacroOperand::Byte, 1}, {MacroOperand::Address, 1}}, 2},
    /// ::= .MCALL rel
    {0x66, {{MacroOperand::Relative, 1}}, 1},
    /// ::= .RETUM
    {0x67, {}, 0},
    /// ::= .LCALL address
    {0x70, {{MacroOperand::Address, 1}}, 1},
    /// ::= .RETUL
    {0x71, {}, 0},
    /// ::= .JNEZ address, rel
    {0x01, {{MacroOperand::Address, 1}, {MacroOperand::Relative, 1}}, 2},
};

constexpr int kJmCode = 0x38;

// Reads and writes one operand; returns where its reader stopped.
std::size_t Operand(CompileContext& context, std::string_view line, std::size_t position, MacroOperand kind) {
  OperandRead r = ReadOperand(context, line, position, OperandMode::WithLabels, kind != MacroOperand::Byte);
  if (r.ok) {
    switch (kind) {
      case MacroOperand::Byte:
        if (r.value <= 255) EmitCell(context, DataCell(r.value));
        else Report(context, kE008, Decimal(r.value));
        break;
      case MacroOperand::Address:
        EmitCell(context, DataCell(PackDecimalByte(r.value / 100)));
        EmitCell(context, DataCell(PackDecimalByte(r.value % 100)));
        break;
      case MacroOperand::Relative: {
        std::int32_t offset = r.value - context.base;
        if (offset >= 0 && offset <= 255) EmitCell(context, DataCell(offset));
        else Report(context, kE008, Decimal(context.address));
        break;
      }
    }
  } else if (r.forward) {
    if (kind == MacroOperand::Address) EmitPlaceholder(context, Placeholder::LongReference, 1);
    else EmitPlaceholder(context, Placeholder::BaseRelative);
  } else {
    Report(context, kE008, Decimal(r.value));
  }
  return r.position;
}

// Every macro but .JM: the code byte, then the groups of its row above.
std::size_t Macro(CompileContext& context, std::string_view line, std::size_t position, int index) {
  const MacroForm& form = kMacros[index];
  if (form.code < 0) SetBase(context);
  else EmitCell(context, DataCell(form.code));
  std::size_t p = position;
  for (int g = 0; g < form.groupCount; ++g) {
    const Group& group = form.groups[g];
    for (int i = 0; i < group.count; ++i) {
      if (AtLineEnd(line, SkipBlanks(line, p))) {
        Report(context, kE010, Decimal(context.address));
        return line.size();
      }
      std::size_t stop = Operand(context, line, p, group.operand);
      std::size_t comma = line.find(',', stop < p ? p : stop);
      if (comma == std::string_view::npos) {
        // Without a comma the statement takes the rest of the line; a missing
        // item of this group is an error, later groups are left out.
        if (i + 1 < group.count) Report(context, kE010, Decimal(context.address));
        return line.size();
      }
      p = comma + 1;
    }
  }
  return p;
}

/// ::= .JM rel {, rel}
std::size_t Jm(CompileContext& context, std::string_view line, std::size_t position, int) {
  EmitCell(context, DataCell(kJmCode));
  return ReadList(line, position, [&](std::size_t p) { return Operand(context, line, p, MacroOperand::Relative); });
}

constexpr PseudoKeyword kMacroKeywords[] = {
    {"FORM", Macro, 0},    {"TAB", Macro, 1},    {"LDX", Macro, 2},    {"LDY", Macro, 3},    {"TYPE", Macro, 4},
    {"ATYPE", Macro, 5},   {"LDADR", Macro, 6},  {"SQU", Macro, 7},    {"FRAME", Macro, 8},  {"DRAWP", Macro, 9},
    {"DRAWB", Macro, 10},  {"TXTP", Macro, 11},  {"TXTB", Macro, 12},  {"TXTK", Macro, 13},  {"PREXP", Macro, 14},
    {"PRFORM", Macro, 15}, {"PRHEX", Macro, 16}, {"MCALL", Macro, 17}, {"RETUM", Macro, 18}, {"LCALL", Macro, 19},
    {"RETUL", Macro, 20},  {"JNEZ", Macro, 21},  {"JM", Jm, 0},
};

}  // namespace

std::span<const PseudoKeyword> MacroKeywords() { return kMacroKeywords; }

}  // namespace zq
