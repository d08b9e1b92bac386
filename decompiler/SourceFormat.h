// The number and comment forms that the decompiler's two modes write alike.
#pragma once

#include <charconv>  // std::to_chars
#include <cstdint>
#include <string>
#include <string_view>

#include "core/FunctionRegisterReference.h"

namespace zq::source_format {

inline void AppendDecimal(std::string& out, std::int64_t n) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, n);
  out.append(buffer, result.ptr);
}

inline void AppendHexDigits(std::string& out, std::uint32_t n) {
  char buffer[12];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, n, 16);
  for (char* c = buffer; c != result.ptr; ++c) out.push_back(*c >= 'a' ? static_cast<char>(*c - 'a' + 'A') : *c);
}

/// A byte as the source language reads a hex number: a leading 0 where the
/// number would be one digit or would begin with a letter (5 gives 05, A0 0A0).
inline void AppendByteHex(std::string& out, std::uint8_t b) {
  if ((b >= 0x01 && b <= 0x0F) || b >= 0xA0) out.push_back('0');
  AppendHexDigits(out, b);
}

/// The comment that ends the line of a long-register command naming a function
/// register with a group; nothing for any other register.
inline void AppendRegisterComment(std::string& out, const FunctionRegisterReference& registers, std::int32_t reg) {
  if (reg < FunctionRegisterReference::kFirstRegister || reg > FunctionRegisterReference::kLastRegister) return;
  const FunctionRegister entry = registers.Lookup(reg);
  if (entry.group < 0) return;
  out.append("\t; ");
  out.append(entry.description);
  out.append(" (");
  out.append(registers.GroupName(entry.group));
  out.push_back(')');
}

/// A title on the comment line of the header; a line break in it would turn the
/// rest of the name into source statements, so breaks become blanks.
inline void AppendTitle(std::string& out, std::string_view title) {
  for (char c : title) out.push_back(c == '\r' || c == '\n' ? ' ' : c);
}

}  // namespace zq::source_format
