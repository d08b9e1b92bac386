// The window's read holds its device from the first exchange to the last
// closing step: a `zq read` on the same device meanwhile is refused before it
// sends anything and says which program holds the port; once the window's
// read ends, zq reads.
#include <gtest/gtest.h>

#include "link/ReadDlgResource.h"
#include "tests/qt/LinkWindowHarness.h"
#include "tests/support/RunZq.h"

namespace zq::qt::testing {
namespace {

std::size_t Requests(const LinkWindowHarness& harness) { return harness.SimLog().size(); }

TEST(QtDeviceHold, AZqReadDuringTheWindowsReadIsRefusedAndNamesTheHolder) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  LinkWindowHarness harness("device-hold");
  ASSERT_TRUE(harness.StartSim({"--net", std::to_string(kNet)}));
  harness.StartApp("Num=1\r\nZQ=5\r\nPRead9600=20\r\n");
  const std::vector<std::string> zqRead{"read",
                                        "--device",
                                        harness.sim->Path(),
                                        "--net",
                                        "5",
                                        "--kind",
                                        "B",
                                        "--profile",
                                        harness.Put("zq-cli.ini", "[Port]\r\nPRead9600=1\r\n"),
                                        "-o",
                                        harness.scratch.Path("b.zqb")};
  ASSERT_TRUE(harness.RunCommand(command::kLinkRead, [&](QtDriver& d) {
    ASSERT_TRUE(d.Type(kReadStartPageEdit, "0"));
    ASSERT_TRUE(d.Leave(kReadStartPageEdit));
    ASSERT_TRUE(d.Type(kReadPageCountEdit, "100"));
    ASSERT_TRUE(d.Leave(kReadPageCountEdit));
    ASSERT_TRUE(d.Click(kReadStartButton));
    ASSERT_TRUE(WaitFor([&] { return d.ProgressPosition(kReadProgress) >= 2; })) << d.Text(kReadLog);

    const std::size_t before = Requests(harness);
    const cli::ZqRun refused = cli::RunZq(zqRead);
    EXPECT_NE(refused.status, 0);
    EXPECT_NE(refused.err.find("in use by test_qt (pid " + std::to_string(::getpid()) + ")"), std::string::npos)
        << refused.err;
    // Whatever zqsim got meanwhile came from the window: none of zq's binary-area requests.
    const std::vector<std::string> log = harness.SimLog();
    for (std::size_t i = before; i < log.size(); ++i) EXPECT_EQ(log[i].find(" b 130 "), std::string::npos) << log[i];

    ASSERT_TRUE(d.Click(kReadStopButton));
    ASSERT_TRUE(WaitFor([&] { return d.Usable(kReadStartButton); }));
    ASSERT_TRUE(d.Click(kReadExitButton));
  }));
  const cli::ZqRun after = cli::RunZq(zqRead);
  EXPECT_EQ(after.status, 0) << after.err;
}

}  // namespace
}  // namespace zq::qt::testing
