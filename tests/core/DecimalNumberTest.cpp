#include "core/DecimalNumber.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace zq {
namespace {

DecimalNumber Bytes(std::initializer_list<int> values) {
  DecimalNumber n{};
  std::size_t i = 0;
  for (int v : values) n[i++] = static_cast<std::uint8_t>(v);
  return n;
}

struct FormatCase {
  DecimalNumber bytes;
  std::string_view text;
  bool negative;
};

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

struct ParseCase {
  std::string_view text;
  bool blankEndsNumber;
  DecimalNumber bytes;
  std::size_t position;
};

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

TEST(ParseDecimal, FourNumbersOfANotepadLine) {
  std::string_view line = " \t1,5 \t-2 \t 0 \t3E5\r\n";
  const DecimalNumber expected[] = {Bytes({0x00, 0x15, 0, 0, 0, 0, 0, 0}), Bytes({0x80, 0x20, 0, 0, 0, 0, 0, 0}),
                                    Bytes({}), Bytes({0x00, 0x30, 0, 0, 0, 0, 0, 5})};
  std::size_t position = 0;
  for (const DecimalNumber& number : expected) {
    ParsedDecimal r = ParseDecimal(line, position, true);
    EXPECT_EQ(r.bytes, number) << position;
    EXPECT_GT(r.position, position);
    position = r.position;
  }
  EXPECT_EQ(line.substr(position), "\r\n");
  EXPECT_EQ(ParseDecimal(line, 1000, true).position, line.size());
}

// The text renderer's " \t-" / " \t " before the digits, parsed in both modes.
void ExpectRoundTrip(const DecimalNumber& n) {
  FormattedDecimal f = FormatDecimal(n.data());
  std::string text = (f.negative ? " \t-" : " \t ") + f.digits;
  for (bool blankEnds : {false, true}) {
    ParsedDecimal r = ParseDecimal(text, 0, blankEnds);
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
