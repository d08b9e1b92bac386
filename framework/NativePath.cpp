#include "framework/NativePath.h"

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>  // MultiByteToWideChar, WideCharToMultiByte
#endif

namespace zq::framework {

#ifdef _WIN32

// Bytes that are not UTF-8, and a lone surrogate in a system name, become
// U+FFFD; neither conversion fails or throws.
std::filesystem::path NativePath(std::string_view bytes) {
  // The conversion call rejects a length of 0, so an empty path is answered here.
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int wide = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0);
  std::wstring name(static_cast<std::size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, name.data(), wide);
  return std::filesystem::path(std::move(name));
}

std::string PathBytes(const std::filesystem::path& path) {
  const std::wstring& name = path.native();
  if (name.empty()) return {};
  const int size = static_cast<int>(name.size());
  // The explicit length means no terminating NUL is counted: the string gets the path's bytes
  // alone.
  const int narrow = WideCharToMultiByte(CP_UTF8, 0, name.data(), size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(narrow), '\0');
  WideCharToMultiByte(CP_UTF8, 0, name.data(), size, bytes.data(), narrow, nullptr, nullptr);
  return bytes;
}

#else

std::filesystem::path NativePath(std::string_view bytes) { return std::filesystem::path(bytes); }

std::string PathBytes(const std::filesystem::path& path) { return path.native(); }

#endif

std::string AbsolutePath(std::string_view bytes) {
  const std::filesystem::path given = NativePath(bytes);
  if (bytes.empty() || given.is_absolute()) return std::string(bytes);
  std::error_code ec;
  const std::filesystem::path whole = std::filesystem::absolute(given, ec);
  if (ec) return std::string(bytes);
  std::filesystem::path kept;
  for (const std::filesystem::path& part : whole)
    if (part != ".") kept /= part;
  return PathBytes(kept);
}

}  // namespace zq::framework
