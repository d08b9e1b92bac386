// The whole state of one compilation: position, options, the line being
// compiled and the message, identifier and label tables. The document owns one
// and hands it to CompileDocument together with its source text and cells.
#pragma once

#include <array>
#include <cstdint>
#include <functional>  // std::hash, std::equal_to<> for the name indexes
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/Stores.h"

namespace zq {

inline constexpr int kPlaceholderBase = 4096;  // added to every placeholder
inline constexpr int kMessageCapacity = 1020;
inline constexpr int kSymbolCapacity = 29999;  // each of the two symbol tables
inline constexpr int kBaseListCapacity = 10000;
inline constexpr std::size_t kNameLength = 32;   // stored characters of a name
inline constexpr std::size_t kLineLength = 256;  // 255 characters and the last one
inline constexpr std::size_t kMessageArgumentLength = 37;
inline constexpr std::size_t kTextBufferLength = 255;  // characters of one .TEXT

/// One error or warning: code 1..15 (E001..E015) or 101..105 (W001..W005).
struct Message {
  int code = 0;
  int line = 0;
  std::string text;  // empty when none was given or it was too long
  // The byte column in the source line of the word the message is about, or
  // -1 when the compiler knows none (kept only with recordPlaces).
  int column = -1;
};

inline constexpr int kSymbolDefined = 1;
inline constexpr int kSymbolUsed = 2;
inline constexpr int kForwardReference = 2;  // the flags value of a forward reference

/// An identifier, a label definition or a forward reference to a label.
struct Symbol {
  std::string name;  // upper case, at most 32 characters
  std::int32_t value = 0;
  int line = 0;
  int flags = 0;
};

/// An address at which a base was set, with the line that set it.
struct BaseEntry {
  int address = 0;
  int line = 0;
};

/// A definition or a use of a label or identifier where it stands in the
/// source: byte column and length in the line as read (cp1251, before upper
/// case and blank folding).
struct NamePlace {
  std::string name;  // as the tables keep it: upper case, at most 32 characters
  int line = 0;
  int column = 0;
  int length = 0;
  bool label = false;  // a label; otherwise an identifier
  bool definition = false;
};

/// The cells one source line compiled to: the first one's address and how
/// many were written (0 and -1 for a line without code).
struct LineCells {
  std::int32_t first = -1;
  std::int32_t count = 0;
};

/// A stretch of a folded line whose columns stand at a fixed distance from
/// those of the line as read.
struct FoldRun {
  std::uint16_t folded = 0;
  std::uint16_t source = 0;
};

/// Hashes names as strings or string views, so look-ups need no copy.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
};
using NameIndex = std::unordered_map<std::string, int, NameHash, std::equal_to<>>;

struct CompileContext {
  CellStore* cells = nullptr;  // the store being compiled into
  std::int32_t placeholderBase = kPlaceholderBase;
  std::int32_t address = 0;
  std::int32_t lineNumber = 0;
  std::int32_t value = -1;
  std::string labelName;
  std::string identName;
  std::string textBuffer;
  bool hexAddressing = false;
  bool warnings = false;
  std::int32_t base = 0;
  std::string lineText;
  // The cells written so far, [usedFrom, usedTo): those within that were not
  // written hold the empty placeholder, and those outside count as empty
  // whatever they hold, so that a compilation touches only what its program
  // spans until the second pass sets the empty cells.
  std::int32_t usedFrom = 0;
  std::int32_t usedTo = 0;

  std::vector<Message> messages;
  bool messagesOverflowed = false;  // the one overflow entry is shown after them
  std::vector<Symbol> identifiers;
  std::vector<Symbol> labels;
  std::vector<BaseEntry> baseList;  // ascending by address

  // Indexes over the tables, keeping their first-match order: the first
  // defined entry of a name, and the first forward reference waiting at a cell.
  NameIndex identifierIndex;
  NameIndex labelIndex;
  std::vector<int> referenceAt;      // per cell: label table entry, or -1
  std::vector<int> referencedCells;  // the cells whose referenceAt entry is set

  bool succeeded = false;  // no message after the last compilation

  // For the editors: with recordPlaces set, a compilation also keeps where each
  // name is defined and used, the cells of every line and the column of each
  // message. Off for plain compilations, which need none of it.
  bool recordPlaces = false;
  std::vector<NamePlace> namePlaces;  // in source order
  std::vector<LineCells> lineCells;   // per source line, line 1 first
  std::int32_t wordColumn = -1;       // the word being compiled, in the folded line
  std::int32_t lineFirstCell = -1;    // the cells written for the current line
  std::int32_t lineCellCount = 0;
  // Where the folded current line came from (noted with recordPlaces only):
  // from each run's folded column on, the columns stand at run.source plus
  // their distance from run.folded (a run begins where folding shifted them);
  // a column from foldedLength on stands at foldedPastEnd. foldedLength is -1
  // until the line is folded.
  std::array<FoldRun, kLineLength> foldRuns{};
  std::int32_t foldRunCount = 0;
  std::int32_t foldedLength = -1;
  std::int32_t foldedPastEnd = 0;
};

}  // namespace zq
