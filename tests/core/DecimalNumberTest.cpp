/*
 * Checks the eight-byte decimal numbers in both directions: bytes to text and text to bytes. Byte
 * 0 holds the sign, bytes 1 to 6 hold twelve digits, two to a byte, and byte 7 holds a signed
 * exponent. Each direction is tested first with a table of known cases, then against a plain
 * reference routine on random input. Finally, normalized numbers are formatted and parsed back,
 * which must return the same bytes.
 */
#include "core/DecimalNumber.h"

#include <gtest/gtest.h>

#include <algorithm>  // std::min
#include <random>
#include <string>
#include <vector>

namespace zq {
namespace {

// Bytes not listed stay zero, so an empty list is the number zero. The index is not checked, so a
// list may hold at most eight values.
DecimalNumber Bytes(std::initializer_list<int> values) {
  DecimalNumber n{};
  std::size_t i = 0;
  for (int v : values) n[i++] = static_cast<std::uint8_t>(v);
  return n;
}

// The sign is expected in the flag and not in the text, so -25 has the text "25".
struct FormatCase {
  DecimalNumber bytes;
  std::string_view text;
  bool negative;
};

// Exponents 0 to 7 are written out by placing the mark: 123456789012 with exponent 7 has eight
// digits before it, giving "12345678,9012". From 8 on, and below 0, one digit stands before the
// mark and "E" follows. A sign byte of 81h does not count as negative.
TEST(FormatDecimal, DigitsMarkAndExponent) {
  const FormatCase cases[] = {
      {Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}), "0", false},
      {Bytes({0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}), "1", false},
      {Bytes({0x00, 0x15, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}), "1,5", false},
      {Bytes({0x00, 0x31, 0x41, 0x59, 0x26, 0x53, 0x59, 0x00}), "3,14159265359", false},
      {Bytes({0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02}), "100", false},
      {Bytes({0x00, 0x12, 0x34, 0x56, 0x78, 0x00, 0x00, 0x07}), "12345678", false},
      {Bytes({0x00, 0x12, 0x34, 0x56, 0x78, 0x90, 0x00, 0x08}), "1,23456789E8", false},
      {Bytes({0x00, 0x15, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFD}), "1,5E-3", false},
      {Bytes({0x00, 0x50, 0x00, 0x00, 0x00, 0x00, 0x00, 0xFF}), "5E-1", false},
      {Bytes({0x80, 0x25, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}), "25", true},
      {Bytes({0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}), "0", true},  // negative zero
      {Bytes({0x81, 0x25, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01}), "25", false},
      {Bytes({0x00, 0x1A, 0xF3, 0x00, 0x00, 0x00, 0x00, 0x00}), "1,003", false},  // Ah..Fh read as 0
      {Bytes({0x00, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x07}), "12345678,9012", false},
      {Bytes({0x00, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x63}), "1,23456789012E99", false},
      {Bytes({0x00, 0x99, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9D}), "9,9E-99", false},
      {Bytes({0x00, 0x05, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}), "0,5", false},  // not normalized
      // Exponent bytes 64h..9Ch are no valid encoding; they show as the signed byte.
      {Bytes({0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x64}), "1E100", false},
      {Bytes({0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x9C}), "1E-100", false},
      {Bytes({0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80}), "1E-128", false},
  };
  for (const FormatCase& c : cases) {
    FormattedDecimal f = FormatDecimal(c.bytes.data());
    EXPECT_EQ(f.digits, c.text);
    EXPECT_EQ(f.negative, c.negative) << c.text;
  }
}

