#include "compiler/CommandMatcher.h"

#include <string>

#include "compiler/CommandTrie.h"
#include "compiler/Emit.h"
#include "compiler/MessageTable.h"
#include "compiler/Operands.h"
#include "core/InstructionTable.h"
#include "core/NibbleNumber.h"

namespace zq {
namespace {

constexpr std::size_t kCommandTextLength = 255;

// The byte of a page address t seen from the operand cell at the current
// address, or -1 when t cannot be reached from there.
int PageAddressByte(const CompileContext& context, std::int32_t t) {
  int page = context.address / 100;
  if (t / 100 == page) return PackNibbleNumber(t % 100);
  int offset = t - 100 * page;
  if (t / 100 == page + 1 && context.hexAddressing && offset <= 165) return PackNibbleNumber(offset);
  return -1;
}

void EmitPackedPair(CompileContext& context, std::int32_t v, int warning) {
  EmitCell(context, PackDecimalByte(v / 100));
  if (warning == kW001 && context.warnings && v / 100 == context.address / 100) Report(context, kW001, Decimal(v));
  if (warning == kW005 && context.warnings && v / 100 == 0) Report(context, kW005, Decimal(v));
  EmitCell(context, PackDecimalByte(v % 100));
}

// Reads and encodes the operand of a command of kind 1..4 whose code has just
// been emitted; `after` is the position right after the command.
std::size_t EncodeOperand(CompileContext& context, std::string_view line, std::size_t after, OperandKind kind,
                          std::string_view commandText) {
  std::size_t p = SkipBlanks(line, after);
  if (AtLineEnd(line, p) || At(line, p) == ';') {
    // The operand is missing: no operand cell, later cells move up.
    Report(context, kE010, commandText);
    return p;
  }
  const bool addresses = kind == OperandKind::PageAddress || kind == OperandKind::FullAddress;
  OperandRead r = ReadOperand(context, line, after,
                              addresses ? OperandMode::WithLabels : OperandMode::NumbersAndIdentifiers, addresses);
  const std::size_t next = r.progressed ? r.position : after;
  switch (kind) {
    case OperandKind::PageAddress: {
      if (RejectedNumber(r)) {
        EmitPlaceholder(context, Placeholder::FailedOperand);
        Report(context, kE008);
        return after;
      }
      if (!r.ok) {
        EmitPlaceholder(context, Placeholder::PageReference);
        return next;
      }
      int byte = PageAddressByte(context, r.value);
      if (byte < 0) {
        EmitPlaceholder(context, Placeholder::FailedOperand);
        Report(context, kE006);
      } else {
        EmitCell(context, byte);
      }
      return next;
    }
    case OperandKind::FullAddress:
      if (r.ok) {
        EmitPackedPair(context, r.value, kW001);
        return next;
      }
      if (RejectedNumber(r)) {
        EmitPlaceholder(context, Placeholder::FailedOperand, 1);
        Report(context, kE008, Decimal(r.value));
        return after;
      }
      EmitPlaceholder(context, Placeholder::LongReference, 1);
      return next;
    case OperandKind::ShortRegister: {
      if (!r.ok && !RejectedNumber(r)) {
        EmitPlaceholder(context, Placeholder::FailedOperand);
        Report(context, kE007);
        return next;
      }
      int high = context.hexAddressing ? 165 : 99;
      if (r.ok && r.value <= high) {
        EmitCell(context, PackNibbleNumber(r.value));
        return next;
      }
      EmitPlaceholder(context, Placeholder::FailedOperand);
      Report(context, kE008);
      return after;
    }
    case OperandKind::LongRegister:
      if (r.ok) {
        EmitPackedPair(context, r.value, kW005);
        return next;
      }
      if (RejectedNumber(r)) {
        EmitPlaceholder(context, Placeholder::FailedOperand, 1);
        Report(context, kE006, Decimal(r.value));
        return after;
      }
      EmitPlaceholder(context, Placeholder::FailedOperand, 1);
      Report(context, kE007);
      return next;
    case OperandKind::None: break;
  }
  return after;
}

// Emits a recognised command and its operand; returns where the next
// statement starts. `after` is the position right after its last character.
std::size_t Complete(CompileContext& context, std::string_view line, std::size_t after, int code,
                     std::string_view commandText) {
  EmitCell(context, code);
  OperandKind kind = InstructionByCode(static_cast<std::uint8_t>(code)).operandKind;
  if (kind == OperandKind::None) return after;
  return EncodeOperand(context, line, after, kind, commandText);
}

}  // namespace

std::size_t MatchCommand(CompileContext& context, std::string_view line, std::size_t position) {
  // The collected text walks the trie of compact forms: `node` is the text so
  // far, so each exact or prefix look-up is one step.
  const CommandTrie& trie = CommandTrie::Get();
  char buffer[kCommandTextLength];
  std::size_t length = 0;
  int node = CommandTrie::kRoot;
  auto text = [&] { return std::string_view(buffer, length); };
  for (std::size_t p = position;; ++p) {
    char c = At(line, p);
    if (AtLineEnd(line, p) || c == ';') {
      if (length == 0) return p;
      int code = trie.Exact(node);
      if (code < 0) {
        Report(context, kE009, text());
        return p;
      }
      EmitCell(context, code);
      if (InstructionByCode(static_cast<std::uint8_t>(code)).operandKind != OperandKind::None)
        Report(context, kE010, text());
      return p;
    }
    if ((c == ' ' || c == '\t') && length > 0) {
      int code = trie.Exact(node);
      if (code >= 0) return Complete(context, line, p + 1, code, text());
      continue;  // a space inside a command
    }
    if (length == kCommandTextLength) {
      Report(context, kE009, text());
      return p;
    }
    buffer[length++] = c;
    int next = trie.Next(node, c);
    PrefixResult match = trie.Prefix(next);
    if (match.match == PrefixMatch::Found) return Complete(context, line, p + 1, match.code, text());
    if (match.match == PrefixMatch::Undecided) {
      node = next;
      continue;
    }
    if (length == 1) {
      Report(context, kE009, text());
      return p + 1;
    }
    --length;
    int code = trie.Exact(node);
    if (code >= 0) return Complete(context, line, p, code, text());
    Report(context, kE009, text());
    return p + 1;
  }
}

}  // namespace zq
