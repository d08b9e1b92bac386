// The compile driver: one compilation of a source text into a CellStore.
#pragma once

#include <string_view>

#include "compiler/CompileContext.h"
#include "core/Stores.h"

namespace zq {

/// Resets `context`, compiles every line of `text` (cp1251 bytes as they stand)
/// until its end or a line holding ".ENDP", fills the forward references, and
/// leaves the program in `cells` with its start page and page count set.
/// `context.succeeded` is true when no message was recorded.
void CompileDocument(CompileContext& context, std::string_view text, CellStore& cells);

}  // namespace zq
