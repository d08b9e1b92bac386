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
std::optional<std::string> ReadFilePrefix(const std::string& path, std::size_t limit, std::string* error = nullptr);

/// Reads at most `limit` bytes of standard input, as ReadFilePrefix reads a file.
std::optional<std::string> ReadStandardInputPrefix(std::size_t limit, std::string* error = nullptr);

/// Writes `bytes` to a temporary file in the target's folder and renames it over
/// the target only after a complete write, so that a failed or interrupted write
/// leaves an existing file untouched. The new file keeps the old one's
/// permissions; a link is written through; an existing file that may not be
/// written is refused, and so is a regular file whose mode has no write bit,
/// even for root. False on failure, with the reason in `error`.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string* error = nullptr);

/// Whether the file at `path` may be written, by the rule WriteFileAtomically follows: true for a
/// new name, a device, a pipe or a writable file; false, with the reason in `error`, for a file
/// the user may not write or a regular file whose mode has no write bit (also for root). For
/// files that are added to rather than replaced (traces, logs).
bool MayWriteFile(const std::string& path, std::string* error = nullptr);

/// Writes `bytes` into a new file `path`, never over anything already there (a
/// file, a link, even one that names nothing). A failed write takes away the file
/// it made. False on failure, with the reason in `error`.
bool WriteNewFile(const std::string& path, std::string_view bytes, std::string* error = nullptr);

/// Puts the folder's entries (files renamed into it or made in it) onto the
/// disk, so that a later change cannot reach the disk before them. A no-op
/// where the system offers no such call (Windows); false when it failed.
bool SyncFolder(const std::string& path);

/// How an output path is written.
enum class OutputWay {
  kReplace,    // a regular file or a new name: replaced atomically
  kInPlace,    // a character device, a FIFO, a socket or an open descriptor's name
  kDirectory,  // a folder: refused
};

/// The way `path` is written, following symbolic links.
OutputWay OutputWayOf(const std::string& path);

/// True when both paths name one existing file (same device and inode, through
/// links and other names).
bool SameFile(const std::string& a, const std::string& b);

/// True when writing one of two outputs would write the other: one existing
/// file (SameFile), or, while neither exists, one path once the links on the
/// way to them are followed.
bool SameOutput(const std::string& a, const std::string& b);

/// Whether `path` can take the output before any work is done: a folder is
/// refused; for a regular file or a new name, a temporary file is created and
/// removed beside it (so a missing or closed folder is found now), and an
/// existing file must be writable, as WriteFileAtomically decides. False with
/// the reason in `error`.
bool CheckOutputPath(const std::string& path, std::string* error = nullptr);

/// Writes `bytes` to `path` the way OutputWayOf says: a device or a pipe in
/// place (its errors, such as a full device, reported), a regular file or a new
/// name through WriteFileAtomically, a folder refused.
bool WriteOutputPath(const std::string& path, std::string_view bytes, std::string* error = nullptr);

}  // namespace zq::framework
