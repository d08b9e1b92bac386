// The soak run's plans: every transfer drawn stays inside its area and asks
// zqsim only for faults its command line takes.
#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string_view>
#include <vector>

#include "sim/SimOptions.h"
#include "soak/SoakPlan.h"

namespace zq::soak {
namespace {

TEST(SoakPlanTest, TransfersFitTheirAreaAndZqsimTakesTheirFaults) {
  std::mt19937 random(12345);
  std::set<char> kinds;
  std::set<std::string> faults;
  for (int i = 0; i < 3000; ++i) {
    const Transfer t = PlanTransfer(random);
    SCOPED_TRACE(Describe(t));
    const AreaShape& s = ShapeOf(t.kind);
    ASSERT_EQ(s.kind, t.kind);
    EXPECT_GE(t.count, 1);
    EXPECT_GE(t.first, 0);
    EXPECT_LE(t.first + t.count, s.units);
    EXPECT_LE(t.FirstTarget() + t.count, s.units);
    if (t.write) {
      EXPECT_NE(std::string_view("PDBTN").find(t.kind), std::string_view::npos);
    }
    if (t.kind != 'P' && t.kind != 'N') {
      EXPECT_EQ(t.count, s.units);
    }

    std::vector<std::string_view> args(t.simArgs.begin(), t.simArgs.end());
    std::string error;
    const auto options = sim::ParseSimOptions(args, &error);
    ASSERT_TRUE(options) << error;
    if (options->faults.failSelectUnit >= 0) {
      EXPECT_EQ(options->faults.failSelectArea, s.area);
      EXPECT_GE(options->faults.failSelectUnit, t.FirstTarget());
      EXPECT_LT(options->faults.failSelectUnit, t.FirstTarget() + t.count);
    }
    // A unit kept wrong is only planned where the write reads it back.
    if (options->faults.corruptUnit >= 0) {
      EXPECT_TRUE(t.verify);
      EXPECT_EQ(t.faults.size(), 1u);
      EXPECT_EQ(options->faults.corruptArea, s.area);
      EXPECT_GE(options->faults.corruptUnit, t.FirstTarget());
      EXPECT_LT(options->faults.corruptUnit, t.FirstTarget() + t.count);
      EXPECT_LT(options->faults.corruptByte, s.calculatorBytes);
    }
    // A calculator that claims a change it did not make is not planned.
    if (options->faults.errorCommand == 48) {
      EXPECT_NE(options->faults.errorCode, 0);
    }
    kinds.insert(static_cast<char>(t.kind + (t.write ? 32 : 0)));
    faults.insert(t.faults.begin(), t.faults.end());
  }
  // Every read and write kind and every fault came up.
  EXPECT_EQ(kinds.size(), 12u);
  EXPECT_EQ(faults.size(), 12u);
}

}  // namespace
}  // namespace zq::soak
