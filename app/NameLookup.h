// Go to definition and the address of a line, from what the last compilation recorded (the
// compile context's name places and line cells), for the window's editor.
#pragma once

#include <optional>
#include <string>

#include "compiler/CompileContext.h"

namespace zq {

/// The definition of the label or identifier whose use or definition covers byte `column` of
/// source line `line` (counted from 1), or nothing when no recorded name stands there or the
/// name has no definition.
std::optional<NamePlace> DefinitionAt(const CompileContext& context, int line, int column);

/// What the status bar says of source line `line`'s cells: "Адрес 0012" or "Адрес 0012-0014";
/// empty for a line without code or one the last compilation did not reach.
std::string LineAddressText(const CompileContext& context, int line);

}  // namespace zq
