// Where a subcommand's output goes and whether it may go there: "-" is standard
// output; a device or a pipe is written in place; a regular file is replaced
// whole. Everything is checked before any work starts, so that a long read or a
// compilation is not done for an output that cannot take it, and no input is
// ever written over.
#pragma once

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

#include "cli/CommandTable.h"
#include "core/FileKind.h"

namespace zq::cli {

/// "-" names standard input or standard output, as Unix tools take it.
inline bool IsStandardStream(std::string_view path) { return path == "-"; }

/// The kind an output is written as when it is none of the seven (a BMP picture).
inline constexpr FileKind kNoFileKind = kKindUnknown;

/// What a file of `kind` holds, in messages: "a program", "decimal data",
/// "a graphic screen"; "a picture" for kNoFileKind.
std::string_view KindContent(FileKind kind);

/// Checks an output before any work: its extension is not another kind's (one
/// that is no kind's, such as .bin or .txt, is fine), it is not one of `inputs`
/// (by device and inode, so also through a link or another name), and it can be
/// written (not a folder, its folder takes a new file). False, with one line on
/// stderr, when it may not be written.
bool CheckOutput(const std::string& path, FileKind kind, std::span<const std::string> inputs, Streams io);

/// Writes `bytes` to the output checked by CheckOutput ("-": standard output);
/// false, with "cannot write PATH: why" on stderr, when that failed.
bool WriteOutput(const std::string& path, std::string_view bytes, Streams io);

/// WriteOutput for what cannot be had again (a read from the calculator): when
/// the write fails, the bytes are kept in a new file NAME.kept.EXT (`extension`
/// that of their kind) as KeepInNewFile makes it, and stderr says where. False
/// when PATH was not written.
bool WriteOutputOrKeep(const std::string& path, std::string_view bytes, std::string_view extension, Streams io);

/// Keeps `bytes` that may not go to the output `path` in a file of their own,
/// never over one that is there: NAME.LABEL.EXT beside a regular PATH (NAME its
/// name without the extension, EXT `extension`, so the file opens as its kind),
/// NAME.LABEL2.EXT and on when that is taken; in the temporary folder, as
/// zq-read.LABEL.EXT, when PATH is standard output, a device or a pipe, or its
/// folder takes nothing. The file's path; empty when no folder took the bytes.
std::string KeepInNewFile(const std::string& path, std::string_view bytes, std::string_view label,
                          std::string_view extension);

/// Flushes `out`; when that fails, the system's reason at this moment (errno)
/// is kept with the stream unless one is kept already, since the first failure
/// is the one to tell: later calls (a terminal's checks, a file's) change errno
/// long before the end of a run. False when not everything went out.
bool FlushKeepingReason(std::ostream& out);

/// Why writing `out` failed, as kept by FlushKeepingReason ("Broken pipe");
/// "write error" when no reason is known.
std::string WriteFailure(std::ostream& out);

/// Flushes standard output; false, with "cannot write standard output: why" on
/// stderr, when what was printed did not all go out (a full device, a closed pipe).
bool FlushOutput(Streams io);

}  // namespace zq::cli
