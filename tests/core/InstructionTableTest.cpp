/*
 * Checks the table of 256 one-byte command codes and the two look-ups that go from compact text
 * back to a code. Each entry has a Latin, a display and a compact form, plus the count and kind of
 * its operands. Sample codes are compared literally, then rules are checked over the whole table:
 * which codes take operands, how the compact form follows from the Latin one, and which forms
 * begin others. The look-ups are tested on chosen texts and then against a plain scan of the
 * table.
 */
#include "core/InstructionTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Cp1251.h"

namespace zq {
namespace {

// One code with its expected forms. The operand count is the number of program cells after the
// code that belong to the command, from 0 to 2.
struct FormsCase {
  int code;
  std::string_view latin;
  std::string_view display;  // cp1251 bytes
  std::string_view key;
  int operandCount;
  OperandKind kind;
};

// Unassigned codes have forms of their own: the Latin one is a data line, with a leading zero when
// the hex number starts with a letter (.DB 0F0h), the display one is the bare number (F0h), and
// the compact one is a question mark.
TEST(InstructionTable, FormsOfRepresentativeCodes) {
  const FormsCase cases[] = {
      {0x00, "0", "0", "0", 0, OperandKind::None},
      {0x09, "9", "9", "9", 0, OperandKind::None},
      {0x0E, "ENT", "B&uarr;", "ENT", 0, OperandKind::None},
      {0x40, "M 0", "\xCF 0", "M0", 0, OperandKind::None},
      {0x4E, "M E", "\xCF E", "ME", 0, OperandKind::None},
      {0x4F, "P M", "P \xCF", "PM", 1, OperandKind::ShortRegister},
      {0x6A, "RM A", "\xC8\xCF A", "RMA", 0, OperandKind::None},
      {0x75, "K X!=0 5", "K x&ne;0 5", "KX!=05", 0, OperandKind::None},
      {0x8F, "PK GOTO", "PK \xC1\xCF", "PKGOTO", 1, OperandKind::ShortRegister},
      {0xBA, "K M A", "K \xCF A", "KMA", 0, OperandKind::None},
      {0xC3, "K X<0 3", "K x&lt;0 3", "KX<03", 0, OperandKind::None},
      {0x26, "K M->D", "K \xCC&rarr;\xC3", "KM->D", 0, OperandKind::None},
      {0x3B, "K RAN", "K \xD1\xD7", "KRAN", 0, OperandKind::None},
      {0x50, "R/S", "\xD1/\xCF", "R/S", 0, OperandKind::None},
      {0x51, "GOTO", "\xC1\xCF", "GOTO", 1, OperandKind::PageAddress},
      {0x52, "RTN", "\xC2/\xCE", "RTN", 0, OperandKind::None},
      {0x25, "F R", "F O", "FR", 0, OperandKind::None},
      {0xF1, "P GOTO", "P \xC1\xCF", "PGOTO", 2, OperandKind::FullAddress},
      {0xF2, "PP RTN", "PP \xC2/\xCE", "PPRTN", 0, OperandKind::None},
      {0xF4, "PP M", "PP \xCF", "PPM", 2, OperandKind::LongRegister},
      {0x1F, ".DB 1Fh", "1Fh", "?", 0, OperandKind::None},
      {0x5F, ".DB 5Fh", "5Fh", "?", 0, OperandKind::None},
      {0xF0, ".DB 0F0h", "F0h", "?", 0, OperandKind::None},
      {0xFF, ".DB 0FFh", "FFh", "?", 0, OperandKind::None},
  };
  for (const FormsCase& c : cases) {
    SCOPED_TRACE(c.code);
    const Instruction& entry = InstructionByCode(static_cast<std::uint8_t>(c.code));
    // The views make the comparison go by characters; EXPECT_EQ on two C string pointers would
    // compare addresses.
    EXPECT_EQ(std::string_view(entry.latinName), c.latin);
    EXPECT_EQ(std::string_view(entry.displayName), c.display);
    EXPECT_EQ(std::string_view(entry.keyName), c.key);
    EXPECT_EQ(entry.operandCount, c.operandCount);
    EXPECT_EQ(entry.operandKind, c.kind);
  }
}

TEST(InstructionTable, OperandKindsFollowTheCodeLists) {
  // Codes missing from the lists below must have no operand, so a kind given to the wrong code
  // fails as well.
  std::vector<OperandKind> expected(256, OperandKind::None);
  for (int c : {0x51, 0x53, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D, 0x5E}) expected[c] = OperandKind::PageAddress;
  // These are the page address codes plus A0h: 51h becomes F1h and 5Eh becomes FEh.
  for (int c : {0xF1, 0xF3, 0xF7, 0xF8, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE}) expected[c] = OperandKind::FullAddress;
  // The codes ending in F from 4Fh to EFh, without 5Fh, which is unassigned.
  for (int c : {0x4F, 0x6F, 0x7F, 0x8F, 0x9F, 0xAF, 0xBF, 0xCF, 0xDF, 0xEF}) expected[c] = OperandKind::ShortRegister;
  for (int c : {0xF4, 0xF6}) expected[c] = OperandKind::LongRegister;
  for (int code = 0; code < 256; ++code) {
    const Instruction& entry = Instructions()[code];
    EXPECT_EQ(entry.operandKind, expected[code]) << code;
    // Page addresses and short registers fit in one cell, full addresses and long registers need
    // two. So 51h has a count of 1 and F1h a count of 2.
    int count = (expected[code] == OperandKind::None)                                                          ? 0
                : (expected[code] == OperandKind::PageAddress || expected[code] == OperandKind::ShortRegister) ? 1
                                                                                                               : 2;
    EXPECT_EQ(entry.operandCount, count) << code;
  }
}

// The compact form is the Latin form without spaces; both are ASCII. Only the
// three documented compact forms are proper prefixes of others.
TEST(InstructionTable, CompactFormsAreTheLatinFormsWithoutSpaces) {
  int unassigned = 0;
  std::vector<std::string> keys;
  for (const Instruction& entry : Instructions()) {
    std::string_view latin = entry.latinName;
    std::string_view key = entry.keyName;
    for (char ch : latin) EXPECT_LT(static_cast<unsigned char>(ch), 0x80) << latin;
    // All unassigned codes share this compact form, so it identifies none of them and is kept out
    // of the comparisons below.
    if (key == "?") {
      ++unassigned;
      EXPECT_EQ(latin.substr(0, 4), ".DB ");
      continue;
    }
    std::string squeezed;
    for (char ch : latin)
      if (ch != ' ') squeezed += ch;
    EXPECT_EQ(key, squeezed);
    keys.emplace_back(key);
  }
  EXPECT_EQ(unassigned, 14);
  std::vector<std::string> prefixes;
  // The size test keeps a form from being paired with itself. Pairs come out in code order of the
  // shorter form, which is the order the expected list relies on.
  for (const std::string& a : keys)
    for (const std::string& b : keys)
      if (a.size() < b.size() && b.compare(0, a.size(), a) == 0) prefixes.push_back(a + " " + b);
  EXPECT_EQ(prefixes, (std::vector<std::string>{"+ +/-", "KD->M KD->MS", "KMA KMAX"}));
}

// The field exact holds the code whose compact form equals the text, or -1 when there is not
// exactly one. The field prefixCode holds a code only when the match is Found.
struct LookupCase {
  std::string_view text;
  int exact;
  PrefixMatch prefix;
  int prefixCode;
};

// The two look-ups differ where a whole form also begins a longer one: "+" is exactly 10h, yet
// undecided as a prefix because "+/-" may still follow. Unfinished text such as PKGOT is undecided
// too, and so is empty text, which begins every form. Letter case and blanks count, so "m0" and
// "FX^2 " match nothing.
TEST(InstructionTable, LookUpCompactText) {
  // clang-format off
  const LookupCase cases[] = {
      {"?", -1, PrefixMatch::Undecided, -1},
      {"+", 0x10, PrefixMatch::Undecided, -1},
      {"+/", -1, PrefixMatch::Undecided, -1},
      {"+/-", 0x0B, PrefixMatch::Found, 0x0B},
      {"KMA", 0xBA, PrefixMatch::Undecided, -1},
      {"KMAX", 0x36, PrefixMatch::Found, 0x36},
      {"KD->M", 0x33, PrefixMatch::Undecided, -1},
      {"KD->MS", 0x30, PrefixMatch::Found, 0x30},
      {"KX!=05", 0x75, PrefixMatch::Found, 0x75},
      {"PKGOT", -1, PrefixMatch::Undecided, -1},
      {"M0", 0x40, PrefixMatch::Found, 0x40},
      {"M", -1, PrefixMatch::Undecided, -1},
      {"Z", -1, PrefixMatch::NoMatch, -1},
      {"KD->MX", -1, PrefixMatch::NoMatch, -1},
      {"m0", -1, PrefixMatch::NoMatch, -1},
      {"", -1, PrefixMatch::Undecided, -1},
      {"FX^2 ", -1, PrefixMatch::NoMatch, -1},
  };
  // clang-format on
  for (const LookupCase& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(LookupExact(c.text), c.exact);
    PrefixResult r = LookupPrefix(c.text);
    EXPECT_EQ(r.match, c.prefix);
    EXPECT_EQ(r.code, c.prefixCode);
  }
}

// The indexed look-ups agree with a plain scan in code order for every compact
// form, each of its prefixes and each of them with one character more.
TEST(InstructionTable, LookUpsAgreeWithAScanOfAllEntries) {
  // Counts the matches instead of stopping at the first, because a text shared by several entries
  // must give -1. That is the case for the question mark.
  auto scanExact = [](std::string_view text) {
    int found = -1, count = 0;
    for (int code = 0; code < 256; ++code)
      if (std::string_view(Instructions()[code].keyName) == text) found = code, ++count;
    return count == 1 ? found : -1;
  };
  // Found needs a single candidate that is also complete. KMA begins both KMA and KMAX, so the
  // count is 2 and the result undecided; KMAX has one candidate, equal to the text, and gives 36h.
  auto scanPrefix = [](std::string_view text) {
    int found = -1, count = 0;
    for (int code = 0; code < 256; ++code) {
      std::string_view key = Instructions()[code].keyName;
      if (key.substr(0, text.size()) == text && key.size() >= text.size()) found = code, ++count;
    }
    if (count == 0) return PrefixResult{};
    if (count == 1 && std::string_view(Instructions()[found].keyName) == text)
      return PrefixResult{PrefixMatch::Found, found};
    return PrefixResult{PrefixMatch::Undecided, -1};
  };
  for (const Instruction& entry : Instructions()) {
    std::string key = entry.keyName;
    // Runs from the empty prefix up to and including the whole form.
    for (std::size_t n = 0; n <= key.size(); ++n) {
      // The added character tests the step past a prefix: a 0 can complete another form, as M
      // becomes M0, or lead nowhere.
      for (std::string text : {key.substr(0, n), key.substr(0, n) + "0", key.substr(0, n) + "~"}) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LookupExact(text), scanExact(text));
        PrefixResult mine = LookupPrefix(text), scan = scanPrefix(text);
        EXPECT_EQ(mine.match, scan.match);
        EXPECT_EQ(mine.code, scan.code);
      }
    }
  }
}

TEST(InstructionTable, DisplayFormsUseCp1251EntitiesAndCyrillic) {
  EXPECT_EQ(std::string_view(InstructionByCode(0x0C).displayName), "ВП"_cp);
  EXPECT_EQ(std::string_view(InstructionByCode(0x55).displayName), "K ЭКР"_cp);
  EXPECT_EQ(std::string_view(InstructionByCode(0x28).displayName), "K ИПРГ"_cp);
  EXPECT_EQ(std::string_view(InstructionByCode(0x15).displayName), "F 10<sup>x</sup>");
  for (const Instruction& entry : Instructions()) {
    // The limit counts stored bytes, markup included: "F 10<sup>x</sup>" takes 16 bytes although
    // it shows five characters.
    EXPECT_LE(std::string_view(entry.displayName).size(), 23u);
    EXPECT_FALSE(std::string_view(entry.displayName).empty());
  }
}

}  // namespace
}  // namespace zq
