// LFs counted and found a block of 128 bytes at a time.
#include "framework/LineFeeds.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace zq::framework {
namespace {

// Texts with LFs at every place of a block, next to bytes that differ from an
// LF in one bit, and in the tail: every line's start and the count are those
// found byte by byte.
TEST(LineFeeds, CountAndLineStartsAsByteByByte) {
  std::mt19937 random(8);
  for (int i = 0; i < 500; ++i) {
    std::string text(random() % 1000, 'x');
    for (char& c : text) {
      const unsigned r = random() % (i % 2 ? 5 : 40);
      c = r == 0 ? '\n' : r == 1 ? '\x8A' : r == 2 ? '\x0B' : '\r';
    }
    std::vector<std::size_t> starts = {0};
    for (std::size_t k = 0; k < text.size(); ++k)
      if (text[k] == '\n') starts.push_back(k + 1);
    ASSERT_EQ(CountLineFeeds(text), starts.size() - 1) << i;
    for (std::size_t line = 0; line < starts.size(); ++line) ASSERT_EQ(LineStart(text, line), starts[line]) << i;
    EXPECT_EQ(LineStart(text, starts.size()), std::string_view::npos) << i;
    EXPECT_EQ(LineStart(text, starts.size() + 100), std::string_view::npos) << i;
  }
}

}  // namespace
}  // namespace zq::framework
