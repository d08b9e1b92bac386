/*
 * Checks how file kinds, named by single letters, are tied to dialog filters, menu texts and file
 * names, and how a file image holds its data. The filter table is walked in dialog order and
 * looked up in both directions, then with indexes and letters that have no row. The image tests
 * assign long, short and oversized data in turn to an ordinary and a lean image, and compare the
 * size held with the length in use.
 */
#include "tests/support/ImageBytes.h"
#include "core/FileKind.h"

#include <gtest/gtest.h>

#include "core/Cp1251.h"
#include "core/FileImage.h"

#include <string>

namespace zq {
namespace {

TEST(FileKind, FiltersInDialogOrder) {
  const struct {
    FileKind kind;
    std::string_view label;
    std::string_view pattern;
    std::string_view menu;
  } rows[] = {
      {'P', "Программа ZQ (*.zqp)"_cp, "*.zqp", "Программа"_cp},
      {'L', "Исходный текст (*.zql)"_cp, "*.zql", "Исходный текст"_cp},
      {'D', "Десятичные данные (*.zqd)"_cp, "*.zqd", "Десятичные данные"_cp},
      {'B', "Двоичные данные (*.zqb)"_cp, "*.zqb", "Двоичные данные"_cp},
      {'T', "Текст ZQ (*.zqt)"_cp, "*.zqt", "Текст"_cp},
      {'N', "Блокнот ZQ (*.zqn)"_cp, "*.zqn", "Блокнот"_cp},
      {'I', "Графический экран (*.zqi)"_cp, "*.zqi", "Графический экран"_cp},
      {'0', "Все файлы (*.*)"_cp, "*.*", ""},
  };
  // Filter indexes count from 1 while the table counts from 0, hence the index - 1.
  for (int index = 1; index <= kFilterCount; ++index) {
    const auto& row = rows[index - 1];
    const FileKindInfo& info = FileKinds()[index - 1];
    SCOPED_TRACE(index);
    EXPECT_EQ(info.letter, row.kind);
    EXPECT_EQ(info.filterLabel, row.label);
    EXPECT_EQ(info.pattern, row.pattern);
    EXPECT_EQ(info.menuText, row.menu);
    EXPECT_EQ(KindFromFilterIndex(index), row.kind);
    EXPECT_EQ(FilterIndexFromKind(row.kind), index);
    // The last row, for all files, is left out here: its letter '0' is no kind of its own, and
    // looking it up gives null.
    if (index < kFilterCount) {
      // Compares addresses, so the look-up must return the table's own entry.
      ASSERT_EQ(FindFileKind(row.kind), &info);
      EXPECT_EQ(info.extension, row.pattern.substr(1));
    }
  }
}

TEST(FileKind, UnknownIndexesAndLetters) {
  // Index 8 is the all-files row, whose letter is also the one for an unknown kind; the others lie
  // outside the table.
  for (int index : {-1, 0, 8, 9, 1000}) EXPECT_EQ(KindFromFilterIndex(index), kKindUnknown) << index;
  // Letters are matched by case, so 'p' is unknown although 'P' has a row.
  for (FileKind kind : {'0', 'Y', 'p', '\0'}) {
    EXPECT_EQ(FilterIndexFromKind(kind), kFilterCount) << kind;
    EXPECT_EQ(FindFileKind(kind), nullptr) << kind;
  }
}

// The kind is the last character of a ".zq?" ending, in upper case, even if no filter has that
// letter: "a.zq1" gives '1'. The name needs something before the dot, so ".zqp" alone gives '0'.
TEST(FileKind, KindFromFileName) {
  const struct {
    std::string_view name;
    FileKind kind;
  } cases[] = {
      {"PROG.ZQP", 'P'},  {"a.zqd", 'D'}, {"x.zqy", 'Y'}, {"SCREEN.ZQI", 'I'},    {"SCREEN.ZQ", '0'},
      {"notes.txt", '0'}, {".zqp", '0'},  {"a.zQn", 'N'}, {"/home/u/a.zqt", 'T'}, {"dir.zqp/file", '0'},
      {"a.zq1", '1'},     {"", '0'},      {"a_zqp", '0'}, {"a.xqp", '0'},
  };
  for (const auto& c : cases) EXPECT_EQ(KindFromFileName(c.name), c.kind) << c.name;
}

TEST(FileImage, AssignKeepsAtMostTheCapacityAndClearsTheRest) {
  FileImage image;
  image.Assign(std::string(5000, 'x'));
  EXPECT_EQ(image.Length(), 5000u);
  image.Assign("abc");
  EXPECT_EQ(image.View(), "abc");
  EXPECT_EQ(zq::test::ImageByte(image, 3), 0);
  // The last byte of the earlier, longer data must have been cleared as well.
  EXPECT_EQ(zq::test::ImageByte(image, 4999), 0);

  std::string big(FileImage::kCapacity + 10, 'y');
  // Marks the last byte that fits, to show that the cut takes the end of the data.
  big[FileImage::kCapacity - 1] = 'z';
  image.Assign(big);
  EXPECT_EQ(image.Length(), FileImage::kCapacity);
  EXPECT_EQ(image.Size(), FileImage::kCapacity);
  EXPECT_EQ(zq::test::ImageByte(image, FileImage::kCapacity - 1), 'z');

  image.Assign({});
  EXPECT_EQ(image.Length(), 0u);
}

TEST(FileImage, ALeanImageTakesJustTheDataAndGrowsZeroFilled) {
  FileImage image = FileImage::Lean();
  image.Assign(std::string(5000, 'x'));
  EXPECT_EQ(image.Size(), 5000u);
  image.Assign("abc");
  EXPECT_EQ(image.View(), "abc");
  ASSERT_EQ(image.Size(), 3u);  // nothing of the longer file behind it
  ASSERT_TRUE(image.MakeRoom(10));
  auto room = image.Read(0, 10);
  EXPECT_EQ(std::string(room.begin(), room.end()), std::string("abc") + std::string(7, '\0'));
  // Making room raises the size to 10 but leaves the length at 3.
  EXPECT_EQ(image.Length(), 3u);

  image.Assign(std::string(FileImage::kCapacity + 10, 'y'));
  EXPECT_EQ(image.Length(), FileImage::kCapacity);
  EXPECT_EQ(image.Size(), FileImage::kCapacity);
}

}  // namespace
}  // namespace zq
