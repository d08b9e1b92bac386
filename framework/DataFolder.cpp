#include "framework/DataFolder.h"

#include <cstdlib>
#include <filesystem>

namespace zq::framework {

std::string UserDataFolder() {
  namespace fs = std::filesystem;
#ifdef _WIN32
  if (const char* appData = std::getenv("APPDATA"); appData && *appData) return (fs::path(appData) / "zq").string();
#else
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/') return (fs::path(xdg) / "zq").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "zq").string();
#endif
  return {};
}

}  // namespace zq::framework
