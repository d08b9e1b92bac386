/*
 * Derives the folder from environment variables, the first usable one winning; with none the
 * result is an empty string.
 */
#include "framework/DataFolder.h"

#include <cstdlib>

#include "framework/NativePath.h"

namespace zq::framework {

std::string UserDataFolder() {
#ifdef _WIN32
  if (const char* appData = std::getenv("APPDATA"); appData && *appData) return PathBytes(NativePath(appData) / "zq");
#else
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return PathBytes(NativePath(xdg) / "zq");
  // An empty HOME is skipped, as it would yield a relative path.
  if (const char* home = std::getenv("HOME"); home && *home)
    return PathBytes(NativePath(home) / ".local" / "share" / "zq");
#endif
  return {};
}

}  // namespace zq::framework
