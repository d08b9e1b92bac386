#include "core/ReadNumber.h"

#include <gtest/gtest.h>

#include <string>

namespace zq {
namespace {

struct ReadCase {
  std::string text;
  std::size_t position;
  std::int32_t value;
  std::size_t end;
  std::string_view badDigits;  // what E008 reports; empty when it is not reported
};

TEST(ReadNumber, DigitsBaseMarksAndStops) {
  const ReadCase cases[] = {
      {"12", 0, 12, 2, ""},
      {"0FFh", 0, 255, 4, ""},
      {"0ffH", 0, 255, 4, ""},
      {"1Ah", 0, 26, 3, ""},
      {"101B", 0, 5, 4, ""},
      {"17O", 0, 15, 3, ""},
      {"12D", 0, 12, 3, ""},
      {"13Q", 0, 7, 3, ""},
      {"12t", 0, 5, 3, ""},
      {"1BH", 0, 27, 3, ""},  // the last mark wins
      {"1E5", 0, 1, 3, "1E5"},
      {"19O", 0, 1, 3, "19"},
      {"102B", 0, 2, 4, "102B"},
      {"x 12", 1, 12, 4, ""},
      {" \t12 34", 0, 12, 4, ""},
      {"12,5", 0, 12, 2, ""},
      {"7;", 0, 7, 1, ""},
      {"99H1", 0, 0x99, 3, ""},      // a consuming mark ends the number
      {"100000001h", 0, 1, 10, ""},  // 32 bits, no overflow test
      {"80000000h", 0, INT32_MIN, 9, ""},
      {std::string(300, '0') + "1F", 0, 0, 302, ""},  // digits beyond 255 are dropped
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    std::string reported;
    bool called = false;
    NumberRead r = ReadNumber(c.text, c.position, [&](std::string_view digits) {
      reported = digits;
      called = true;
    });
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.position, c.end);
    EXPECT_EQ(called, !c.badDigits.empty());
    EXPECT_EQ(reported, c.badDigits);
  }
}

// -1 when the line ends before any digit; 0 without progress when anything else
// stops it (a base mark H, O, Q or T is consumed).
TEST(ReadNumber, NothingReadAndNoProgress) {
  // clang-format off
  const ReadCase cases[] = {
      {"", 0, -1, 0, ""},
      {"   ", 0, -1, 3, ""},
      {" ;5", 0, -1, 1, ""},
      {"\r\n", 0, -1, 0, ""},
      {"12", 7, -1, 2, ""},
      {std::string("\0" "12", 3), 0, -1, 0, ""},   // a zero byte ends the line
      {std::string("12\0" "34", 5), 0, 12, 2, ""},
      {"X1", 0, 0, 0, ""},
      {"  ,5", 0, 0, 2, ""},
      {"-5", 0, 0, 0, ""},
      {"H", 0, 0, 1, ""},
      {"o12", 0, 0, 1, ""},
  };
  // clang-format on
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.text);
    NumberRead r = ReadNumber(c.text, c.position);
    EXPECT_EQ(r.value, c.value);
    EXPECT_EQ(r.position, c.end);
  }
}

}  // namespace
}  // namespace zq