// The digit text read digit by digit, as the format is described: a nibble
// above 9 reads as 0, trailing zeros after the mark are dropped, an exponent
// outside 1..7 is written after an "E".
std::string ReferenceFormat(const DecimalNumber& n) {
  // The exponent byte is read as signed, so FDh is -3.
  const int e = static_cast<std::int8_t>(n[7]);
  std::string digits;
  for (int i = 0; i < 12; ++i) {
    // Even positions take the high half of a byte and odd ones the low half; digits 0 and 1 both
    // come from byte 1.
    const int nibble = i % 2 == 0 ? n[1 + i / 2] >> 4 : n[1 + i / 2] & 15;
    digits += static_cast<char>('0' + (nibble > 9 ? 0 : nibble));
  }
  // The count of digits before the mark. Exponent 2 gives 3; exponent 0 and the ones written after
  // "E" give 1.
  const std::size_t front = e >= 1 && e <= 7 ? static_cast<std::size_t>(e) + 1 : 1;
  // Zeros are dropped from the end only as far back as the mark, so digit 1 with exponent 2 stays
  // "100".
  std::size_t end = digits.size();
  while (end > front && digits[end - 1] == '0') --end;
  std::string text = digits.substr(0, front);
  if (end > front) text += "," + digits.substr(front, end - front);
  if (e < 0 || e > 7) text += "E" + std::to_string(e);
  return text;
}

TEST(FormatDecimal, SameAsTheDigitByDigitRuleOnAnyBytes) {
  // A fixed seed gives the same numbers in each run, so the index printed on a failure finds the
  // same case again.
  std::mt19937 random(777);
  for (int i = 0; i < 300000; ++i) {
    DecimalNumber n{};
    for (auto& b : n) b = static_cast<std::uint8_t>(random());
    // Runs of zero digits, where the mark and the end of the digits are decided.
    for (int k = 1; k <= 6; ++k)
      if (random() % 3 == 0)
        n[static_cast<std::size_t>(k)] = random() % 2 ? 0 : static_cast<std::uint8_t>(random() % 16);
    if (i < 256) n[7] = static_cast<std::uint8_t>(i);  // every exponent byte
    char text[kDecimalTextLimit];
    // The string is built from the returned length, so the check does not depend on a terminator
    // in the buffer.
    const std::size_t length = FormatDecimalDigits(n.data(), text);
    ASSERT_EQ(std::string(text, length), ReferenceFormat(n)) << i;
    ASSERT_EQ(FormatDecimal(n.data()).digits, ReferenceFormat(n)) << i;
  }
}

// The position is the index at which the scan stops, which is the text length when nothing ends
// the number earlier.
struct ParseCase {
  std::string_view text;
  bool blankEndsNumber;
  DecimalNumber bytes;
  std::size_t position;
};

// "-12,5E-3" is 1,25 with exponent 1, and adding -3 gives -2, stored as FEh. Out-of-range
// exponents are treated unequally: "1E-100" becomes zero, while "2E100" keeps its digit and gets
// exponent 0. Of "1234567890123456" fourteen digits are taken, so the exponent is 13 (0Dh), though
// just twelve digits are stored.
TEST(ParseDecimal, TextToBytes) {
  const ParseCase cases[] = {
      {"1,5", false, Bytes({0x00, 0x15, 0, 0, 0, 0, 0, 0x00}), 3},
      {"123", false, Bytes({0x00, 0x12, 0x30, 0, 0, 0, 0, 0x02}), 3},
      {"0,001", false, Bytes({0x00, 0x10, 0, 0, 0, 0, 0, 0xFD}), 5},
      {"-12,5E-3", false, Bytes({0x80, 0x12, 0x50, 0, 0, 0, 0, 0xFE}), 8},
      {"-0", false, Bytes({}), 2},
      {"1E-100", false, Bytes({}), 6},
      {"2E100", false, Bytes({0x00, 0x20, 0, 0, 0, 0, 0, 0x00}), 5},
      {",5", false, Bytes({0x00, 0x50, 0, 0, 0, 0, 0, 0xFF}), 2},
      {"1234567890123456", false, Bytes({0x00, 0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x0D}), 16},
      {"99999999999999", false, Bytes({0x00, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x0D}), 14},
      {"1 234", false, Bytes({0x00, 0x12, 0x34, 0, 0, 0, 0, 0x03}), 5},
      {"1 234", true, Bytes({0x00, 0x10, 0, 0, 0, 0, 0, 0x00}), 1},
      {"1,5E", false, Bytes({0x00, 0x15, 0, 0, 0, 0, 0, 0x00}), 4},
      {"+1,5e+2", false, Bytes({0x00, 0x15, 0, 0, 0, 0, 0, 0x02}), 7},
      {"1E00005", false, Bytes({0x00, 0x10, 0, 0, 0, 0, 0, 0x00}), 7},  // 4 exponent digits kept
      {" \t-2,5;x", false, Bytes({0x80, 0x25, 0, 0, 0, 0, 0, 0x00}), 6},
      {"- 7", false, Bytes({}), 1},  // after "-" the blank ends the number
      {"3\r\n4", false, Bytes({0x00, 0x30, 0, 0, 0, 0, 0, 0x00}), 1},
      {"0", false, Bytes({}), 1},
      {"", false, Bytes({}), 0},
      {"abc", true, Bytes({}), 3},
      {"E5", false, Bytes({}), 2},
      {"000,0100", false, Bytes({0x00, 0x10, 0, 0, 0, 0, 0, 0xFE}), 8},
  };
  for (const ParseCase& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.blankEndsNumber ? " (blank ends)" : ""));
    ParsedDecimal r = ParseDecimal(c.text, 0, c.blankEndsNumber);
    EXPECT_EQ(r.bytes, c.bytes);
    EXPECT_EQ(r.position, c.position);
  }
}

