/*
 * Checks the byte conversions between the calculator's code page 866 and CP1251. Tables of single
 * bytes pin down the four variants towards CP1251 and the one way back, and a loop over the 256
 * byte values then joins both directions to count what is lost. The last test runs the overloads
 * that convert a zero-terminated buffer in place.
 */
#include "core/CodePage866.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

// One input byte with the result expected from each of the four variants, which differ for control
// bytes and for the symbols from F0h up.
struct ByteCase {
  std::uint8_t in;
  std::uint8_t full, listing, text, source;
};

// The rows take the edges of each range, such as 80h and AFh. The symbol F0h becomes A8h in the
// full and text variants but a space in the listing and source variants.
TEST(CodePage866, CalculatorBytesShownInCp1251) {
  // clang-format off
  const ByteCase cases[] = {
      // in    full  listing text  source
      {0x00, 0x00, 0x7F, 0x7F, 0x00},
      {0x0D, 0x0D, 0x20, 0x20, 0x0D},
      {0x1F, 0x1F, 0x20, 0x20, 0x1F},
      {0x20, 0x20, 0x20, 0x20, 0x20},
      {0x41, 0x41, 0x41, 0x41, 0x41},
      {0x7F, 0x7F, 0x7F, 0x7F, 0x7F},
      {0x80, 0xC0, 0xC0, 0xC0, 0xC0},  // А
      {0xAF, 0xEF, 0xEF, 0xEF, 0xEF},  // п
      {0xB0, 0x20, 0x20, 0x20, 0x20},
      {0xDF, 0x20, 0x20, 0x20, 0x20},
      {0xE0, 0xF0, 0xF0, 0xF0, 0xF0},  // р
      {0xEF, 0xFF, 0xFF, 0xFF, 0xFF},  // я
      {0xF0, 0xA8, 0x20, 0xA8, 0x20},  // Ё
      {0xF1, 0xB8, 0x20, 0xB8, 0x20},  // ё
      {0xF2, 0x20, 0x20, 0x20, 0x20},
      {0xF9, 0x20, 0x20, 0x20, 0x20},
      {0xFA, 0xB7, 0x20, 0xB7, 0x20},  // ·
      {0xFB, 0x20, 0x20, 0x20, 0x20},
      {0xFC, 0xB9, 0x20, 0xB9, 0x20},  // №
      {0xFD, 0xA4, 0x20, 0xA4, 0x20},  // ¤
      {0xFE, 0x20, 0x20, 0x20, 0x20},
      {0xFF, 0x20, 0x20, 0x20, 0x20},
  };
  // clang-format on
  for (const ByteCase& c : cases) {
    // The cast makes a failure print the byte as a number, not as a character.
    SCOPED_TRACE(static_cast<int>(c.in));
    EXPECT_EQ(Cp866ToCp1251(c.in), c.full);
    EXPECT_EQ(Cp866ToCp1251Listing(c.in), c.listing);
    EXPECT_EQ(Cp866ToCp1251Text(c.in), c.text);
    EXPECT_EQ(Cp866ToCp1251Source(c.in), c.source);
  }
}

// Letters move by a fixed distance: C0h..EFh go down by 40h and F0h..FFh by 10h. High bytes
// without a counterpart, such as A0h, become spaces.
TEST(CodePage866, Cp1251BackToTheCalculator) {
  const struct {
    std::uint8_t in, out;
  } cases[] = {{0x00, 0x00}, {0x7F, 0x7F}, {0xA4, 0xFD}, {0xA8, 0xF0}, {0xB7, 0xFA}, {0xB8, 0xF1}, {0xB9, 0xFC},
               {0x80, 0x20}, {0xA0, 0x20}, {0xBF, 0x20}, {0xC0, 0x80}, {0xEF, 0xAF}, {0xF0, 0xE0}, {0xFF, 0xEF}};
  for (const auto& c : cases) EXPECT_EQ(Cp1251ToCp866(c.in), c.out) << static_cast<int>(c.in);
}

// Every calculator character that is shown as something other than a space
// comes back unchanged; the rest become spaces and do not come back.
TEST(CodePage866, FullConversionRoundTripsEveryShownCharacter) {
  int lost = 0;
  for (int b = 0; b < 256; ++b) {
    std::uint8_t shown = Cp866ToCp1251(static_cast<std::uint8_t>(b));
    // The real space is left out of the count, since it does come back as itself.
    if (shown == 0x20 && b != 0x20) {
      ++lost;
      EXPECT_EQ(Cp1251ToCp866(shown), 0x20);
    } else {
      EXPECT_EQ(Cp1251ToCp866(shown), b) << b;
    }
  }
  EXPECT_EQ(lost, 48 + 11);  // B0h..DFh; F2h..F9h, FBh, FEh, FFh
}

TEST(CodePage866, InPlaceStopsAtTheTerminator) {
  std::string text = "\x80\xE0\xF0 A\x01";
  // The terminator is appended on its own because building a string from a literal stops at the
  // first zero byte.
  text += '\0';
  text += "\x80";
  Cp866ToCp1251(text.data());
  // The 80h behind the terminator must stay as it was, while the 80h at the front becomes C0h.
  EXPECT_EQ(text, std::string("\xC0\xF0\xA8 A\x01", 6) + '\0' + "\x80");

  std::string listing = "\x01\xF0\x80";
  Cp866ToCp1251Listing(listing.data());
  EXPECT_EQ(listing, "\x20\x20\xC0");

  std::string back = "\xC0\xA8\xB0z";
  Cp1251ToCp866(back.data());
  EXPECT_EQ(back, "\x80\xF0\x20z");

  Cp866ToCp1251(static_cast<char*>(nullptr));  // nothing to convert, nothing touched
}

}  // namespace
}  // namespace zq
