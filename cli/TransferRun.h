// What zq search, read, write, backup and restore share: the dialog's log printed
// as it grows, and a run by the clock that Ctrl-C, SIGTERM, a hang-up (SIGHUP) or
// a standard output gone away ends (a transfer the way "Выход" ends it), so the
// calculator is unlocked and back at 9600 before the program exits. Such a stop
// ends the whole command: no further area starts after it.
#pragma once

#include <functional>
#include <ostream>
#include <streambuf>
#include <string>

#include "cli/ProgressBar.h"
#include "framework/HeadlessDialogHost.h"
#include "framework/TimerLoop.h"
#include "link/CSerialLink.h"
#include "link/SharedState.h"
#include "link/TransferDialog.h"

namespace zq::cli {

/// While one lives, SIGINT, SIGTERM and SIGHUP (Ctrl-Break on Windows) do not
/// end the program: the first one is kept for StopSignal and stops the run at
/// the next tick. A command holds one from its first request to its last, so
/// that a signal between two areas, or during an identification, stops it too.
class StopSignalsCaught {
 public:
  StopSignalsCaught();
  ~StopSignalsCaught();
  StopSignalsCaught(const StopSignalsCaught&) = delete;
  StopSignalsCaught& operator=(const StopSignalsCaught&) = delete;

 private:
  static constexpr int kMostSignals = 4;
  void (*old_[kMostSignals])(int);
};

/// The number of the first stop signal that came while one was caught; 0 when
/// none came. Kept until the next command's StopSignalsCaught: main turns the
/// command's failure into the exit status 128 + that number.
int StopSignal();

/// True once a stop signal came or a log could no longer be written: the
/// transfer in progress runs its closing steps and no further one starts.
bool StopRequested();

/// A stop signal's name ("SIGINT"), or "signal N".
std::string StopSignalName(int number);

/// Where --quiet sends a log: every write succeeds and goes nowhere (a stream
/// without a buffer would fail, and a log that cannot be written stops the run).
class DiscardedLog : public std::ostream {
 public:
  // The stream only keeps the buffer's address until it is first written.
  DiscardedLog() : std::ostream(&nowhere_) {}

 private:
  struct Nowhere : std::streambuf {
    int_type overflow(int_type c) override { return traits_type::not_eof(c); }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
  };
  Nowhere nowhere_;
};

/// Prints the new end of the log control `logId` whenever it changes (UTF-8
/// with LF, or the exact bytes with `raw`); a progress bar, if given, is taken
/// away first so that the lines print on a clean line. Once `out` cannot be
/// written (a closed pipe), the run is stopped as by Ctrl-C and goes on
/// without the log; the system's reason is kept with the stream (see
/// FlushOutput).
void PrintLogAsItGrows(framework::HeadlessWindow& window, int logId, std::ostream& out, bool raw,
                       ProgressBar* progress = nullptr);

/// Runs the window's timers by `clock` (the system's steady clock when none)
/// until none is left or SIGINT, SIGTERM or SIGHUP arrives or the log's output
/// is gone (asked between two ticks; SIGPIPE is ignored meanwhile), calling
/// `everyTick` (if any) between ticks. True when they ended by themselves.
bool RunTimersUntilInterrupted(framework::HeadlessWindow& window, framework::Clock* clock,
                               const std::function<void()>& everyTick = {});

/// Stops the run in progress as Ctrl-C does, because an output it writes as it
/// goes (the trace) can no longer be written: asked between two ticks, and the
/// closing steps still run.
void StopRunForFailedOutput();

/// RunTimersUntilInterrupted, then presses the dialog's exit button, which
/// stops a transfer still running first. True when it ended by itself.
bool RunTransfer(framework::HeadlessWindow& window, int exitId, framework::Clock* clock,
                 const std::function<void()>& everyTick = {});

/// Says on stderr, beside the log's own lines, what kept a read or write from
/// the calculator: no port or no network number chosen (and how to give
/// them), a port another program holds, or why an exchange failed.
void ReportLinkTrouble(const TransferDialog& dialog, const SharedState& shared, std::ostream& err);

}  // namespace zq::cli
