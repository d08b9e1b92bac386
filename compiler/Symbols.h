// The identifier and label tables: definitions, forward references and the
// look-ups of the operand reader. Both tables keep their order of recording;
// the indexes in the context find the first match without a scan.
#pragma once

#include <cstdint>
#include <string_view>

#include "compiler/CompileContext.h"

namespace zq {

/// Defines a label at `address` (E015, E013 or E012 when it cannot be).
void DefineLabel(CompileContext& context, std::string_view name, std::int32_t address);

/// Records that the cell at `cellAddress` waits for the label `name`.
void RecordReference(CompileContext& context, std::string_view name, std::int32_t cellAddress);

/// Defines an identifier (E015, E004 or E003 when it cannot be).
void DefineIdentifier(CompileContext& context, std::string_view name, std::int32_t value);

/// The first defined entry of that name (cut to 32 characters), or nullptr.
Symbol* FindIdentifier(CompileContext& context, std::string_view name);
Symbol* FindLabel(CompileContext& context, std::string_view name);

/// The first forward reference waiting at the cell, or nullptr.
const Symbol* ReferenceAt(const CompileContext& context, std::int32_t cellAddress);

/// Sets the used bit of an entry whose value an operand took.
inline void MarkUsed(Symbol& symbol) { symbol.flags |= kSymbolUsed; }

/// Notes where a name stands in the current line (its folded column; the
/// compile driver turns it into the source column), with recordPlaces only.
void RecordNamePlace(CompileContext& context, std::string_view name, std::size_t column, std::size_t length,
                     bool label, bool definition);

/// Empties both tables and their indexes.
void ClearSymbols(CompileContext& context);

}  // namespace zq
