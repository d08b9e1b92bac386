// What zq search, read and write share: the dialog's log printed as it grows, and a
// run by the clock that Ctrl-C ends (a transfer the way "Выход" ends it), so the
// calculator is unlocked and back at 9600 before the program exits.
#pragma once

#include <functional>
#include <ostream>
#include <string>

#include "cli/ProgressBar.h"
#include "framework/HeadlessDialogHost.h"
#include "link/CSerialLink.h"

namespace zq::cli {

/// Prints the new end of the log control `logId` whenever it changes (UTF-8
/// with LF, or the exact bytes with `raw`); a progress bar, if given, is taken
/// away first so that the lines print on a clean line.
void PrintLogAsItGrows(framework::HeadlessWindow& window, int logId, std::ostream& out, bool raw,
                       ProgressBar* progress = nullptr);

/// Runs the window's timers by the clock until none is left or SIGINT /
/// SIGTERM arrives (asked between two ticks), calling `everyTick` (if any)
/// between ticks. True when they ended by themselves.
bool RunTimersUntilInterrupted(framework::HeadlessWindow& window, const std::function<void()>& everyTick = {});

/// RunTimersUntilInterrupted, then presses the dialog's exit button, which
/// stops a transfer still running first. True when it ended by itself.
bool RunTransfer(framework::HeadlessWindow& window, int exitId, const std::function<void()>& everyTick = {});

/// Prints the device layer's hint about a port that did not open, if any.
void ReportOpenHint(const CSerialLink& link, std::ostream& err);

}  // namespace zq::cli
