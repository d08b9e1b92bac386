// The one emit operation through which the compiler writes program cells.
#pragma once

#include <cstdint>

#include "compiler/CompileContext.h"
#include "compiler/Placeholder.h"

namespace zq {

/// Writes `value` into the cell at the current address and advances it; at an
/// address outside 0..9999 reports E006 with the address and writes nothing.
void EmitCell(CompileContext& context, std::int32_t value);

inline void EmitPlaceholder(CompileContext& context, Placeholder kind) { EmitCell(context, PlaceholderCell(kind)); }

/// A placeholder followed by `empties` empty placeholders (multi-cell fills).
inline void EmitPlaceholder(CompileContext& context, Placeholder kind, int empties) {
  EmitPlaceholder(context, kind);
  for (int i = 0; i < empties; ++i) EmitPlaceholder(context, Placeholder::Empty);
}

/// The digit commands (00h..09h) of `value` without leading zeros (0 gives one digit).
void EmitDigits(CompileContext& context, std::int64_t value);

}  // namespace zq
