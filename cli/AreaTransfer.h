// The read and the write of one memory area as zq runs them (the dialogs driven
// as a user would, by the clock), shared by read, write, backup and restore:
// the log as it grows, the progress bar, an observer of every exchange, and the
// check of a written area by reading it back.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "cli/Command.h"
#include "cli/LinkOptions.h"
#include "core/FileKind.h"
#include "core/Stores.h"
#include "framework/Profile.h"
#include "link/CSerialLink.h"
#include "link/SharedState.h"
#include "link/WriteCheck.h"

namespace zq::cli {

/// What the link commands take besides the link itself.
struct TransferOptions {
  bool raw = false;     // the log's exact bytes
  bool quiet = false;   // no progress bar
  bool verify = false;  // write: read the area back and compare
  /// Every exchange, as it ends (the trace).
  std::function<void(const ExchangeRecord&)> observer;
  /// What the dialog's timers run by (the command's, Streams::clock).
  framework::Clock* clock = nullptr;
};

struct AreaRead {
  bool completed = false;  // ended with its end line
  bool gotUnits = false;   // the image holds at least one unit of the new read
  int units = 0;           // the units the image holds
  int unitsAsked = 0;      // the units of the range read
  std::string image;       // the file image, as far as the read went
  std::string calculator;  // the identification of the calculator (cp1251), if it answered
};

/// Reads `range` with the read dialog, its log on `log`, hints and progress on `err`.
AreaRead ReadArea(const ReadRange& range, SharedState& shared, const PortOpener& opener, std::ostream& log,
                  std::ostream& err, const TransferOptions& options);

/// Sends the file `path` (its kind from the name; `bytes` its checked content)
/// with the write dialog, then with options.verify reads the area back and
/// reports the first difference. 0 when sent (and verified), 1 when refused,
/// failed, interrupted or different, 2 for a usage error.
int SendFile(const std::string& path, std::string bytes, std::optional<int> start, framework::Profile& profile,
             SharedState& shared, const PortOpener& opener, Streams io, const TransferOptions& options);

/// The line of --help about --quiet (read, write, backup, restore).
inline constexpr std::string_view kQuietUsage = "  --quiet         no progress bar on stderr\n";

}  // namespace zq::cli
