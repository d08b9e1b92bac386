// The timers of zq's transfers run by the clock that the caller gives: a read
// by a clock that never waits gets what a read by the system's clock gets.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cli/CommandEntryPoints.h"
#include "framework/TimerLoop.h"
#include "tests/cli/ReadCommandTestSupport.h"

namespace zq::cli {
namespace {

// Reaches every time it is asked to wait for at once.
class InstantClock final : public framework::Clock {
 public:
  std::int64_t NowMs() override { return now; }
  void SleepUntilMs(std::int64_t when) override {
    ++waits;
    if (when > now) now = when;
  }
  std::int64_t now = 0;
  int waits = 0;
};

TEST(TransferClock, AReadRunsByTheClockGiven) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  ZqsimProcess sim({"--seed", "9"});
  ASSERT_FALSE(sim.Path().empty());
  TransferFolder folder("transfer-clock");
  auto read = [&](const std::string& file, framework::Clock* clock) {
    return RunCommand(
        ReadCommand,
        {"--kind", "T", "-o", folder.File(file), "--device", sim.Path(), "--net", "0", "--profile", folder.Profile()},
        clock);
  };
  const ZqRun byTheSystem = read("system.zqt", nullptr);
  ASSERT_EQ(byTheSystem.status, 0) << byTheSystem.err;
  InstantClock instant;
  const ZqRun byTheInstant = read("instant.zqt", &instant);
  EXPECT_EQ(byTheInstant.status, 0) << byTheInstant.err;
  EXPECT_EQ(byTheInstant.out, byTheSystem.out);  // the log
  EXPECT_EQ(byTheInstant.err.find("zq: "), std::string::npos) << byTheInstant.err;
  EXPECT_EQ(ReadWholeFile(folder.File("instant.zqt")), ReadWholeFile(folder.File("system.zqt")));
  // A tick for each of the 128 lines, and each waited for on the clock given.
  EXPECT_GE(instant.waits, 128);
}

// One caller may run several commands in a process (the fuzz targets do): a
// trace that could not be written stops its own command, not the next one.
TEST(TransferClock, AStopEndsItsOwnCommandOnly) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  ZqsimProcess sim({});
  ASSERT_FALSE(sim.Path().empty());
  TransferFolder folder("transfer-own-stop");
  InstantClock instant;
  auto read = [&](const std::vector<std::string>& more) {
    std::vector<std::string> args = {"--kind",   "T",     "-o", folder.File("t.zqt"), "--device",
                                     sim.Path(), "--net", "0",  "--profile",          folder.Profile()};
    args.insert(args.end(), more.begin(), more.end());
    return RunCommand(ReadCommand, args, &instant);
  };
  const ZqRun stopped = read({"--trace", "/dev/full"});
  EXPECT_NE(stopped.status, 0);
  EXPECT_NE(stopped.err.find("cannot write the trace /dev/full"), std::string::npos) << stopped.err;
  const ZqRun next = read({});
  EXPECT_EQ(next.status, 0) << next.err;
  EXPECT_TRUE(next.out.ends_with("Считывание завершено\n")) << next.out;
#endif
}

}  // namespace
}  // namespace zq::cli
