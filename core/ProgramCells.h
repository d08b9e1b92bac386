// Moving program cells between a program file image and the CellStore.
#pragma once

#include <cstdint>

#include "core/FileImage.h"
#include "core/Stores.h"

namespace zq {

inline constexpr int kMarkCommand = 0;  // command code or operand byte
inline constexpr int kMarkHex = 1;      // hex data
inline constexpr int kMarkText = 2;     // text data
// marks 3 and above are undefined

/// Unpacks a program image into the cells (and pads the image in place to whole
/// pages); sets start page, page count and the image length as the rules say.
void LoadProgramCells(FileImage& image, CellStore& store);

/// Packs the pages startPage .. startPage + pageCount - 1 into a program image.
void StoreProgramCells(const CellStore& store, FileImage& image);

struct Checksums {
  std::int64_t add = 0;  // sum of the low bytes
  int exclusiveOr = 0;   // xor of the low bytes
};

/// ADD and XOR over the low bytes of the cells of the loaded pages.
Checksums ProgramChecksums(const CellStore& store);

/// The screen pixel at column x (0..127), row y (0..63, 0 at the top) of a
/// screen file image (header of 4 bytes first); true when set (dark).
bool ScreenPixel(const FileImage& image, int x, int y);

}  // namespace zq
