// Placeholders: cells whose byte is not known yet (a forward reference) or could
// not be formed (after an error). Each is placeholderBase + 512 + kind.
#pragma once

#include <cstdint>

#include "compiler/CompileContext.h"

namespace zq {

enum class Placeholder : int {
  Empty = 0,          // every cell at the start; further cells of a multi-cell placeholder
  PageReference = 1,  // one-byte page address of a command
  LongReference = 2,  // two command cells: packed v / 100, v mod 100
  FailedOperand = 3,  // stays
  Number = 4,         // .NUM: four digit commands
  FailedNumber = 5,   // .NUMD / .NUMI out of range: stays
  HighDigits = 6,     // .NUMH
  LowDigits = 7,      // .NUML
  HighAddress = 8,    // .DAH
  HighPart = 9,       // .DDH
  LowPart = 10,       // .DDL and the second cell of .DD
  Pair = 11,          // .DD
  LowAddress = 12,    // .DAL
  ThreeDigits = 13,   // .NUMT
  BaseRelative = 14,  // .DBB and relative macro operands
  Decrement = 15,     // .NUMD
  Increment = 16,     // .NUMI
  Word = 17,          // .DW
  RelativeWord = 18,  // .DWB
};

inline constexpr int kPlaceholderKinds = 19;

/// The cell value of a placeholder.
inline std::int32_t PlaceholderCell(Placeholder kind) { return kPlaceholderBase + 512 + static_cast<int>(kind); }

inline constexpr std::int32_t kEmptyCell = kPlaceholderBase + 512;

/// Cell values for bytes entered as data and as text.
inline std::int32_t DataCell(int byte) { return 256 + (byte & 0xFF); }
inline std::int32_t TextCell(int byte) { return 512 + (byte & 0xFF); }

}  // namespace zq
