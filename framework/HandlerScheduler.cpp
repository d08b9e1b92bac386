#include "framework/HandlerScheduler.h"

#include <algorithm>

namespace zq::framework {

using Kind = DialogAction::Kind;

void HandlerScheduler::Deliver(const DialogAction& action) {
  if (!window_.isOpen()) return;
  if (action.kind == Kind::kTimer) {
    // A tick that finds a handler running waits, but ticks of one timer never pile up.
    if (std::find(ticks_.begin(), ticks_.end(), action.id) == ticks_.end()) ticks_.push_back(action.id);
  } else if (action.kind == Kind::kSize && !queue_.empty() && queue_.back().kind == Kind::kSize) {
    queue_.back() = action;
  } else {
    queue_.push_back(action);
  }
  DispatchNext();
}

bool HandlerScheduler::TakeNext(DialogAction& next) {
  while (true) {
    if (!queue_.empty()) {
      next = queue_.front();
      queue_.pop_front();
      return true;
    }
    if (ticks_.empty()) return false;
    next = {Kind::kTimer, ticks_.front()};
    ticks_.erase(ticks_.begin());
    if (window_.timerRuns(next.id)) return true;
  }
}

void HandlerScheduler::DispatchNext() {
  DialogAction next;
  while (!running_ && window_.isOpen() && TakeNext(next)) {
    running_ = true;
    ++started_;
    if (window_.start(next)) {
      running_ = false;
      ++finished_;
    }
  }
  if (!window_.isOpen()) Clear();
}

void HandlerScheduler::Finished() {
  running_ = false;
  ++finished_;
  DispatchNext();
}

void HandlerScheduler::RunAsHandler(const std::function<void()>& work) {
  running_ = true;
  work();
  running_ = false;
}

void HandlerScheduler::Clear() {
  queue_.clear();
  ticks_.clear();
}

void HandlerScheduler::DropTicks(int timerId) { std::erase(ticks_, timerId); }

}  // namespace zq::framework
