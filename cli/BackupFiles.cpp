/*
 * Keeps the naming and the index format of a backup: which file each memory area goes to, where
 * those files lie, the checksum over their bytes, and the text of backup.ini in both directions.
 * FormatBackupIndex and ParseBackupIndex are a pair, so a change to a key or to the crc32: prefix
 * has to be made in both. The parser returns nothing rather than a partly filled index when a line
 * breaks its rules.
 */
#include "cli/BackupFiles.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>

#include "framework/NativePath.h"

namespace zq::cli {
namespace {

namespace fs = std::filesystem;

constexpr BackupArea kAreas[] = {
    {'P', "program.zqp", true}, {'D', "decimal.zqd", true}, {'B', "binary.zqb", true},
    {'T', "text.zqt", true},    {'N', "notepad.zqn", true}, {'I', "screen.zqi", false},
};

// Entry n is the remainder of the single byte n after eight shifts, lowest bit first, so that
// Crc32 can take a byte per step instead of a bit. It is worked out at compile time.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr auto kCrcTable = MakeCrcTable();

// Cuts CRs and spaces from the end only, so "Port=3 \r" becomes "Port=3"; leading spaces and tabs
// stay.
std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && (s.back() == '\r' || s.back() == ' ')) s.remove_suffix(1);
  return s;
}

}  // namespace

std::span<const BackupArea> BackupAreas() { return kAreas; }

bool IsBackupFileName(std::string_view name) {
  if (name == kBackupIndex) return true;
  for (const BackupArea& a : kAreas)
    if (a.file == name) return true;
  return false;
}

std::string BackupFilePath(const std::string& dir, const BackupIndex& index, std::string_view name) {
  const fs::path folder = index.folder.empty() ? framework::NativePath(dir)
                                               : framework::NativePath(dir) / framework::NativePath(index.folder);
  return framework::PathBytes(folder / framework::NativePath(std::string(name)));
}

// The register starts with all bits set and is inverted at the end, so leading zero bytes change
// the result; empty input gives 0.
std::uint32_t Crc32(std::string_view bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (unsigned char b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

std::string FormatBackupIndex(const BackupIndex& index) {
  // Folder is written only when it is set, because ParseBackupIndex refuses an empty value for it.
  std::string text = "[Backup]\nCalculator=" + index.calculator + "\nDate=" + index.date +
                     "\nPort=" + std::to_string(index.port) + "\nNetwork=" + std::to_string(index.network) +
                     (index.folder.empty() ? "" : "\nFolder=" + index.folder) + "\n\n[Files]\n";
  for (const auto& [name, crc] : index.checksums) {
    char hex[16];
    // Eight digits with leading zeros: 0x1A becomes "0000001a".
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(crc));
    text += name + "=crc32:" + hex + "\n";
  }
  return text;
}

std::optional<BackupIndex> ParseBackupIndex(std::string_view text) {
  // An editor on Windows saves UTF-8 with a byte-order mark in front.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  BackupIndex index;
  std::string_view section;
  bool seen = false;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = Trimmed(text.substr(0, end));
    // A last line without an LF takes all that is left, which ends the loop.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (line.empty()) continue;
    if (line.front() == '[') {
      section = line;
      seen = seen || section == "[Backup]";
      continue;
    }
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    const std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
    if (section == "[Backup]") {
      if (key == "Calculator") index.calculator = value;
      if (key == "Date") index.date = value;
      // A value that is not a number leaves the field at its default 0, and text after the digits
      // is ignored.
      if (key == "Port") std::from_chars(value.data(), value.data() + value.size(), index.port);
      if (key == "Network") std::from_chars(value.data(), value.data() + value.size(), index.network);
      if (key == "Folder") {
        // A subfolder of the backup's own, never a way out of it.
        if (value.empty() || value == "." || value == ".." || value.find_first_of("/\\:") != std::string_view::npos)
          return std::nullopt;
        index.folder = value;
      }
    } else if (section == "[Files]") {
      if (!value.starts_with("crc32:")) return std::nullopt;
      std::uint32_t crc = 0;
      const std::string_view hex = value.substr(6);
      auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), crc, 16);
      // The whole value has to be hex digits that fit 32 bits: an empty one, a ninth significant
      // digit or trailing text refuses the index.
      if (ec != std::errc() || ptr != hex.data() + hex.size()) return std::nullopt;
      index.checksums[std::string(key)] = crc;
    }
  }
  if (!seen) return std::nullopt;
  return index;
}

}  // namespace zq::cli
