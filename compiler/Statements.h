// One source line: its label or identifier definition and its statements.
#pragma once

#include <cstddef>
#include <string_view>

#include "compiler/CompileContext.h"

namespace zq {

/// Compiles the line held in `context.lineText` (as read from the source);
/// true when the line holds ".ENDP", after which the source ends.
bool CompileLine(CompileContext& context);

/// Compiles one statement at `position`; returns where the next one starts.
std::size_t CompileStatement(CompileContext& context, std::string_view line, std::size_t position);

}  // namespace zq
