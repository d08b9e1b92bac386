#include <gtest/gtest.h>

#include "framework/HeadlessTextView.h"

#include <random>
#include <string>

namespace zq::framework {
namespace {

TEST(TextViewTest, HeadlessViewKeepsFlagAndClampsPositions) {
  HeadlessTextView v;
  v.SetText("a\r\nb\r\nc");
  EXPECT_FALSE(v.Modified());  // setting the text is not an edit
  v.Type("typed");
  EXPECT_TRUE(v.Modified());
  EXPECT_EQ(v.Text(), "typed");
  v.SetSelection({3, 99});
  EXPECT_EQ(v.Selection().start, 3u);
  EXPECT_EQ(v.Selection().end, 5u);
  v.SetText("1\n2\n3\n");
  v.LineScroll(10);
  EXPECT_EQ(v.FirstVisibleLine(), 3);
  v.LineScroll(-10);
  EXPECT_EQ(v.FirstVisibleLine(), 0);
}

// The lines are counted eight bytes at a time: LFs at every place of a word,
// next to bytes that differ from an LF in one bit, and in the tail.
TEST(TextViewTest, ScrollStopsAtTheLastLineOfALongText) {
  std::mt19937 random(8);
  for (int i = 0; i < 200; ++i) {
    std::string text(random() % 300, 'x');
    int lines = 1;
    for (char& c : text) {
      const unsigned r = random() % 5;
      c = r == 0 ? '\n' : r == 1 ? '\x8A' : r == 2 ? '\x0B' : '\r';
      lines += c == '\n';
    }
    HeadlessTextView v;
    v.SetText(text);
    v.LineScroll(1 << 20);
    ASSERT_EQ(v.FirstVisibleLine(), lines - 1) << text.size();
  }
}

}  // namespace
}  // namespace zq::framework
