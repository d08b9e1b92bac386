// A count and its noun agree: one alone takes the singular.
#include "core/Counted.h"

#include <gtest/gtest.h>

namespace zq {
namespace {

TEST(Counted, OneTakesTheSingularEveryOtherCountThePlural) {
  const struct {
    long long count;
    const char* noun;
    const char* plural;
    const char* expected;
  } cases[] = {
      {1, "unit", "", "1 unit"},
      {0, "unit", "", "0 units"},
      {2, "area", "", "2 areas"},
      {11, "page", "", "11 pages"},
      {1, "reply", "replies", "1 reply"},
      {3, "reply", "replies", "3 replies"},
      {4194300, "byte", "", "4194300 bytes"},
  };
  for (const auto& c : cases) EXPECT_EQ(Counted(c.count, c.noun, c.plural), c.expected) << c.expected;
}

}  // namespace
}  // namespace zq
