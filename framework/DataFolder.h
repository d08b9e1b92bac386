// The user's data folder of the program: where files it keeps for the user
// (not settings) go.
#pragma once

#include <string>

namespace zq::framework {

/// $XDG_DATA_HOME/zq (when absolute, else ~/.local/share/zq) on Linux,
/// %APPDATA%\zq on Windows; empty when no home is known. Not created.
std::string UserDataFolder();

}  // namespace zq::framework
