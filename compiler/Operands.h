// Names, numbers and the operand reader with its three modes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "compiler/CompileContext.h"
#include "core/ReadNumber.h"

namespace zq {

/// The character at `position`, or 0 past the end of the line.
inline char At(std::string_view line, std::size_t position) { return position < line.size() ? line[position] : '\0'; }

/// True at the end of the line, a carriage return, a line feed or a zero byte.
inline bool AtLineEnd(std::string_view line, std::size_t position) {
  char c = At(line, position);
  return c == '\0' || c == '\r' || c == '\n';
}

/// The position of the first character that is neither a space nor a tab.
std::size_t SkipBlanks(std::string_view line, std::size_t position);

struct NameRead {
  bool ok = false;
  std::size_t position = 0;  // after the characters taken
};

/// Reads a name into `identName` (at most 32 characters kept); a bad one
/// reports E004 with the characters kept.
NameRead ReadName(CompileContext& context, std::string_view line, std::size_t position);

/// A character that may stand in a name (A..Z, 0..9, "_").
inline bool IsNameCharacter(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'; }

inline bool IsDecimalDigit(char c) { return c >= '0' && c <= '9'; }
/// A digit of the number syntax (upper case, as the line is by then).
inline bool IsHexDigit(char c) { return IsDecimalDigit(c) || (c >= 'A' && c <= 'F'); }

/// ReadNumber with a bad digit reported as E008.
NumberRead ReadNumberAt(CompileContext& context, std::string_view line, std::size_t position);

enum class OperandMode {
  NumbersAndIdentifiers,  // 0..9999
  WithLabels,             // 0..9999, labels too
  Wide,                   // numbers and identifiers 0..65535, labels 0..9999
};

struct OperandRead {
  std::int32_t value = -1;      // the number or symbol value; -1 when none
  bool ok = false;              // a value in the accepted range was read
  bool forward = false;         // a forward reference was recorded for the current address
  bool rejectedName = false;    // an identifier (E005) or label (E014) out of range
  bool rejectedNumber = false;  // a number out of range (E006); `value` keeps it
  bool progressed = false;      // the reader took at least one character
  std::size_t position = 0;     // where the reader stopped
};

/// Reads one operand value. A name that is neither identifier nor defined
/// label is recorded as a forward reference at the current address only
/// when `recordForward` is set (a placeholder will wait for it).
OperandRead ReadOperand(CompileContext& context, std::string_view line, std::size_t position, OperandMode mode,
                        bool recordForward);

/// A number out of range that the reader rejected but whose value it kept.
inline bool RejectedNumber(const OperandRead& r) { return r.rejectedNumber; }

}  // namespace zq
