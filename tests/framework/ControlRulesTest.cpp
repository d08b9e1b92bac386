#include "framework/ControlRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace zq::framework {
namespace {

TEST(ControlRules, AnEditsSelectionIsPutInOrderAndInsideItsText) {
  using Range = std::optional<std::pair<int, int>>;
  struct Case {
    int start, end, size;
    Range want;
  } const cases[] = {
      {1, 3, 5, Range{{1, 3}}},   // as given
      {3, 1, 5, Range{{1, 3}}},   // given backwards
      {2, -1, 5, Range{{2, 5}}},  // -1 for the end: to the end of the text
      {-1, 3, 5, std::nullopt},   // -1 for the start: no selection
      {0, 9, 5, Range{{0, 5}}},   // past the text
      {7, 9, 5, Range{{5, 5}}},   // wholly past it: the caret at its end
      {0, -1, 0, Range{{0, 0}}},  // an empty edit
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << ", " << c.end << " in " << c.size);
    EXPECT_EQ(EditSelectionRange(c.start, c.end, c.size), c.want);
  }
}

TEST(ControlRules, AProgressBarsRangeGivenUpsideDownHoldsItsLowEndOnly) {
  EXPECT_EQ(ClampProgress(50, 0, 100), 50);
  EXPECT_EQ(ClampProgress(-3, 0, 100), 0);
  EXPECT_EQ(ClampProgress(600, 0, 512), 512);
  EXPECT_EQ(ClampProgress(5, 10, 2), 10);
  EXPECT_EQ(ProgressTop(10, 2), 10);
}

}  // namespace
}  // namespace zq::framework
