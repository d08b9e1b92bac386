#include "cli/TransferRun.h"

#include <cerrno>
#include <csignal>
#include <iterator>  // std::size
#include <memory>
#include <string_view>

#include "cli/CliSupport.h"
#include "cli/OutputFile.h"
#include "framework/TimerLoop.h"

namespace zq::cli {

namespace {

// What a signal handler may touch: the number of the first SIGINT, SIGTERM or
// SIGHUP while the signals are caught, read between two timer ticks and by main
// for the exit status. Never cleared: one signal ends the whole command.
volatile std::sig_atomic_t stopSignal = 0;

// Set once a log could no longer be written (nobody reads it: `zq write ... |
// head`); the stream stays failed, so neither is this cleared.
volatile std::sig_atomic_t logGone = 0;

// How many StopSignalsCaught live: the outermost is the command's own.
int caughtDepth = 0;

extern "C" void OnStopSignal(int number) {
  if (stopSignal == 0) stopSignal = number;
}

// The signals that end a run: Ctrl-C, a kill, and a terminal closed or an ssh
// connection dropped (POSIX), or Ctrl-Break (a Windows console).
struct StopSignalWord {
  int number;
  std::string_view name;
};
constexpr StopSignalWord kStopSignals[] = {
    {SIGINT, "SIGINT"},
    {SIGTERM, "SIGTERM"},
#ifdef SIGHUP
    {SIGHUP, "SIGHUP"},
#endif
#ifdef SIGBREAK
    {SIGBREAK, "SIGBREAK"},
#endif
};

}  // namespace

// The old handlers are put back afterwards: a caught signal stays in
// StopSignal, and one that comes later ends the program as it would have.
// A command's own (the outermost) starts with no stop: one caller may run
// several commands in a process, and a stop or a lost log of one is not the next's.
StopSignalsCaught::StopSignalsCaught() {
  static_assert(std::size(kStopSignals) <= kMostSignals);
  if (caughtDepth++ == 0) {
    stopSignal = 0;
    logGone = 0;
  }
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    old_[i] = std::signal(kStopSignals[i].number, OnStopSignal);
}

StopSignalsCaught::~StopSignalsCaught() {
  --caughtDepth;
  for (std::size_t i = 0; i < std::size(kStopSignals); ++i)
    std::signal(kStopSignals[i].number, old_[i] == SIG_ERR ? SIG_DFL : old_[i]);
}

int StopSignal() { return stopSignal; }

bool StopRequested() { return stopSignal != 0 || logGone != 0; }

std::string StopSignalName(int number) {
  for (const StopSignalWord& s : kStopSignals)
    if (s.number == number) return std::string(s.name);
  return "signal " + std::to_string(number);
}

void PrintLogAsItGrows(framework::HeadlessWindow& window, int logId, std::ostream& out, bool raw,
                       ProgressBar* progress) {
  // A write into a closed pipe must not end the program before its closing
  // steps (the calculator would stay locked): SIGPIPE is ignored from the
  // first line of the log on, and the failed write stops the run instead.
#ifdef SIGPIPE
  std::signal(SIGPIPE, SIG_IGN);
#endif
  auto printed = std::make_shared<std::size_t>(0);
  const std::string& now = window.Text(logId);
  errno = 0;
  WriteText(out, now, raw);
  *printed = now.size();
  if (!FlushKeepingReason(out)) logGone = 1;
  window.SetObserver([logId, printed, &out, raw, progress](int id, const std::string& text) {
    if (id != logId || !out) return;
    if (progress && text.size() != *printed) progress->Clear();
    if (text.size() < *printed) *printed = 0;
    errno = 0;  // so that the reason kept is this write's own
    WriteText(out, std::string_view(text).substr(*printed), raw);
    *printed = text.size();
    // Nobody reads the log any more (`zq write ... | head`): stop as Ctrl-C
    // does, and let the closing steps run without it.
    if (!FlushKeepingReason(out)) logGone = 1;
  });
}

void StopRunForFailedOutput() { logGone = 1; }

bool RunTimersUntilInterrupted(framework::HeadlessWindow& window, framework::Clock* clock,
                               const std::function<void()>& everyTick) {
  StopSignalsCaught caught;
  framework::RunTimers(window, clock ? *clock : framework::SteadyClock(), [&everyTick] {
    if (everyTick) everyTick();
    return StopRequested();
  });
  return !StopRequested();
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
  if (!dialog.link.OpenHint().empty() && dialog.link.OpenHint() != dialog.trouble)
    err << "zq: " << dialog.link.OpenHint() << "\n";
}

}  // namespace zq::cli
