/*
 * Checks the conversions between UTF-8 and CP1251, at compile time for literals and at run time
 * for strings, and the changes between CR LF and LF line ends.
 */
#include "core/Cp1251.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(Cp1251, LiteralsBecomeSingleBytesAtCompileTime) {
  constexpr std::string_view text = "Считывание завершено"_cp;
  // Nineteen letters and a space; in UTF-8 the same text takes 39 bytes.
  static_assert(text.size() == 20);
  EXPECT_EQ(text.substr(0, 3), "\xD1\xF7\xE8");
  EXPECT_EQ("Ёё№·¤"_cp, "\xA8\xB8\xB9\xB7\xA4");
  EXPECT_EQ("a\r\n"_cp, "a\r\n");
}

TEST(Cp1251, EveryByteSurvivesTheTripThroughUtf8) {
  std::string all;
  // The string starts with a zero byte, so the conversions must go by length.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  std::string utf8 = Cp1251ToUtf8(all);
  EXPECT_EQ(Utf8ToCp1251(utf8), all);
  EXPECT_EQ(Cp1251ToUtf8("\xC0\xFF\xB9"), "\xD0\x90\xD1\x8F\xE2\x84\x96");  // А я №
}

TEST(Cp1251, ForeignAndMalformedUtf8) {
  EXPECT_EQ(Utf8ToCp1251("\xE4\xB8\xAD"), "?");  // a CJK character
  EXPECT_EQ(Utf8ToCp1251("a\xD0"), "a\xD0");     // cut sequence kept as bytes
  // clang-format off
  EXPECT_EQ(Utf8ToCp1251("\xFF\x41"), "\xFF" "A");
  // clang-format on
}

TEST(Cp1251, LineEnds) {
  EXPECT_EQ(CrLfToLf("a\r\nb\rc\n"), "a\nb\rc\n");
  // An existing CR LF is not given a second CR.
  EXPECT_EQ(LfToCrLf("a\nb\r\nc"), "a\r\nb\r\nc");
  EXPECT_EQ(LfToCrLf(CrLfToLf("x\r\n\r\ny")), "x\r\n\r\ny");
}

}  // namespace
}  // namespace zq
