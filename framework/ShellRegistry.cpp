/*
 * Picks the desktop registry that matches the build platform and finds the path of the running
 * executable, so that registered commands can start this same program again.
 */
#include "framework/ShellRegistry.h"

#include <system_error>
#include <filesystem>

#include "framework/Win32ShellRegistry.h"
#include "framework/XdgShellRegistry.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace zq::framework {

std::unique_ptr<ShellRegistry> MakeSystemShellRegistry() {
#ifdef _WIN32
  return std::make_unique<Win32ShellRegistry>();
#else
  return std::make_unique<XdgShellRegistry>(XdgShellRegistry::DefaultDataHome(), true,
                                            XdgShellRegistry::DefaultSystemDataDirs());
#endif
}

std::string RunningExecutable(std::string_view fallback) {
#ifdef _WIN32
  wchar_t buffer[32768];
  DWORD n = GetModuleFileNameW(nullptr, buffer, 32768);
  // A return equal to the buffer size means the path was cut off, so the fallback is used rather
  // than a truncated path.
  if (n == 0 || n >= 32768) return std::string(fallback);
  // The explicit length n leaves the terminating null out of size, so path needs no trimming.
  int size = WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
  std::string path(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, buffer, static_cast<int>(n), path.data(), size, nullptr, nullptr);
  return path;
#else
  std::error_code ec;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || self.empty()) return std::string(fallback);
  return self.string();
#endif
}

}  // namespace zq::framework
