// Whole files for the tests: a file's bytes, and a file written with exact bytes.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "framework/NativePath.h"

namespace zq {

/// The bytes of `path`; empty when it cannot be read.
inline std::string ReadWholeFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Writes `bytes` to `path`, replacing what it held.
inline void WriteWholeFile(const std::filesystem::path& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Path bytes as the programs hold them (UTF-8 on Windows, see framework/NativePath.h).
inline std::string ReadWholeFile(const std::string& path) { return ReadWholeFile(framework::NativePath(path)); }
inline void WriteWholeFile(const std::string& path, std::string_view bytes) {
  WriteWholeFile(framework::NativePath(path), bytes);
}

}  // namespace zq