// The scan as it was first written, step by step (characters, then the field,
// then the normalizing shifts): the parser must give the same bytes and stop
// at the same place on any text.
ParsedDecimal ReferenceParse(std::string_view text, std::size_t position, bool blankEndsNumber) {
  std::string mantissa;
  int exponentDigits = 0;
  std::size_t exponentLength = 0;
  bool mantissaNegative = false, exponentNegative = false, inExponent = false, seen = false;
  // A start past the end is pulled back to the end, so the scan reads nothing and reports the text
  // length.
  std::size_t p = std::min(position, text.size());
  for (; p < text.size(); ++p) {
    const char ch = text[p];
    if (ch == '\r' || ch == '\n' || ch == ';') break;
    // Blanks in front of a number are skipped. Digits set this mark only if blankEndsNumber is on,
    // which is why "1 234" reads as 1234 in one mode and as 1 in the other. A minus or an "E" sets
    // it in both modes.
    if ((ch == ' ' || ch == '\t') && seen) break;
    if (ch == '-') {
      (inExponent ? exponentNegative : mantissaNegative) = true;
      seen = true;
    } else if (ch >= '0' && ch <= '9') {
      if (inExponent) {
        // Further exponent digits are passed over but still move the position: "1E00005" keeps
        // 0000 and gives exponent 0.
        if (exponentLength < 4) {
          exponentDigits = exponentDigits * 10 + (ch - '0');
          ++exponentLength;
        }
      } else if (mantissa.size() < 14) {
        mantissa += ch;
      }
      if (blankEndsNumber) seen = true;
    } else if (ch == ',') {
      // The comma uses up one of the fourteen places, so "1234567890123,4" loses its last 4. A
      // comma after the "E" is added to the mantissa too.
      if (mantissa.size() < 14) mantissa += ch;
    } else if (ch == 'E' || ch == 'e') {
      inExponent = true;
      seen = true;
    }
  }
  std::string field(12, '0');
  int taken = 0, exponent = 0;
  bool comma = false;
  // Digits past the twelfth are counted but not stored, because the exponent comes from the count:
  // fourteen nines give 14 - 1 = 13.
  auto take = [&](char d) {
    if (taken < 12) field[static_cast<std::size_t>(taken)] = d;
    ++taken;
  };
  for (char ch : mantissa) {
    if (ch == ',') {
      // A comma with no digit before it gets a zero in front. ",5" fills the field with 05 and
      // exponent 0, and one shift later turns it into 5 with exponent -1.
      if (taken == 0) take('0');
      // Set again at each comma, so the last one decides.
      exponent = taken - 1;
      comma = true;
    } else if (ch != '0' || taken > 0) {
      // Zeros in front of the first counted digit are skipped; those after a leading comma are
      // kept, since they carry the size of the number.
      take(ch);
    }
  }
  if (!comma) exponent = taken - 1;
  int shifts = 0;
  // Each shift removes a leading zero and lowers the exponent by one. The limit of twelve ends the
  // loop for a field of zeros and also marks that case for the check below.
  while (shifts < 12 && field[0] == '0') {
    field = field.substr(1) + '0';
    --exponent;
    ++shifts;
  }
  // The typed exponent is added after the shifts, so the range checks see the exponent of the
  // normalized number.
  exponent += exponentNegative ? -exponentDigits : exponentDigits;
  ParsedDecimal result;
  result.position = p;
  // Zero and numbers that are too small return before the sign is stored, so "-0" gives eight zero
  // bytes. The position is already set by then.
  if (shifts == 12 || exponent < -99) return result;
  if (exponent > 99) exponent = 0;
  result.bytes[0] = mantissaNegative ? 0x80 : 0x00;
  for (int i = 0; i < 12; i += 2)
    result.bytes[static_cast<std::size_t>(1 + i / 2)] = static_cast<std::uint8_t>(
        (field[static_cast<std::size_t>(i)] - '0') * 16 + (field[static_cast<std::size_t>(i) + 1] - '0'));
  result.bytes[7] = static_cast<std::uint8_t>(static_cast<std::int8_t>(exponent));
  return result;
}

