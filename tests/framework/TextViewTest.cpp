#include <gtest/gtest.h>

#include "framework/HeadlessTextView.h"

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

}  // namespace
}  // namespace zq::framework
