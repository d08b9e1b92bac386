// The seven file kinds: letters, names, extensions, filters and image sizes.
#pragma once

#include <string_view>

namespace zq {

/// One character naming the kind of the open file; '0' means not recognised.
/// A letter outside the table (possible through the name rule) is kept as it is
/// and renders as not recognised.
using FileKind = char;

inline constexpr FileKind kKindProgram = 'P';
inline constexpr FileKind kKindSource = 'L';
inline constexpr FileKind kKindDecimal = 'D';
inline constexpr FileKind kKindBinary = 'B';
inline constexpr FileKind kKindText = 'T';
inline constexpr FileKind kKindNotepad = 'N';
inline constexpr FileKind kKindScreen = 'I';
inline constexpr FileKind kKindUnknown = '0';

struct FileKindInfo {
  FileKind letter;
  std::string_view menuText;     // cp1251, e.g. "Программа"
  std::string_view extension;    // ".zqp"
  std::string_view filterLabel;  // cp1251, "Программа ZQ (*.zqp)"
  std::string_view pattern;      // "*.zqp"
};

/// The eight Open/Save filters in dialog order (index 1..8); the last is "Все файлы (*.*)".
const FileKindInfo* FileKinds();  // 8 entries
inline constexpr int kFilterCount = 8;

/// The table row of a kind letter, or nullptr for '0' and unknown letters.
const FileKindInfo* FindFileKind(FileKind kind);

/// The kind from a name alone: upper-cased, longer than 4 characters, ending in
/// ".ZQ" and one more character, which is the kind letter; otherwise '0'.
FileKind KindFromFileName(std::string_view name);

/// Filter 1..7 gives P L D B T N I; 8 (all files) and anything else give '0'.
FileKind KindFromFilterIndex(int index);

/// The inverse, for the initial selection of the Open dialog: P → 1 … I → 7, else 8.
int FilterIndexFromKind(FileKind kind);

}  // namespace zq
