// Whole-file reads and writes for the document and the command line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace zq::framework {

/// Reads at most `limit` bytes from the start of the file; the rest of a longer
/// file is ignored. Empty when the file cannot be opened or read; `error` then
/// holds the system's reason.
std::optional<std::string> ReadFilePrefix(const std::string& path, std::size_t limit,
                                          std::string* error = nullptr);

/// Writes `bytes` to a temporary file in the target's folder and renames it over
/// the target only after a complete write, so that a failed or interrupted write
/// leaves an existing file untouched. The new file keeps the old one's
/// permissions; a link is written through; an existing file that may not be
/// written is refused. False on failure, with the reason in `error`.
bool WriteFileAtomically(const std::string& path, std::string_view bytes,
                         std::string* error = nullptr);

}  // namespace zq::framework
