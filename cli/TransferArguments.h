// What zq read, write, backup and restore share around a transfer: --raw,
// --quiet and the link options among their arguments, their --help lines, and
// the profile, shared state and ports a run starts from.
#pragma once

#include <string>
#include <string_view>

#include "cli/AreaTransfer.h"
#include "cli/CliSupport.h"
#include "cli/LinkOptions.h"
#include "cli/TransferRun.h"
#include "framework/IniProfile.h"
#include "link/CSerialLink.h"
#include "link/SharedState.h"

namespace zq::cli {

/// A transfer command's --help: its own lines, then those of the link options,
/// --raw and --quiet.
std::string TransferUsage(std::string_view own);

/// When `arg` (just read from `reader`) is --raw, --quiet or a link option,
/// takes it and returns true.
bool TakeTransferOption(std::string_view arg, ArgReader& reader, LinkOptions& link, TransferOptions& options);

/// Fills in the default profile path and opens the trace of --trace into
/// `options`; false, after a line on stderr, when the trace cannot be opened.
bool StartTransferOptions(LinkOptions& link, TransferOptions& options, Streams io);

/// What a transfer runs on once its arguments are read: the profile, the
/// shared state from it with --port and --net over it, and this run's ports;
/// a stop signal from here on stops the command instead of ending the program.
/// Not copied: the opener refers to the profile.
struct TransferLink {
  /// `link` as StartTransferOptions left it.
  explicit TransferLink(const LinkOptions& link);
  TransferLink(const TransferLink&) = delete;
  TransferLink& operator=(const TransferLink&) = delete;

  StopSignalsCaught stopSignals;
  framework::IniProfile profile;
  SharedState shared;
  PortOpener opener;
};

}  // namespace zq::cli
