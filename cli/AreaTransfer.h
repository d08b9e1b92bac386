// The read and the write of one memory area as zq runs them (the dialogs driven
// as a user would, by the clock), shared by read, write, backup and restore:
// the log as it grows, the progress bar, an observer of every exchange, and the
// check of a written area by reading it back.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>  // std::move

#include "cli/CommandTable.h"
#include "cli/LinkOptions.h"
#include "core/FileKind.h"
#include "core/Stores.h"
#include "framework/Profile.h"
#include "link/CSerialLink.h"
#include "link/SharedState.h"
#include "link/TransferSteps.h"
#include "link/WriteCheck.h"

namespace zq::cli {

/// What the link commands take besides the link itself.
struct TransferOptions {
  bool raw = false;     // the log's exact bytes
  bool quiet = false;   // only errors and warnings: no log, no progress bar, no summary
  bool verify = false;  // write: read the area back and compare
  /// Every exchange, as it ends (the trace).
  std::function<void(const ExchangeRecord&)> observer;
  /// The trace of --trace that `observer` writes (null without it).
  std::shared_ptr<TraceFile> trace;
  /// What the dialog's timers run by (the command's, Streams::clock).
  framework::Clock* clock = nullptr;
  /// What brings the calculator back when a closing step fails (UnlockCommandLine).
  std::string unlockCommand = "zq unlock";
  /// backup, restore: no further area starts once the calculator is left
  /// locked or switched, and its message says so.
  bool moreAreas = false;
};

struct AreaRead {
  bool completed = false;  // ended with its end line
  bool gotUnits = false;   // the image holds at least one unit of the new read
  int units = 0;           // the units the image holds
  int unitsAsked = 0;      // the units of the range read
  std::string image;       // the file image, as far as the read went
  std::string calculator;  // the identification of the calculator (cp1251), if it answered
  CalculatorLeft left;     // what the closing steps could not undo (said on stderr)
};

/// Reads `range` with the read dialog, its log on `log`, hints and progress on `err`.
AreaRead ReadArea(const ReadRange& range, SharedState& shared, const PortOpener& opener, std::ostream& log,
                  std::ostream& err, const TransferOptions& options);

/// Sends the file `path` of `kind` (`bytes` its checked content) with the
/// write dialog, then with options.verify reads the area back and reports the
/// first difference. 0 when sent (and verified), 1 when refused, failed,
/// interrupted or different, 2 for a usage error, kCalculatorLeft
/// (over all of these) when the write or its read back left the calculator
/// locked or at the transfer's speed.
int SendFile(FileKind kind, const std::string& path, std::string bytes, std::optional<int> start,
             framework::Profile& profile, SharedState& shared, const PortOpener& opener, Streams io,
             const TransferOptions& options);

/// SendFile of a file whose kind comes from its name.
inline int SendFile(const std::string& path, std::string bytes, std::optional<int> start, framework::Profile& profile,
                    SharedState& shared, const PortOpener& opener, Streams io, const TransferOptions& options) {
  return SendFile(KindFromFileName(path), path, std::move(bytes), start, profile, shared, opener, io, options);
}

/// The line of --help about --quiet (read, write, backup, restore).
inline constexpr std::string_view kQuietUsage =
    "  --quiet         only errors and warnings: no log, progress bar or summary\n";

}  // namespace zq::cli
