// What zq backup writes and zq restore reads: one file per memory area under
// its kind's extension, and backup.ini naming the calculator, the date and each
// file's checksum.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zq::cli {

struct BackupArea {
  char kind;              // the read dialog's kind letter
  std::string_view file;  // its name in the backup folder
  bool writable;          // restore sends it back (a screen is read only)
};

/// Every area, in the order a backup reads them.
std::span<const BackupArea> BackupAreas();

/// The order a restore writes them: the data first, the program last.
inline constexpr std::string_view kRestoreOrder = "DBTNP";

inline constexpr std::string_view kBackupIndex = "backup.ini";

/// True for the names of the files a backup writes: an area's file or backup.ini.
bool IsBackupFileName(std::string_view name);

/// CRC-32 (the polynomial of zip and PNG) of `bytes`.
std::uint32_t Crc32(std::string_view bytes);

/// The index of a backup: the calculator (UTF-8), the date, and each file's
/// checksum; its files lie beside it, or in its subfolder `folder` while a
/// backup is being put in place.
struct BackupIndex {
  std::string calculator;
  std::string date;
  int port = 0;
  int network = 0;
  std::string folder;  // one name, no separators; empty: the files are beside backup.ini
  std::map<std::string, std::uint32_t> checksums;
};

std::string FormatBackupIndex(const BackupIndex& index);
/// The index from its text (UTF-8, with or without a byte-order mark; LF or
/// CR LF); nothing when it is not one.
std::optional<BackupIndex> ParseBackupIndex(std::string_view text);

/// Where the file `name` of the backup whose index lies in `dir` is.
std::string BackupFilePath(const std::string& dir, const BackupIndex& index, std::string_view name);

}  // namespace zq::cli
