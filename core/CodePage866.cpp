/*
 * Converts bytes between code pages 866 and 1251 by table look-up. Every conversion has its own
 * 256-entry table indexed by the source byte; the functions at the end return one entry or run a
 * table over a whole text. A byte for which a table has no character becomes a space, so it does
 * not survive a round trip.
 */
#include "core/CodePage866.h"

#include <array>

namespace zq {

namespace {

using ByteTable = std::array<std::uint8_t, 256>;

// Each table is filled at compile time from the ranges of its conversion.

constexpr ByteTable MakeFull() {
  ByteTable t{};
  for (int b = 0; b < 256; ++b) {
    int out = 0x20;
    // The letters lie in two blocks with a gap at B0h..DFh: 80h..AFh move to C0h..EFh, and
    // E0h..EFh carry on at F0h..FFh.
    if (b <= 0x7F) out = b;
    else if (b <= 0xAF) out = b + 0x40;               // А…Я, а…п
    else if (b >= 0xE0 && b <= 0xEF) out = b + 0x10;  // р…я
    t[b] = static_cast<std::uint8_t>(out);
  }
  // Set after the loop, which has left spaces at these places.
  t[0xF0] = 0xA8;  // Ё
  t[0xF1] = 0xB8;  // ё
  t[0xFA] = 0xB7;  // ·
  t[0xFC] = 0xB9;  // №
  t[0xFD] = 0xA4;  // ¤
  return t;
}

constexpr ByteTable MakeListing() {
  ByteTable t{};
  for (int b = 0; b < 256; ++b) {
    int out = 0x20;
    if (b == 0x00) out = 0x7F;
    else if (b >= 0x20 && b <= 0x7F) out = b;
    else if (b >= 0x80 && b <= 0xAF) out = b + 0x40;
    else if (b >= 0xE0 && b <= 0xEF) out = b + 0x10;
    t[b] = static_cast<std::uint8_t>(out);
  }
  return t;
}

constexpr ByteTable MakeText() {
  ByteTable t = MakeFull();
  t[0x00] = 0x7F;
  // Replaces the control codes that MakeFull passes through unchanged.
  for (int b = 0x01; b <= 0x1F; ++b) t[b] = 0x20;
  return t;
}

constexpr ByteTable MakeSource() {
  ByteTable t{};
  for (int b = 0; b < 256; ++b) {
    int out = 0x20;
    if (b <= 0x7F) out = b;
    else if (b <= 0xAF) out = b + 0x40;
    else if (b >= 0xE0 && b <= 0xEF) out = b + 0x10;
    t[b] = static_cast<std::uint8_t>(out);
  }
  return t;
}

constexpr ByteTable MakeReverse() {
  ByteTable t{};
  for (int b = 0; b < 256; ++b) {
    int out = 0x20;
    if (b <= 0x7F) out = b;
    else if (b >= 0xC0 && b <= 0xEF) out = b - 0x40;
    else if (b >= 0xF0) out = b - 0x10;
    t[b] = static_cast<std::uint8_t>(out);
  }
  // Mirrors the five single characters of MakeFull; a change to either list needs the same change
  // in the other.
  t[0xA4] = 0xFD;
  t[0xA8] = 0xF0;
  t[0xB7] = 0xFA;
  t[0xB8] = 0xF1;
  t[0xB9] = 0xFC;
  return t;
}

constexpr ByteTable kFull = MakeFull();
constexpr ByteTable kListing = MakeListing();
constexpr ByteTable kText = MakeText();
constexpr ByteTable kSource = MakeSource();
constexpr ByteTable kReverse = MakeReverse();

void InPlace(char* text, const ByteTable& table) {
  if (text == nullptr) return;
  // The cast keeps bytes from 80h up from becoming negative indexes where char is signed. The
  // tables passed here turn no nonzero byte into zero, so the text keeps its length.
  for (; *text != '\0'; ++text) *text = static_cast<char>(table[static_cast<unsigned char>(*text)]);
}

}  // namespace

std::uint8_t Cp866ToCp1251(std::uint8_t b) { return kFull[b]; }
std::uint8_t Cp866ToCp1251Listing(std::uint8_t b) { return kListing[b]; }
std::uint8_t Cp866ToCp1251Text(std::uint8_t b) { return kText[b]; }
std::uint8_t Cp866ToCp1251Source(std::uint8_t b) { return kSource[b]; }
std::uint8_t Cp1251ToCp866(std::uint8_t b) { return kReverse[b]; }

void Cp866ToCp1251(char* text) { InPlace(text, kFull); }
void Cp866ToCp1251Listing(char* text) { InPlace(text, kListing); }
void Cp1251ToCp866(char* text) { InPlace(text, kReverse); }

}  // namespace zq
