/*
 * Works out how many bytes a file needs to cover its area, from its kind and, for programs and
 * notepads, from its contents as well.
 */
#include "cli/WholeFileSize.h"

#include <algorithm>
#include <cstdint>

#include "core/Stores.h"

namespace zq::cli {

namespace {

constexpr std::size_t kPageBytes = 2 * kCellsPerPage;  // byte and mark of 100 cells
constexpr std::size_t kNotepadHeader = 4;
constexpr std::size_t kScreenFileSize = 4 + 1024;

// Reads a group number stored low byte first and caps it at the last group. The caller must make
// sure that both bytes exist.
int NotepadGroup(std::string_view bytes, std::size_t at) {
  const int value = static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
  return std::min(value, NotepadStore::kGroups - 1);
}

}  // namespace

std::optional<std::size_t> WholeFileSize(FileKind kind, std::string_view bytes) {
  switch (kind) {
    case kKindProgram: {
      // The start page, then whole pages: a part of a page is a cut file.
      const std::size_t pages = bytes.size() <= 1 ? 1 : (bytes.size() - 1 + kPageBytes - 1) / kPageBytes;
      // A file of 202 bytes has 201 after the start page, which touch 2 pages, so the whole size
      // is 401.
      return 1 + kPageBytes * std::max<std::size_t>(pages, 1);
    }
    case kKindDecimal: return sizeof(DecimalStore::bytes);
    case kKindBinary: return sizeof(BinaryStore::bytes);
    case kKindText: return sizeof(TextStore::bytes);
    case kKindScreen: return kScreenFileSize;
    case kKindNotepad: {
      if (bytes.size() < kNotepadHeader) return kNotepadHeader + NotepadStore::kGroupBytes;
      const int first = NotepadGroup(bytes, 0);
      // A last group below the first is raised to it, so the size covers at least one group.
      const int last = std::max(NotepadGroup(bytes, 2), first);
      return kNotepadHeader + static_cast<std::size_t>(NotepadStore::kGroupBytes) * (last - first + 1);
    }
    default: return std::nullopt;
  }
}

}  // namespace zq::cli
