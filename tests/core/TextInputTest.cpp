#include "core/TextInput.h"

#include <gtest/gtest.h>

#include <string>

#include "core/Cp1251.h"

namespace zq {
namespace {

TEST(TextInput, Utf8IsConvertedAndAnythingElseKeptAsCp1251) {
  struct Row {
    std::string in;
    std::string out;
    bool converted;
    // clang-format off
  } rows[] = {
      {".TEXT \"SUM\"\r\n", ".TEXT \"SUM\"\r\n", false},
      {".TEXT \"Сумма\"\r\n", std::string(".TEXT \"Сумма\"\r\n"_cp), true},
      {"\xEF\xBB\xBF" "Сумма\n", std::string("Сумма\n"_cp), true},    // byte-order mark dropped
      {"\xEF\xBB\xBF" "A\r\n", "A\r\n", true},
      {"€ ‰ Ё ё № \xC2\x98", "\x88 \x89 \xA8 \xB8 \xB9 \x98", true},  // cp1251's other letters
      {std::string("Сумма"_cp), std::string("Сумма"_cp), false},      // cp1251 is no UTF-8
      {"\xC0\x80 \xD0", "\xC0\x80 \xD0", false},                      // overlong, cut
      {"\xED\xA0\x80", "\xED\xA0\x80", false},                        // a surrogate
      {"Сумма \xFF", "Сумма \xFF", false},  // one stray byte: all taken as cp1251 bytes
      {"", "", false},
      // Long ASCII runs are looked at eight bytes at a time: what follows them counts.
      {"0123456789ABCDEF Сумма", "0123456789ABCDEF " + std::string("Сумма"_cp), true},
      {"0123456789ABCDEFG" + std::string("Сумма"_cp), "0123456789ABCDEFG" + std::string("Сумма"_cp), false},
      {"01234567Ё01234567\xFF", "01234567Ё01234567\xFF", false},
      {"0123456789ABCDEFGHIJKLMNOPQRSTU", "0123456789ABCDEFGHIJKLMNOPQRSTU", false},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.in);
    TextInput t = TakeTextInput(row.in);
    EXPECT_TRUE(t.ok);
    EXPECT_EQ(t.text, row.out);
    EXPECT_EQ(t.converted, row.converted);
    // Handed over, the bytes give the same text.
    TextInput owned = TakeOwnedTextInput(std::string(row.in));
    EXPECT_TRUE(owned.ok);
    EXPECT_EQ(owned.text, row.out);
    EXPECT_EQ(owned.converted, row.converted);
  }
}

TEST(TextInput, ACharacterCp1251LacksStopsAtItsLineAndColumn) {
  struct Row {
    std::string in;
    int line, column;
    char32_t character;
    // clang-format off
  } rows[] = {
      {"☃", 1, 1, 0x2603},
      {"ok\r\n.TEXT \"Я☃\"\r\n", 2, 9, 0x2603},
      {"\xEF\xBB\xBF" "a\nb\nЖж😀", 3, 3, 0x1F600},
      {"\xC2\x80", 1, 1, 0x80},  // a control character cp1251 gave to a letter
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.in);
    TextInput t = TakeTextInput(row.in);
    EXPECT_FALSE(t.ok);
    EXPECT_EQ(t.line, row.line);
    EXPECT_EQ(t.column, row.column);
    EXPECT_EQ(t.character, row.character);
  }
  EXPECT_EQ(DescribeTextInputError(TakeTextInput("ab☃")), "line 1, column 3: U+2603 has no place in code page 1251");
}

}  // namespace
}  // namespace zq
