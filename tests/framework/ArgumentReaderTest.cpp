// The command-line reader that zq and zqsim share: values are the next
// argument whatever they look like, the program phrases the errors, and the
// first error is the one kept.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "framework/ArgumentReader.h"

namespace zq::framework {
namespace {

std::string Missing(std::string_view option) { return "missing " + std::string(option); }
std::string Bad(std::string_view option, long long low, long long high, std::string_view text) {
  return std::string(option) + " " + std::to_string(low) + ".." + std::to_string(high) + " '" + std::string(text) +
         "'";
}
constexpr ArgumentWords kWords{Missing, Bad};

TEST(ArgumentReader, ValuesAreTheNextArgumentAndDashesStayArguments) {
  const std::vector<std::string_view> args{"-o", "--raw", "-", "--", "--n", "-3"};
  ArgumentReader reader(args, kWords);
  ASSERT_EQ(reader.Next(), "-o");
  EXPECT_EQ(reader.Value("-o"), "--raw");  // an option's value may look like an option
  EXPECT_EQ(reader.Next(), "-");
  EXPECT_EQ(reader.Next(), "--");
  ASSERT_EQ(reader.Next(), "--n");
  EXPECT_EQ(reader.Number("--n", -5, 5), -3);
  EXPECT_TRUE(reader.Done());
  EXPECT_FALSE(reader.More());
  EXPECT_EQ(reader.Error(), "");
}

TEST(ArgumentReader, ErrorsInTheProgramsWordsFirstOneKept) {
  struct Row {
    std::vector<std::string_view> args;
    long long low, high;
    std::string error;
  };
  const Row rows[] = {
      {{"--n"}, 0, 9, "missing --n"},
      {{"--n", "10"}, 0, 9, "--n 0..9 '10'"},
      {{"--n", "-1"}, 0, 9, "--n 0..9 '-1'"},
      {{"--n", "3x"}, 0, 9, "--n 0..9 '3x'"},
      {{"--n", "+3"}, 0, 9, "--n 0..9 '+3'"},
      {{"--n", ""}, 0, 9, "--n 0..9 ''"},
      {{"--n", "99999999999999999999"}, 0, 9, "--n 0..9 '99999999999999999999'"},
      {{"--n", "4294967295"}, 0, 0xFFFFFFFFLL, ""},
  };
  for (const Row& r : rows) {
    ArgumentReader reader(r.args, kWords);
    reader.Next();
    const auto n = reader.Number("--n", r.low, r.high);
    EXPECT_EQ(n.has_value(), r.error.empty()) << r.error;
    EXPECT_EQ(reader.Error(), r.error);
    if (!r.error.empty()) {
      EXPECT_FALSE(reader.More());
      reader.SetError("later");
      EXPECT_EQ(reader.Error(), r.error);
    }
  }
  const std::vector<std::string_view> wide{"--i", "2147483648"};
  ArgumentReader reader(wide, kWords);
  reader.Next();
  EXPECT_EQ(reader.IntValue("--i", 0, 2147483647), std::nullopt);  // no wrap into an int
  EXPECT_EQ(reader.Error(), "--i 0..2147483647 '2147483648'");
}

}  // namespace
}  // namespace zq::framework
