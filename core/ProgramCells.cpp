#include "core/ProgramCells.h"

#include <algorithm>  // std::clamp, std::min

namespace zq {

namespace {

constexpr std::uint8_t kPadByte = 0xFF;  // a padding cell is hex data FFh (value 511)
constexpr std::uint8_t kPadMark = kMarkHex;

/// The loaded pages, kept inside program memory whatever the store says.
struct PageRange {
  int first = 0;
  int count = 0;
};

PageRange LoadedPages(const CellStore& store) {
  int first = std::clamp(store.startPage, 0, kPageCount - 1);
  int count = std::clamp(store.pageCount, 0, kPageCount - first);
  return {first, count};
}

constexpr std::size_t kProgramImageSize = 1 + 2 * kCellCount;

// StoreProgramCells writes up to 10000 cells behind the start page byte; the
// capacity holds them, so the space is always there.
std::uint8_t* ProgramRoom(FileImage& image) {
  image.MakeRoom(kProgramImageSize);
  return image.Room(0, kProgramImageSize).data();
}

}  // namespace

void LoadProgramCells(FileImage& image, CellStore& store) {
  if (image.Length() < 2) {
    image.SetLength(0);
    store.startPage = 0;
    store.pageCount = 0;
    return;
  }
  int n = static_cast<int>(std::min<std::size_t>((image.Length() - 1) / 2, kCellCount));
  int whole = (n + kCellsPerPage - 1) / kCellsPerPage * kCellsPerPage;
  // Room for the cells up to the end of the last page, which padding fills; no more, so that a
  // short program does not grow a lean image to the size of all program memory.
  const std::size_t room = 1 + 2 * static_cast<std::size_t>(whole);
  image.MakeRoom(room);
  std::uint8_t* bytes = image.Room(0, room).data();
  int start = static_cast<std::int8_t>(bytes[0]);
  start = std::clamp(start, 0, kPageCount - 1);

  for (int i = n; i < whole; ++i) {
    bytes[1 + 2 * i] = kPadByte;
    bytes[2 + 2 * i] = kPadMark;
  }
  n = std::min(whole, (kPageCount - start) * kCellsPerPage);

  std::int32_t* cells = store.cells.data() + start * kCellsPerPage;
  for (int i = 0; i < n; ++i) cells[i] = bytes[1 + 2 * i] + 256 * bytes[2 + 2 * i];
  store.cells[kCellCount] = store.cells[0];
  store.cells[kCellCount + 1] = store.cells[1];

  image.SetLength(static_cast<std::size_t>(2 * n + 1));
  store.startPage = start;
  store.pageCount = n / kCellsPerPage;
}

void StoreProgramCells(const CellStore& store, FileImage& image) {
  std::uint8_t* out = ProgramRoom(image);
  PageRange pages = LoadedPages(store);
  out[0] = static_cast<std::uint8_t>(pages.first);
  const std::int32_t* cells = store.cells.data() + pages.first * kCellsPerPage;
  int n = pages.count * kCellsPerPage;
  for (int i = 0; i < n; ++i) {
    auto value = static_cast<std::uint32_t>(cells[i]);
    out[1 + 2 * i] = static_cast<std::uint8_t>(value & 0xFF);
    out[2 + 2 * i] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
  }
  image.SetLength(static_cast<std::size_t>(2 * n + 1));
}

Checksums ProgramChecksums(const CellStore& store) {
  PageRange pages = LoadedPages(store);
  const std::int32_t* cells = store.cells.data() + pages.first * kCellsPerPage;
  Checksums sums;
  for (int i = 0; i < pages.count * kCellsPerPage; ++i) {
    int low = static_cast<int>(static_cast<std::uint32_t>(cells[i]) & 0xFF);
    sums.add += low;
    sums.exclusiveOr ^= low;
  }
  return sums;
}

bool ScreenPixel(const FileImage& image, int x, int y) {
  if (x < 0 || x >= ScreenStore::kWidth || y < 0 || y >= ScreenStore::kHeight) return false;
  std::size_t index = 4 + static_cast<std::size_t>(ScreenStore::kWidth * (y / 8) + x);
  auto byte = image.Read(index, 1);
  if (index >= image.Length() || byte.empty()) return false;  // reads as zero-filled
  return (byte[0] >> (y % 8)) & 1;
}

}  // namespace zq
