// Real timers for a headless dialog: the loop zq runs a dialog's timers in.
#pragma once

#include <cstdint>
#include <functional>

#include "framework/HeadlessDialogHost.h"

namespace zq::framework {

/// A monotonic clock in milliseconds; tests supply their own.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual std::int64_t NowMs() = 0;
  virtual void SleepUntilMs(std::int64_t when) = 0;
};

/// The longest a wait for the next tick sleeps before asking `stop` again.
inline constexpr std::int64_t kStopSliceMs = 50;

/// The system's steady clock.
Clock& SteadyClock();

/// Delivers the window's timers as a window system does: each timer fires
/// once per period; a tick that is late (its handler or another ran long)
/// comes at once, but late ticks never pile up. A timer set or reset counts
/// its period from that moment. Runs until the window closes, no timer is
/// set, or `stop` (asked before every tick, and every kStopSliceMs while it
/// waits for one) returns true. The number of ticks.
long RunTimers(HeadlessWindow& window, Clock& clock, const std::function<bool()>& stop = {});

}  // namespace zq::framework
