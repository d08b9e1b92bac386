// The simulated calculator's memory areas to and from the system's file kinds.
#pragma once

#include <string>
#include <string_view>

#include "sim/SimCalculator.h"

namespace zq::sim {

/// Loads the area of file kind `kind` (P, D, B, T, N, I, and E for the main
/// screen) from a file image of that kind; false for another kind. A short
/// image fills what it has; a program file fills its pages only, a notepad
/// file its groups only.
bool LoadArea(SimMemory& memory, char kind, std::string_view image);

/// The whole area as a file image of its kind: all 100 program pages from
/// page 0 (marks 0), all 16384 notepad groups, the screens with the header
/// 0, 0, 128, 64. Empty for another kind.
std::string AreaImage(const SimMemory& memory, char kind);

/// The kinds with an area, in the order zqsim dumps them.
inline constexpr std::string_view kAreaKinds = "PDBTNIE";

/// The file extension for a dumped area (the main screen dumps as a screen file).
std::string_view AreaExtension(char kind);

}  // namespace zq::sim
