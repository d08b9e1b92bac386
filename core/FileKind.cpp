/*
 * Ties each file kind to its name, extension and dialog filter through one constant table, and
 * finds a kind from a file name or a filter index and back. The table's order is the filter order,
 * so an index is an array position plus one.
 */
#include "core/FileKind.h"

#include "core/Cp1251.h"

namespace zq {

namespace {

// In the order of the Open/Save dialog's filters (index 1..8).
constexpr FileKindInfo kKinds[kFilterCount] = {
    {kKindProgram, "Программа"_cp, ".zqp", "Программа ZQ (*.zqp)"_cp, "*.zqp"},
    {kKindSource, "Исходный текст"_cp, ".zql", "Исходный текст (*.zql)"_cp, "*.zql"},
    {kKindDecimal, "Десятичные данные"_cp, ".zqd", "Десятичные данные (*.zqd)"_cp, "*.zqd"},
    {kKindBinary, "Двоичные данные"_cp, ".zqb", "Двоичные данные (*.zqb)"_cp, "*.zqb"},
    {kKindText, "Текст"_cp, ".zqt", "Текст ZQ (*.zqt)"_cp, "*.zqt"},
    {kKindNotepad, "Блокнот"_cp, ".zqn", "Блокнот ZQ (*.zqn)"_cp, "*.zqn"},
    {kKindScreen, "Графический экран"_cp, ".zqi", "Графический экран (*.zqi)"_cp, "*.zqi"},
    {kKindUnknown, "", "", "Все файлы (*.*)"_cp, "*.*"},
};

char UpperAscii(char ch) { return (ch >= 'a' && ch <= 'z') ? static_cast<char>(ch - 'a' + 'A') : ch; }

}  // namespace

const FileKindInfo* FileKinds() { return kKinds; }

const FileKindInfo* FindFileKind(FileKind kind) {
  // The last row, the filter for all files, is left out, so a kind outside the other rows gives
  // null.
  for (int i = 0; i < kFilterCount - 1; ++i)
    if (kKinds[i].letter == kind) return &kKinds[i];
  return nullptr;
}

FileKind KindFromFileName(std::string_view name) {
  // A bare extension such as ".zqp" has no name before it and counts as unknown.
  if (name.size() <= 4) return kKindUnknown;
  std::string_view tail = name.substr(name.size() - 4);
  if (tail[0] != '.' || UpperAscii(tail[1]) != 'Z' || UpperAscii(tail[2]) != 'Q') return kKindUnknown;
  // The last character itself, in upper case, is the kind: "a.zqp" gives 'P'.
  return UpperAscii(tail[3]);
}

FileKind KindFromFilterIndex(int index) {
  if (index < 1 || index > kFilterCount - 1) return kKindUnknown;
  return kKinds[index - 1].letter;
}

int FilterIndexFromKind(FileKind kind) {
  for (int i = 0; i < kFilterCount - 1; ++i)
    if (kKinds[i].letter == kind) return i + 1;
  // An unmatched kind selects the last filter, all files.
  return kFilterCount;
}

}  // namespace zq
