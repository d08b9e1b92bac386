// The compiler's messages: their codes, their texts and the one function that
// records them in the compile context.
#pragma once

#include <string>
#include <string_view>

#include "compiler/CompileContext.h"

namespace zq {

// clang-format off
enum MessageCode : int {
  kE001 = 1, kE002, kE003, kE004, kE005, kE006, kE007, kE008, kE009, kE010,
  kE011, kE012, kE013, kE014, kE015,
  kW001 = 101, kW002, kW003, kW004, kW005,
};
// clang-format on

/// The text of a message code ("E006 Недопустимый адрес"), empty for a code
/// without one. Codes outside 0..255 have none.
std::string_view MessageText(int code);

/// Appends a message for `line`; an argument of 38 characters or more is kept
/// empty. With the table full the message is dropped and the overflow entry is
/// shown once after the stored ones.
void AddMessage(CompileContext& context, int code, int line, std::string_view text = {});

/// AddMessage for the line being compiled.
inline void Report(CompileContext& context, int code, std::string_view text = {}) {
  AddMessage(context, code, context.lineNumber, text);
}

/// A value as the decimal argument of a message.
inline std::string Decimal(long long value) { return std::to_string(value); }

}  // namespace zq
