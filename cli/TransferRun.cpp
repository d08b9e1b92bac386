#include "cli/TransferRun.h"

#include <csignal>
#include <memory>
#include <string_view>

#include "cli/CliSupport.h"
#include "framework/TimerLoop.h"

namespace zq::cli {

namespace {

// The one thing a signal handler may touch: set by SIGINT / SIGTERM while a
// transfer runs, read between two timer ticks.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

// Installs the handlers for one transfer and puts the old ones back after it.
class InterruptGuard {
 public:
  InterruptGuard() {
    interrupted = 0;
    oldInt_ = std::signal(SIGINT, OnInterrupt);
    oldTerm_ = std::signal(SIGTERM, OnInterrupt);
  }
  ~InterruptGuard() {
    std::signal(SIGINT, oldInt_ == SIG_ERR ? SIG_DFL : oldInt_);
    std::signal(SIGTERM, oldTerm_ == SIG_ERR ? SIG_DFL : oldTerm_);
  }
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

 private:
  void (*oldInt_)(int);
  void (*oldTerm_)(int);
};

}  // namespace

void PrintLogAsItGrows(framework::HeadlessWindow& window, int logId, std::ostream& out, bool raw,
                       ProgressBar* progress) {
  auto printed = std::make_shared<std::size_t>(0);
  const std::string& now = window.Text(logId);
  WriteText(out, now, raw);
  *printed = now.size();
  out.flush();
  window.SetObserver([logId, printed, &out, raw, progress](int id, const std::string& text) {
    if (id != logId) return;
    if (progress && text.size() != *printed) progress->Clear();
    if (text.size() < *printed) *printed = 0;
    WriteText(out, std::string_view(text).substr(*printed), raw);
    *printed = text.size();
    out.flush();
  });
}

bool RunTimersUntilInterrupted(framework::HeadlessWindow& window, const std::function<void()>& everyTick) {
  InterruptGuard guard;
  framework::RunTimers(window, framework::SteadyClock(), [&everyTick] {
    if (everyTick) everyTick();
    return interrupted != 0;
  });
  return interrupted == 0;
}

bool RunTransfer(framework::HeadlessWindow& window, int exitId, const std::function<void()>& everyTick) {
  const bool byItself = RunTimersUntilInterrupted(window, everyTick);
  window.Click(exitId);
  return byItself;
}

void ReportOpenHint(const CSerialLink& link, std::ostream& err) {
  if (!link.openHint.empty()) err << "zq: " << link.openHint << "\n";
}

}  // namespace zq::cli
