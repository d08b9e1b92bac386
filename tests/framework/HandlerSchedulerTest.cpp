/*
 * Drives the scheduler through a fake window and compares the log of started handlers with the
 * expected order. Delivered actions reach the window's run callback, which logs each one and
 * reports whether its handler is already over. In worker mode a handler stays running until the
 * test calls Finished(), so whatever is delivered meanwhile has to wait. In the other mode the
 * handler ends inside the callback, and `during` can deliver more from within it.
 */
#include "framework/HandlerScheduler.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace zq::framework {
namespace {

using Kind = DialogAction::Kind;

std::string Name(const DialogAction& a) {
  // Indexed by the numeric value of Kind, so the entries must stand in the order of its
  // enumerators.
  static constexpr const char* kNames[] = {"focus", "click", "change", "select", "ok", "cancel", "timer", "size"};
  std::string out = kNames[static_cast<int>(a.kind)];
  if (a.kind == Kind::kSize) return out + " " + std::to_string(a.width) + "x" + std::to_string(a.height);
  if (a.kind == Kind::kOk || a.kind == Kind::kCancel) return out;
  return out + " " + std::to_string(a.id);
}

// A window whose handlers either run at once or, as on a worker, until the test finishes them.
struct FakeWindow {
  bool open = true;
  bool onWorker = true;
  std::set<int> timers{1, 2};
  std::vector<std::string> log;
  std::function<void(const DialogAction&)> during;  // runs inside a handler that runs at once
  // The callbacks capture `this`, so a FakeWindow must stay where it was built: a copy's scheduler
  // would still ask and log to the first one.
  HandlerScheduler scheduler{{
      [this] { return open; },
      [this](int id) { return timers.contains(id); },
      [this](const DialogAction& a) {
        log.push_back(Name(a));
        if (!onWorker && during) during(a);
        // True means the handler is already over; false leaves it running until Finished().
        return !onWorker;
      },
  }};

  void Deliver(std::initializer_list<DialogAction> actions) {
    for (const DialogAction& a : actions) scheduler.Deliver(a);
  }
  // Finished() may start the next waiting action, so one call is not enough to empty the queue.
  void FinishAll() {
    while (scheduler.IsRunning()) scheduler.Finished();
  }
};

TEST(HandlerScheduler, WhatWaitsRunsInputFirstInOrderWithOneTickPerTimerAndTheLastOfASizeRun) {
  FakeWindow w;
  w.scheduler.Deliver({Kind::kClick, 5});
  EXPECT_EQ(w.log, (std::vector<std::string>{"click 5"}));
  // All of this comes while the click's handler runs.
  w.Deliver({{Kind::kTimer, 2},
             {Kind::kTimer, 1},
             {Kind::kTimer, 2},
             {Kind::kSize, kStaticId, 10, 10},
             {Kind::kChange, 10},
             {Kind::kSize, kStaticId, 20, 20},
             {Kind::kSize, kStaticId, 30, 30},
             {Kind::kOk}});
  EXPECT_EQ(w.log.size(), 1u) << "nothing starts beside a running handler";
  EXPECT_TRUE(w.scheduler.IsBusy());
  w.FinishAll();
  // 10x10 survives because the change separates it from the later sizes, while 20x20 gives way to
  // 30x30 directly after it. Timer 2 ticked first, so it leads, and its second tick is merged.
  EXPECT_EQ(w.log, (std::vector<std::string>{"click 5", "size 10x10", "change 10", "size 30x30", "ok", "timer 2",
                                             "timer 1"}));
  EXPECT_FALSE(w.scheduler.IsBusy());
}

TEST(HandlerScheduler, ATickOfATimerKilledWhileItWaitedIsDropped) {
  FakeWindow w;
  w.Deliver({{Kind::kClick, 5}, {Kind::kTimer, 1}, {Kind::kTimer, 2}});
  w.timers.erase(1);  // stopped, but its tick was queued already
  // Timer 2 is still in `timers`, so only this call can remove its tick; that of timer 1 falls to
  // the timer query.
  w.scheduler.DropTicks(2);
  w.FinishAll();
  EXPECT_EQ(w.log, (std::vector<std::string>{"click 5"}));
  EXPECT_FALSE(w.scheduler.IsBusy());
}

TEST(HandlerScheduler, AClosedDialogTakesNothingAndDropsWhatWaited) {
  FakeWindow w;
  w.Deliver({{Kind::kClick, 5}, {Kind::kChange, 10}, {Kind::kTimer, 1}});
  w.open = false;  // the click's handler ended the dialog
  w.scheduler.Finished();
  w.scheduler.Deliver({Kind::kClick, 6});
  EXPECT_EQ(w.log, (std::vector<std::string>{"click 5"}));
  EXPECT_FALSE(w.scheduler.IsBusy());
}

TEST(HandlerScheduler, AnActionDeliveredInsideAHandlerOnTheWindowsThreadRunsAfterItReturns) {
  FakeWindow w;
  w.onWorker = false;
  w.during = [&w](const DialogAction& a) {
    // Only id 5 delivers more; the change has id 10, which ends the chain.
    if (a.id == 5) w.scheduler.Deliver({Kind::kChange, 10});
    w.log.push_back("end " + Name(a));
  };
  w.scheduler.Deliver({Kind::kClick, 5});
  EXPECT_EQ(w.log, (std::vector<std::string>{"click 5", "end click 5", "change 10", "end change 10"}));
  EXPECT_FALSE(w.scheduler.IsBusy());
}

TEST(HandlerScheduler, HandledCountsTheRunningHandlerAndTheQueuedInputButNoTicks) {
  FakeWindow w;
  EXPECT_TRUE(w.scheduler.Handled(w.scheduler.HandledGoal())) << "nothing to wait for";
  w.Deliver({{Kind::kClick, 5}, {Kind::kChange, 10}, {Kind::kTimer, 1}});
  // Taken with the click running and the change queued, so two Finished() calls reach it.
  const std::uint64_t goal = w.scheduler.HandledGoal();
  EXPECT_FALSE(w.scheduler.Handled(goal));
  w.scheduler.Finished();  // the click; the change starts
  EXPECT_FALSE(w.scheduler.Handled(goal));
  w.scheduler.Finished();  // the change; the tick starts
  EXPECT_TRUE(w.scheduler.IsRunning());
  EXPECT_TRUE(w.scheduler.Handled(goal)) << "a tick is not waited for";
}

TEST(HandlerScheduler, NothingStartsWhileAHandlerNoActionStartedRuns) {
  FakeWindow w;
  w.scheduler.RunAsHandler([&w] {
    w.scheduler.Deliver({Kind::kClick, 5});
    EXPECT_TRUE(w.scheduler.IsRunning());
  });
  EXPECT_TRUE(w.log.empty());
  // The click held back by RunAsHandler does not start when that returns; it needs this call.
  w.scheduler.DispatchNext();
  EXPECT_EQ(w.log, (std::vector<std::string>{"click 5"}));
}

}  // namespace
}  // namespace zq::framework
