// The second pass: fills the placeholders that wait for labels, turns empty
// cells into data bytes FFh, and finds the pages the program occupies.
#pragma once

#include "compiler/CompileContext.h"

namespace zq {

/// Walks cells 0..9999 once; sets the start page and page count of the cells.
void ResolveReferences(CompileContext& context);

}  // namespace zq
