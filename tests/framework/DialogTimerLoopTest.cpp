/*
 * Runs RunTimers over a dialog in a headless host and checks the clock time of each tick. The fake
 * clock moves only when the loop sleeps or a handler spends its cost, so the times are exact and
 * the tests never wait. The dialog sets its timer on opening, notes each tick and then restarts
 * the timer, ends itself or kills the timer as the test asked, which is what makes the loop
 * return. The last test uses the steady clock instead.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "framework/HeadlessDialogHost.h"
#include "framework/TimerLoop.h"

namespace zq::framework {
namespace {

class FakeClock final : public Clock {
 public:
  std::int64_t now = 1000;
  std::int64_t NowMs() override { return now; }
  // A time already past leaves the clock alone, so a late loop cannot turn it back.
  void SleepUntilMs(std::int64_t when) override {
    if (when > now) now = when;
  }
};

constexpr ControlResource kControls[] = {{kIdOk, ControlKind::kDefaultButton, "OK", kStyleNone, {0, 0, 40, 14}}};
constexpr DialogResource kResource{901, "Timers", kDialogModalFrame, 60, 30, "MS Sans Serif", 8, kControls};

// Timer 1 ticks `limit` times, each handler taking `cost` ms of the clock.
class TickingDialog : public Dialog {
 public:
  TickingDialog(FakeClock& clock, int period) : Dialog(kResource), clock_(clock), period_(period) {}
  std::vector<std::int64_t> at;
  int limit = 5;
  std::int64_t cost = 0;
  int restartAt = -1;  // tick after which the timer is set anew
  int endAt = -1;      // tick after which the dialog ends

  bool OnInitDialog() override { return SetTimer(1, period_); }
  void OnTimer(int id) override {
    if (id != 1) return;
    // The time is noted before the cost is added, so it is the tick's start; a restart below
    // counts from the handler's end.
    at.push_back(clock_.now);
    clock_.now += cost;
    const int n = static_cast<int>(at.size());
    if (n == restartAt) SetTimer(1, period_);
    if (n == endAt) EndDialog(kIdOk);
    if (n >= limit) KillTimer(1);
  }

 private:
  FakeClock& clock_;
  int period_;
};

TEST(TimerLoop, TicksOncePerPeriodUntilTheTimerIsKilled) {
  FakeClock clock;
  HeadlessDialogHost host;
  TickingDialog d(clock, 100);
  EXPECT_EQ(RunTimers(host.Open(d), clock), 5);
  EXPECT_EQ(d.at, (std::vector<std::int64_t>{1100, 1200, 1300, 1400, 1500}));
}

TEST(TimerLoop, ALateTickComesAtOnceButTicksDoNotPileUp) {
  FakeClock clock;
  HeadlessDialogHost host;
  TickingDialog d(clock, 100);
  d.cost = 250;  // every handler runs longer than the period
  d.limit = 3;
  RunTimers(host.Open(d), clock);
  // The first handler ends at 1350, past the ticks due at 1200 and 1300; one tick makes up for
  // both.
  EXPECT_EQ(d.at, (std::vector<std::int64_t>{1100, 1350, 1600}));
}

TEST(TimerLoop, ARestartedTimerCountsItsPeriodAfresh) {
  FakeClock clock;
  HeadlessDialogHost host;
  TickingDialog d(clock, 100);
  d.limit = 3;
  d.cost = 30;
  d.restartAt = 1;
  RunTimers(host.Open(d), clock);
  // The restart at 1130 puts the next tick at 1230. The third comes at 1330, not 1360: without a
  // restart the handler's 30 ms does not shift the period.
  EXPECT_EQ(d.at, (std::vector<std::int64_t>{1100, 1230, 1330}));
}

TEST(TimerLoop, StopsWhenTheDialogEndsOrTheCallerSaysSo) {
  FakeClock clock;
  HeadlessDialogHost host;
  TickingDialog ends(clock, 100);
  ends.endAt = 2;
  EXPECT_EQ(RunTimers(host.Open(ends), clock), 2);

  TickingDialog stopped(clock, 100);
  HeadlessWindow& w = host.Open(stopped);
  EXPECT_EQ(RunTimers(w, clock, [&] { return stopped.at.size() == 1; }), 1);
  // The caller's stop leaves the timer set, unlike KillTimer.
  EXPECT_TRUE(w.IsTimerSet(1));
}

TEST(TimerLoop, AStopDuringALongPeriodActsWithinASliceAndTicksKeepTheirTimes) {
  struct Case {
    std::int64_t stopAt;  // clock time from which the caller says stop; 0: never
    std::vector<std::int64_t> ticks;
    std::int64_t endedBy;  // the clock when the loop returned, at the latest
  };
  const Case cases[] = {
      {0, {11000, 21000, 31000}, 31000},
      {5000, {}, 5000 + kStopSliceMs},
      {14321, {11000}, 14321 + kStopSliceMs},
  };
  for (const Case& c : cases) {
    FakeClock clock;
    HeadlessDialogHost host;
    TickingDialog d(clock, 10000);
    d.limit = 3;
    RunTimers(host.Open(d), clock, [&] { return c.stopAt != 0 && clock.now >= c.stopAt; });
    EXPECT_EQ(d.at, c.ticks) << c.stopAt;
    // An upper bound, as the stop may be noticed anywhere within the slice.
    EXPECT_LE(clock.now, c.endedBy) << c.stopAt;
  }
}

TEST(TimerLoop, SteadyClockRunsForward) {
  Clock& c = SteadyClock();
  const std::int64_t start = c.NowMs();
  c.SleepUntilMs(start + 2);
  EXPECT_GE(c.NowMs(), start + 2);
}

}  // namespace
}  // namespace zq::framework