TEST(ParseDecimal, SameAsTheStepByStepScanOnAnyText) {
  // Texts of the characters that mean something to the scan, with a few that
  // do not, of every length up to 40, read from several starting places.
  constexpr std::string_view kAlphabet = "0000123456789,,,--EeE  \t\t;\r\n+x.\xC0\xFF";
  std::mt19937 random(20240601);
  // Fixed texts at the limits: "1E-99" is still a number, while "0,1E-99" normalizes to exponent
  // -100 and reads as zero.
  std::vector<std::string> texts = {"",
                                    ",",
                                    "-",
                                    "E",
                                    ",,5",
                                    "0,0",
                                    "00000000000000000001",
                                    "1234567890123,4",
                                    ",000000000000005",
                                    "9,99999999999E99",
                                    "1E-99",
                                    "1E-100",
                                    "0,1E-99",
                                    "99999999999999E9999",
                                    "-0,0E-5",
                                    "5E-",
                                    "1,5 \t 2",
                                    " \t-4,18613564042E-82 \t 5,6E55"};
  for (int i = 0; i < 200000; ++i) {
    std::string t(random() % 41, ' ');
    for (char& c : t) c = kAlphabet[random() % kAlphabet.size()];
    texts.push_back(std::move(t));
  }
  // Numbers written as the listings write them, and near misses: zeros in
  // front, up to fourteen digits, up to five exponent digits, anything after.
  for (int i = 0; i < 200000; ++i) {
    std::string t(random() % 3, random() % 2 ? ' ' : '\t');
    if (random() % 2) t += '-';
    // The comma place goes up to 15 but is used only if it is below the digit count, so part of
    // the texts have no comma.
    const int digits = static_cast<int>(random() % 15), comma = static_cast<int>(random() % 16);
    for (int k = 0; k < digits; ++k) {
      if (k == comma) t += ',';
      // The first digit is nonzero in about seven of eight texts, so leading zeros occur without
      // dominating.
      t += static_cast<char>('0' + (k == 0 && random() % 8 != 0 ? 1 + random() % 9 : random() % 10));
    }
    if (random() % 3) {
      t += random() % 2 ? 'E' : 'e';
      if (random() % 2) t += '-';
      for (int k = static_cast<int>(random() % 6); k > 0; --k) t += static_cast<char>('0' + random() % 10);
    }
    for (int k = static_cast<int>(random() % 3); k > 0; --k) t += kAlphabet[random() % kAlphabet.size()];
    texts.push_back(std::move(t));
  }
  for (const std::string& text : texts) {
    // The last start lies past the end of the text and the middle one often falls inside a number.
    for (std::size_t from : {std::size_t{0}, std::size_t{1}, text.size() / 2, text.size() + 1}) {
      for (bool blankEnds : {false, true}) {
        const ParsedDecimal want = ReferenceParse(text, from, blankEnds);
        const ParsedDecimal got = ParseDecimal(text, from, blankEnds);
        ASSERT_EQ(got.bytes, want.bytes) << '"' << text << "\" from " << from << (blankEnds ? " (blank ends)" : "");
        ASSERT_EQ(got.position, want.position) << '"' << text << "\" from " << from;
      }
    }
  }
}

