// Cutting a source text into lines: line feeds end them, carriage returns are
// dropped wherever they stand, a long line keeps its first 255 characters and
// its last, a zero byte ends the line's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compiler/LineScanner.h"

namespace zq {
namespace {

std::vector<std::string> LinesOf(std::string_view text) {
  SourceLineReader reader(text);
  std::vector<std::string> lines;
  std::string line = "left over";
  while (reader.Next(line)) lines.push_back(line);
  EXPECT_EQ(line, "");  // the end gives no stale text
  return lines;
}

struct Case {
  std::string text;
  std::vector<std::string> lines;
};

TEST(SourceLineReader, CutsTheTextAsTheLineBufferKeepsIt) {
  using L = std::vector<std::string>;
  const std::string x255(255, 'x');
  const Case cases[] = {
      {"", L{}},
      {"M0\r\nM1", L{"M0", "M1"}},
      {"M0\r\n\r\n", L{"M0", ""}},  // a text that ends on an empty line
      {"\r", L{}},
      {"\r\n", L{""}},
      {"A\r\r\nB\rC\n\nD", L{"A", "BC", "", "D"}},
      {std::string("A\0B\r\nC", 6), L{"A", "C"}},
      {std::string(256, 'y') + "\r\n", L{std::string(256, 'y')}},
      {x255 + "YZ\r\n", L{x255 + "Z"}},
      {x255 + std::string(45, 'y') + "Q\r\r\r\nM0", L{x255 + "Q", "M0"}},
      // Returns inside a long line do not count among its characters.
      {std::string(100, 'x') + "\r" + std::string(199, 'y') + "Z\r\n",
       L{std::string(100, 'x') + std::string(155, 'y') + "Z"}},
      // The last character of a long line is a zero byte: the line ends before it.
      {std::string(300, 'x') + std::string(1, '\0') + "\n", L{x255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.text.substr(0, 20)) + " (" + std::to_string(c.text.size()) + ")");
    EXPECT_EQ(LinesOf(c.text), c.lines);
  }
}

TEST(SourceLineReader, FindsTheLineEndsAtEveryDistanceFromTheLineStart) {
  for (std::size_t n = 0; n <= 40; ++n) {
    SCOPED_TRACE(n);
    const std::string a(n, 'a'), b(n, 'b'), c(n, 'c');
    std::string text = a + "\r\n" + b + "\n" + c + std::string(1, '\0') + "d\r\n" + a + "\rb\r\nE";
    EXPECT_EQ(LinesOf(text), (std::vector<std::string>{a, b, c, a + "b", "E"}));
  }
}

}  // namespace
}  // namespace zq
