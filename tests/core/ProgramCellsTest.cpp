#include "tests/support/ImageBytes.h"
#include "core/ProgramCells.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zq {
namespace {

constexpr std::int32_t kOld = 0x1234;  // what an earlier program left in a cell

struct ProgramCellsTest : ::testing::Test {
  std::unique_ptr<FileImage> image = std::make_unique<FileImage>();
  CellStore store;

  ProgramCellsTest() { store.cells.fill(kOld); }

  // A program image: start page byte, then `cells` cells of byte (i mod 256) and mark i mod 3.
  void Load(std::uint8_t startByte, int cells, int extraBytes = 0) {
    std::string data(1, static_cast<char>(startByte));
    for (int i = 0; i < cells; ++i) {
      data += static_cast<char>(i & 0xFF);
      data += static_cast<char>(i % 3);
    }
    data.append(static_cast<std::size_t>(extraBytes), '\x77');
    image->Assign(data);
    LoadProgramCells(*image, store);
  }
  static std::int32_t Cell(int i) { return (i & 0xFF) + 256 * (i % 3); }
};

TEST_F(ProgramCellsTest, TooShortImagesHoldNoCells) {
  Load(5, 0);  // the start page alone
  EXPECT_EQ(image->Length(), 0u);
  EXPECT_EQ(store.pageCount, 0);
  EXPECT_EQ(store.cells[0], kOld);
  EXPECT_EQ(store.cells[500], kOld);

  Load(5, 0, 1);  // a start page and half a cell
  EXPECT_EQ(image->Length(), 1u);
  EXPECT_EQ(store.startPage, 5);
  EXPECT_EQ(store.pageCount, 0);
  EXPECT_EQ(store.cells[500], kOld);
}

TEST_F(ProgramCellsTest, PartialPageIsPaddedWithHexFF) {
  Load(3, 20, 1);  // 42 bytes: 20 cells and a stray byte
  EXPECT_EQ(store.startPage, 3);
  EXPECT_EQ(store.pageCount, 1);
  EXPECT_EQ(image->Length(), 201u);
  for (int i = 0; i < 20; ++i) EXPECT_EQ(store.cells[300 + i], Cell(i)) << i;
  for (int i = 20; i < 100; ++i) EXPECT_EQ(store.cells[300 + i], 511) << i;
  EXPECT_EQ(zq::test::ImageByte(*image, 1 + 2 * 20), 0xFF);
  EXPECT_EQ(zq::test::ImageByte(*image, 2 + 2 * 20), 0x01);
  EXPECT_EQ(zq::test::ImageByte(*image, 200), 0x01);
  EXPECT_EQ(store.cells[299], kOld);
  EXPECT_EQ(store.cells[400], kOld);
}

// A lean image (zq show's) grows only as far as its padding reaches: the end of its last page.
TEST(ProgramCellsLean, ImageGrowsToItsLastPage) {
  CellStore store;
  FileImage image = FileImage::Lean(std::string("\x03\x51\x00\x12\x00", 5));
  LoadProgramCells(image, store);
  EXPECT_EQ(image.Size(), 201u);
  EXPECT_EQ(image.Length(), 201u);
  EXPECT_EQ(store.cells[301], 0x12);
  EXPECT_EQ(store.cells[399], 511);
  EXPECT_EQ(zq::test::ImageByte(image, 200), kMarkHex);

  FileImage one = FileImage::Lean("\x05");
  LoadProgramCells(one, store);
  EXPECT_EQ(one.Size(), 1u);
  EXPECT_EQ(one.Length(), 0u);
}

TEST_F(ProgramCellsTest, StartPageByte) {
  const struct {
    std::uint8_t byte;
    int page;
  } cases[] = {{0, 0}, {42, 42}, {99, 99}, {0x64, 99}, {0x7F, 99}, {0x80, 0}, {0xC8, 0}, {0xFF, 0}};
  for (const auto& c : cases) {
    Load(c.byte, 100);
    EXPECT_EQ(store.startPage, c.page) << static_cast<int>(c.byte);
    EXPECT_EQ(store.cells[c.page * 100 + 7], Cell(7));
  }
}

TEST_F(ProgramCellsTest, PagesBeyondProgramMemoryAreDropped) {
  Load(99, 300);
  EXPECT_EQ(store.pageCount, 1);
  EXPECT_EQ(image->Length(), 201u);
  EXPECT_EQ(store.cells[9999], Cell(99));
  EXPECT_EQ(store.cells[10000], kOld);  // the wrap cells repeat cells 0 and 1
  EXPECT_EQ(store.cells[10001], kOld);

  Load(0, 10050);  // more cells than program memory holds
  EXPECT_EQ(store.pageCount, 100);
  EXPECT_EQ(image->Length(), 20001u);
  EXPECT_EQ(store.cells[10000], store.cells[0]);
  EXPECT_EQ(store.cells[10001], store.cells[1]);
}

TEST_F(ProgramCellsTest, StoreWritesTheLoadedPagesBack) {
  std::unique_ptr<FileImage> again = std::make_unique<FileImage>();
  Load(7, 200);
  std::string original(image->View());
  StoreProgramCells(store, *again);
  EXPECT_EQ(again->View(), original);

  store.cells[700] = 4096 + 512 + 3;  // a compiler placeholder keeps its mark byte
  StoreProgramCells(store, *again);
  EXPECT_EQ(zq::test::ImageByte(*again, 1), 0x03);
  EXPECT_EQ(zq::test::ImageByte(*again, 2), 18);

  store.startPage = 98;
  store.pageCount = 5;  // only pages 98 and 99 exist
  StoreProgramCells(store, *again);
  EXPECT_EQ(again->Length(), 401u);
  EXPECT_EQ(zq::test::ImageByte(*again, 0), 98);
}

TEST_F(ProgramCellsTest, ChecksumsCoverTheLowBytesOfTheLoadedPages) {
  Load(2, 100);
  Checksums sums = ProgramChecksums(store);
  std::int64_t add = 0;
  int x = 0;
  for (int i = 0; i < 100; ++i) add += i, x ^= i;
  EXPECT_EQ(sums.add, add);
  EXPECT_EQ(sums.exclusiveOr, x);

  store.cells.fill(0xFF + 2 * 256);
  store.startPage = 0;
  store.pageCount = 100;
  sums = ProgramChecksums(store);
  EXPECT_EQ(sums.add, 2'550'000);
  EXPECT_EQ(sums.exclusiveOr, 0);
}

TEST(ScreenPixel, BitsOfTheScreenPages) {
  auto image = std::make_unique<FileImage>();
  std::string data(1028, '\0');
  data[4] = 0x01;                           // x 0, y 0
  data[4 + 127] = static_cast<char>(0x80);  // x 127, y 7
  data[4 + 128 * 7 + 5] = 0x40;             // x 5, y 62
  image->Assign(data);
  const struct {
    int x, y;
    bool set;
  } cases[] = {{0, 0, true},   {0, 1, false},  {127, 7, true},  {127, 6, false}, {5, 62, true},
               {5, 63, false}, {-1, 0, false}, {128, 0, false}, {0, 64, false},  {0, -1, false}};
  for (const auto& c : cases) EXPECT_EQ(ScreenPixel(*image, c.x, c.y), c.set) << c.x << "," << c.y;

  image->Assign(data.substr(0, 100));  // a shorter file reads as zero-filled
  EXPECT_TRUE(ScreenPixel(*image, 0, 0));
  image->Room(4 + 127, 1)[0] = 0x80;
  EXPECT_FALSE(ScreenPixel(*image, 127, 7));
}

}  // namespace
}  // namespace zq
