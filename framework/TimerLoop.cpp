#include "framework/TimerLoop.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

namespace zq::framework {

namespace {

class SystemSteadyClock final : public Clock {
 public:
  std::int64_t NowMs() override {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
  }
  void SleepUntilMs(std::int64_t when) override {
    // A system sleep may end a little early (Windows counts in scheduler ticks): sleep again
    // for what is left, so that the clock has reached `when` on return.
    for (std::int64_t now = NowMs(); now < when; now = NowMs())
      std::this_thread::sleep_for(std::chrono::milliseconds(when - now));
  }
};

struct Due {
  int id;
  long generation;
  std::int64_t at;
};

// Sleeps until `when` in slices, asking `stop` after each one, so that a stop
// asked for during a long period acts within one slice. False when stopped.
bool SleepUntilDue(Clock& clock, std::int64_t when, const std::function<bool()>& stop) {
  for (std::int64_t now = clock.NowMs(); now < when; now = clock.NowMs()) {
    clock.SleepUntilMs(stop ? std::min(when, now + kStopSliceMs) : when);
    if (stop && clock.NowMs() < when && stop()) return false;
  }
  return true;
}

}  // namespace

Clock& SteadyClock() {
  static SystemSteadyClock clock;
  return clock;
}

long RunTimers(HeadlessWindow& window, Clock& clock, const std::function<bool()>& stop) {
  std::vector<Due> dues;
  long ticks = 0;
  while (window.IsOpen() && !window.Timers().empty()) {
    // Follow the window's timers: a new or restarted one counts from now.
    const std::int64_t now = clock.NowMs();
    std::vector<Due> next;
    next.reserve(window.Timers().size());
    for (const HeadlessWindow::Timer& t : window.Timers()) {
      auto known = std::find_if(dues.begin(), dues.end(),
                                [&t](const Due& d) { return d.id == t.id && d.generation == t.generation; });
      next.push_back(known != dues.end() ? *known : Due{t.id, t.generation, now + std::max(t.periodMs, 1)});
    }
    dues.swap(next);
    auto first = std::min_element(dues.begin(), dues.end(), [](const Due& a, const Due& b) { return a.at < b.at; });
    if (stop && stop()) break;
    if (!SleepUntilDue(clock, first->at, stop)) break;
    const Due fired = *first;
    window.Tick(fired.id);
    ++ticks;
    // The next tick one period after this one was due; a late one comes at once, once.
    const std::int64_t after = clock.NowMs();
    for (Due& d : dues) {
      if (d.id == fired.id && d.generation == fired.generation)
        d.at = std::max(fired.at + std::max(window.TimerPeriod(fired.id), 1), after);
    }
  }
  return ticks;
}

}  // namespace zq::framework
