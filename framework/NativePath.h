// Paths as the programs hold them (bytes in a std::string) and as std::filesystem
// holds them.
//
// On POSIX the bytes are the path, whatever their encoding. On Windows the
// programs run with UTF-8 as their code page (platform/windows), so the bytes
// are UTF-8 while the system's names are UTF-16; the standard library's own
// narrow conversion there does not come back to the same bytes, and it throws
// on bytes that are not UTF-8, so every conversion goes through these two.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace zq::framework {

/// The file system's path for the path bytes `bytes`.
std::filesystem::path NativePath(std::string_view bytes);

/// The path bytes of `path`, as NativePath takes them.
std::string PathBytes(const std::filesystem::path& path);

/// `bytes` made absolute against the current folder, its "." parts left out; ".." is kept, as a
/// link on the way may lead elsewhere than the folder before it. The bytes of the name are not
/// converted. Unchanged when already absolute, empty, or when the current folder is not known.
std::string AbsolutePath(std::string_view bytes);

}  // namespace zq::framework
