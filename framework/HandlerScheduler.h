// The order in which a dialog window hands the user's actions and its timers' ticks to the
// dialog's handlers, one handler at a time.
//
// A window whose handlers run elsewhere (a worker thread, while the calculator answers) goes on
// taking input meanwhile: what the user does then waits here, and runs as soon as the handler
// returns, input before timer ticks, one pending tick per timer at most, the newest of
// consecutive size changes only. The scheduler knows no threads: it is used on the window's
// thread alone, and the window says how a handler starts and when it has finished.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "framework/Dialog.h"

namespace zq::framework {

/// One thing for a dialog's handlers to hear of.
struct DialogAction {
  enum class Kind : std::uint8_t { kFocus, kClick, kChange, kSelect, kOk, kCancel, kTimer, kSize };
  Kind kind = Kind::kFocus;
  int id = kStaticId;  // the control, the timer, or kStaticId (the focus left the controls)
  int width = 0;       // kSize: the client area
  int height = 0;
};

/// What the scheduler asks of its window.
struct HandlerSchedulerWindow {
  /// The dialog still takes actions: it has not ended and is not going away.
  std::function<bool()> isOpen;
  /// A tick of this timer still counts (it was not killed while the tick waited).
  std::function<bool(int timerId)> timerRuns;
  /// Starts the handler of an action. True when it has run to its end already; false when it
  /// runs elsewhere and the window calls Finished once it has returned.
  std::function<bool(const DialogAction&)> start;
};

class HandlerScheduler {
 public:
  explicit HandlerScheduler(HandlerSchedulerWindow window) : window_(std::move(window)) {}

  /// Takes an action and starts the next handler if none runs. Nothing is taken once the
  /// dialog is closed.
  void Deliver(const DialogAction& action);
  /// The handler started last has returned: the next one waiting starts.
  void Finished();
  /// Starts what waits, one after another, until a handler runs elsewhere or nothing waits;
  /// a closed dialog's waiting actions are dropped.
  void DispatchNext();
  /// Runs `work` (OnInitDialog) as a handler that no action started: nothing starts meanwhile.
  void RunAsHandler(const std::function<void()>& work);
  /// Drops every waiting action and tick (the dialog ended).
  void Clear();
  /// Drops the waiting tick of a timer that was killed.
  void DropTicks(int timerId);

  bool IsRunning() const { return running_; }
  /// A handler runs or actions wait for one.
  bool IsBusy() const { return running_ || !queue_.empty() || !ticks_.empty(); }
  /// The count of handlers finished once the one running now and the actions waiting behind
  /// it have run; ticks are not counted, as they may come due without end.
  std::uint64_t HandledGoal() const { return started_ + queue_.size(); }
  /// The goal is reached, or nothing is left that could reach it.
  bool Handled(std::uint64_t goal) const { return finished_ >= goal || (!running_ && queue_.empty()); }

 private:
  bool TakeNext(DialogAction& next);

  HandlerSchedulerWindow window_;
  std::deque<DialogAction> queue_;  // the user's actions, in the order they came
  std::vector<int> ticks_;          // timers with a tick waiting, each once
  bool running_ = false;
  std::uint64_t started_ = 0;
  std::uint64_t finished_ = 0;
};

}  // namespace zq::framework
