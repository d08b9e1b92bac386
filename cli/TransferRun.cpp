#include "cli/TransferRun.h"

#include <csignal>
#include <memory>
#include <string_view>

#include "cli/CliSupport.h"
#include "framework/TimerLoop.h"

namespace zq::cli {

namespace {

// The one thing a signal handler may touch: set by SIGINT, SIGTERM or SIGHUP
// while a transfer runs (or by a log or trace that can no longer be written), read
// between two timer ticks.
volatile std::sig_atomic_t interrupted = 0;

extern "C" void OnInterrupt(int) { interrupted = 1; }

// The signals that end a run: Ctrl-C, a kill, and a terminal closed or an ssh
// connection dropped (POSIX), or Ctrl-Break (a Windows console).
constexpr int kStopSignals[] = {
    SIGINT,
    SIGTERM,
#ifdef SIGHUP
    SIGHUP,
#endif
#ifdef SIGBREAK
    SIGBREAK,
#endif
};

// Installs the handlers for one transfer and puts the old ones back after it.
class InterruptGuard {
 public:
  InterruptGuard() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) old_[i] = std::signal(kStopSignals[i], OnInterrupt);
  }
  ~InterruptGuard() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
      std::signal(kStopSignals[i], old_[i] == SIG_ERR ? SIG_DFL : old_[i]);
  }
  InterruptGuard(const InterruptGuard&) = delete;
  InterruptGuard& operator=(const InterruptGuard&) = delete;

 private:
  void (*old_[std::size(kStopSignals)])(int);
};

}  // namespace

void PrintLogAsItGrows(framework::HeadlessWindow& window, int logId, std::ostream& out, bool raw,
                       ProgressBar* progress) {
  // A write into a closed pipe must not end the program before its closing
  // steps (the calculator would stay locked): SIGPIPE is ignored from the
  // first line of the log on, and the failed write stops the run instead.
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  interrupted = 0;
  auto printed = std::make_shared<std::size_t>(0);
  const std::string& now = window.Text(logId);
  WriteText(out, now, raw);
  *printed = now.size();
  out.flush();
  if (!out) interrupted = 1;
  window.SetObserver([logId, printed, &out, raw, progress](int id, const std::string& text) {
    if (id != logId || !out) return;
    if (progress && text.size() != *printed) progress->Clear();
    if (text.size() < *printed) *printed = 0;
    WriteText(out, std::string_view(text).substr(*printed), raw);
    *printed = text.size();
    out.flush();
    // Nobody reads the log any more (`zq write ... | head`): stop as Ctrl-C
    // does, and let the closing steps run without it.
    if (!out) interrupted = 1;
  });
}

void StopRunForFailedOutput() { interrupted = 1; }

bool RunTimersUntilInterrupted(framework::HeadlessWindow& window, framework::Clock* clock,
                               const std::function<void()>& everyTick) {
  InterruptGuard guard;
  framework::RunTimers(window, clock ? *clock : framework::SteadyClock(), [&everyTick] {
    if (everyTick) everyTick();
    return interrupted != 0;
  });
  return interrupted == 0;
}

bool RunTransfer(framework::HeadlessWindow& window, int exitId, framework::Clock* clock,
                 const std::function<void()>& everyTick) {
  const bool byItself = RunTimersUntilInterrupted(window, clock, everyTick);
  window.Click(exitId);
  return byItself;
}

void ReportLinkTrouble(const TransferDialog& dialog, const SharedState& shared, std::ostream& err) {
  if (!IsValidPort(shared.exchange.port))
    err << "zq: no port chosen: give --port N or --device PATH, or run zq search to find the calculator\n";
  if (!IsValidNetworkNumber(shared.exchange.network))
    err << "zq: no network number: give --net M, or run zq search to find the calculator\n";
  if (!dialog.trouble.empty()) err << "zq: " << dialog.trouble << "\n";
  if (!dialog.link.openHint.empty() && dialog.link.openHint != dialog.trouble)
    err << "zq: " << dialog.link.openHint << "\n";
}

}  // namespace zq::cli
