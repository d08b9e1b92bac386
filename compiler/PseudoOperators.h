// Recognition of the pseudo-operators and macros (words beginning with ".").
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "compiler/CompileContext.h"

namespace zq {

/// Compiles the pseudo-operator or macro whose "." stands at `position` and
/// returns where the next statement starts; nothing when no keyword matches.
/// Keywords are tried longest first, so ".DBB" is never ".DB".
std::optional<std::size_t> CompilePseudoOperator(CompileContext& context, std::string_view line,
                                                 std::size_t position);

}  // namespace zq
