// The stores into which a file image is unpacked, one of each, and their markers.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

namespace zq {

inline constexpr int kCellCount = 10000;  // 100 pages of 100 cells
inline constexpr int kPageCount = 100;
inline constexpr int kCellsPerPage = 100;

/// Program cells: mark × 256 + byte per address, plus two wrap cells after cell
/// 9999 that repeat cells 0 and 1. The compiler also keeps placeholders here.
struct CellStore {
  std::array<std::int32_t, kCellCount + 2> cells{};
  int startPage = 0;
  int pageCount = 0;
};

/// Decimal registers 0..999, 8 bytes each (DecimalNumber format).
struct DecimalStore {
  static constexpr int kRegisters = 1000;
  std::array<std::uint8_t, 8 * kRegisters> bytes{};
};

/// Binary registers 1000..5095: register 1000 + i at byte i.
struct BinaryStore {
  static constexpr int kFirstRegister = 1000;
  static constexpr int kRegisters = 4096;
  std::array<std::uint8_t, kRegisters> bytes{};
};

/// The text area: 128 lines of 24 bytes in the calculator's code page.
struct TextStore {
  static constexpr int kLines = 128;
  static constexpr int kLineLength = 24;
  std::array<std::uint8_t, kLines * kLineLength> bytes{};
};

/// The notepad: 16384 groups of 4 records of 8 bytes, and the groups in use.
struct NotepadStore {
  static constexpr int kGroups = 16384;
  static constexpr int kGroupBytes = 32;
  std::array<std::uint8_t, kGroups * kGroupBytes> bytes{};
  int firstGroup = 0;
  int lastGroup = kGroups - 1;  // the whole notepad until a file or a read narrows it
};

/// The graphic screen's 1024 bytes (image bytes 4..1027): 8 pages of 128 columns.
struct ScreenStore {
  static constexpr int kWidth = 128;
  static constexpr int kHeight = 64;
  std::array<std::uint8_t, 1024> bytes{};
};

/// All stores with the two markers; once set, a marker stays set.
struct Stores {
  CellStore cells;
  DecimalStore decimal;
  BinaryStore binary;
  TextStore text;
  NotepadStore notepad;
  ScreenStore screen;
  bool textFormatted = false;  // the text area is laid out as 128 lines of 24
  bool screenLoaded = false;   // the screen store holds a rendered screen
};

/// Frees the stores that MakeStores made.
struct StoresDeleter {
  void operator()(Stores* stores) const;
};
using StoresPtr = std::unique_ptr<Stores, StoresDeleter>;

/// Stores as Stores{} leaves them, on the heap, in memory that the system hands
/// out already zero-filled: a one-shot command touches only the pages of the
/// store it fills, not the whole half megabyte.
StoresPtr MakeStores();

}  // namespace zq
