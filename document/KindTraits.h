// What the document's commands ask of a kind: data or not, HTML form or not, its file filter.
#pragma once

#include <string>

#include "core/FileKind.h"
#include "framework/Prompts.h"

namespace zq {

/// The kinds that Set kind empties and re-renders as data: D, B, T, N and I.
inline bool IsDataKind(FileKind k) {
  return k == kKindDecimal || k == kKindBinary || k == kKindText || k == kKindNotepad || k == kKindScreen;
}

/// The kinds that have an HTML form: P, D, B and N.
inline bool HasHtml(FileKind k) {
  return k == kKindProgram || k == kKindDecimal || k == kKindBinary || k == kKindNotepad;
}

/// A row of the kind table as a file dialog filter.
inline framework::FileFilter FilterOf(const FileKindInfo& info) {
  return {std::string(info.filterLabel), std::string(info.pattern)};
}

}  // namespace zq
