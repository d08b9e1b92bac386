// The calculator's 256 command codes and their three spellings.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zq {

enum class OperandKind : std::uint8_t {
  None = 0,
  PageAddress = 1,    // 1 byte: offset on the page of the operand byte
  FullAddress = 2,    // 2 bytes: address 0..9999
  ShortRegister = 3,  // 1 byte: register 0..99 (0..165 with hex addressing)
  LongRegister = 4,   // 2 bytes: register 0..9999
};

/// One command code. Forms are cp1251 text in fixed 24-byte slots.
struct Instruction {
  char latinName[24];    // "K X!=0 0"; ".DB 1Fh" for an unassigned code
  char displayName[24];  // HTML form "K x&ne;0 0"; "1Fh" for an unassigned code
  char keyName[24];      // compiler keyword "KX!=00"; "?" for an unassigned code
  int operandCount;      // 0, 1 or 2
  OperandKind operandKind;
};

using InstructionTable = std::array<Instruction, 256>;

/// The table, built once on first use and never changed afterwards.
const InstructionTable& Instructions();

inline const Instruction& InstructionByCode(std::uint8_t code) { return Instructions()[code]; }

/// Exact look-up: the code of the one entry whose keyName equals `text`, or -1
/// (no entry, or several, as for "?").
int LookupExact(std::string_view text);

enum class PrefixMatch { NoMatch, Found, Undecided };

struct PrefixResult {
  PrefixMatch match = PrefixMatch::NoMatch;
  int code = -1;  // set when Found
};

/// Prefix look-up: NoMatch when no keyName begins with `text`; Found when exactly
/// one does and equals it; Undecided otherwise.
PrefixResult LookupPrefix(std::string_view text);

}  // namespace zq