TEST(ParseDecimal, FourNumbersOfANotepadLine) {
  std::string_view line = " \t1,5 \t-2 \t 0 \t3E5\r\n";
  const DecimalNumber expected[] = {Bytes({0x00, 0x15, 0, 0, 0, 0, 0, 0}), Bytes({0x80, 0x20, 0, 0, 0, 0, 0, 0}),
                                    Bytes({}), Bytes({0x00, 0x30, 0, 0, 0, 0, 0, 5})};
  std::size_t position = 0;
  for (const DecimalNumber& number : expected) {
    // Each call starts where the one before stopped. The first stops at 5, on the blank after
    // "1,5"; the second skips that blank and the tab and stops at 9, after "-2".
    ParsedDecimal r = ParseDecimal(line, position, true);
    EXPECT_EQ(r.bytes, number) << position;
    // A call that did not advance would read the same number again.
    EXPECT_GT(r.position, position);
    position = r.position;
  }
  EXPECT_EQ(line.substr(position), "\r\n");
  EXPECT_EQ(ParseDecimal(line, 1000, true).position, line.size());
}

// The text renderer's " \t-" / " \t " before the digits, parsed in both modes.
void ExpectRoundTrip(const DecimalNumber& n) {
  FormattedDecimal f = FormatDecimal(n.data());
  // Twelve digits and a mark are thirteen characters, within the fourteen the scan keeps, so no
  // digit is lost.
  std::string text = (f.negative ? " \t-" : " \t ") + f.digits;
  for (bool blankEnds : {false, true}) {
    ParsedDecimal r = ParseDecimal(text, 0, blankEnds);
    // Holds only for normalized numbers with a sign byte of 00h or 80h and an exponent from -99 to
    // 99; callers must pass nothing else.
    ASSERT_EQ(r.bytes, n) << text;
    ASSERT_EQ(r.position, text.size());
  }
}

TEST(DecimalNumber, FormattingThenParsingGivesTheSameBytes) {
  ExpectRoundTrip(DecimalNumber{});
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> digit(0, 9), lead(1, 9), exponent(-99, 99), coin(0, 3);
  for (int i = 0; i < 20000; ++i) {
    int d[12];
    // The first digit is never 0; a leading zero would be shifted out by the parser and the bytes
    // would differ.
    d[0] = lead(random);
    int significant = 1 + static_cast<int>(random() % 12);  // trailing zeros matter for the mark
    for (int k = 1; k < 12; ++k) d[k] = k < significant ? digit(random) : 0;
    DecimalNumber n{};
    n[0] = coin(random) == 0 ? 0x80 : 0x00;
    for (int k = 0; k < 6; ++k) n[1 + k] = static_cast<std::uint8_t>(d[2 * k] * 16 + d[2 * k + 1]);
    int e = i < 199 ? i - 99 : exponent(random);  // every exponent at least once
    n[7] = static_cast<std::uint8_t>(static_cast<std::int8_t>(e));
    ExpectRoundTrip(n);
  }
}

}  // namespace
}  // namespace zq
