// Recognising a calculator command against the compact forms and encoding its
// operand.
#pragma once

#include <cstddef>
#include <string_view>

#include "compiler/CompileContext.h"

namespace zq {

/// Matches the command at `position` (spaces inside it ignored), emits its
/// code and operand bytes, and returns where the next statement starts.
std::size_t MatchCommand(CompileContext& context, std::string_view line, std::size_t position);

}  // namespace zq
