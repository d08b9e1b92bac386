// What zq read, write, backup and restore share around a transfer: --raw,
// --quiet and the link options among their arguments, their --help lines, and
// the profile, shared state and ports a run starts from.
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

/// What a transfer runs on once its arguments are read: the profile, the
/// shared state from it with --port and --net over it, and this run's ports;
/// a stop signal from here on stops the command instead of ending the program.
/// Not copied: the opener refers to the profile.
struct TransferLink {
  /// `link` as FinishLinkOptions left it.
  explicit TransferLink(const LinkOptions& link);
  TransferLink(const TransferLink&) = delete;
  TransferLink& operator=(const TransferLink&) = delete;

  StopSignalsCaught stopSignals;
  framework::IniProfile profile;
  SharedState shared;
  PortOpener opener;
  /// The device of the current port (none when it has none): no output may be it.
  std::vector<std::string> devices;
};

/// The files every transfer has: the profile as an input, and the run's device.
RunFiles TransferFiles(const LinkOptions& link, const TransferLink& run);

/// Opens the trace of --trace into `options` once it is found to be none of
/// `files`; false, after a line on stderr, when it is one or cannot be opened.
bool StartTransferOptions(const LinkOptions& link, const RunFiles& files, TransferOptions& options, Streams io);

/// The command's `status`, or kUsageError after a line on stderr when the
/// trace could not be written.
int FinishTransfer(const TransferOptions& options, int status, Streams io);

}  // namespace zq::cli
