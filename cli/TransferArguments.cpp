/*
 * Carries a transfer command from its arguments to its exit status. A TransferLink built from the
 * parsed options supplies the devices for TransferFiles; StartTransferOptions then opens the trace
 * against those files, and FinishTransfer lets a failed trace change the final status.
 */
#include "cli/TransferArguments.h"

#include "cli/TraceLog.h"

namespace zq::cli {

std::string TransferUsage(std::string_view own) {
  return std::string(own) + std::string(kLinkOptionsUsage) + std::string(kRawLogUsage) + std::string(kQuietUsage);
}

bool TakeTransferOption(std::string_view arg, ArgReader& reader, LinkOptions& link, TransferOptions& options) {
  if (arg == "--raw") {
    options.raw = true;
  } else if (arg == "--quiet") {
    options.quiet = true;
  } else {
    return TakeLinkOption(arg, reader, link);
  }
  return true;
}

RunFiles TransferFiles(const LinkOptions& link, const TransferLink& run) {
  RunFiles files;
  files.inputs.push_back(link.profilePath);
  files.devices = run.devices;
  return files;
}

bool StartTransferOptions(const LinkOptions& link, const RunFiles& files, TransferOptions& options, Streams io) {
  options.clock = io.clock;
  options.unlockCommand = UnlockCommandLine(link);
  if (!OpenTraceOption(link, files, options.trace, io)) return false;
  // The observer shares ownership of the trace, while `options` keeps it too, so that
  // FinishTransfer can still read its failure.
  if (options.trace) options.observer = TraceObserver(options.trace);
  return true;
}

int FinishTransfer(const TransferOptions& options, int status, Streams io) {
  return TraceStatus(options.trace.get(), status, io);
}

TransferLink::TransferLink(const LinkOptions& link) : profile(link.profilePath) {
  LoadSharedState(profile, shared);
  ApplyLinkOptions(link, shared);
  opener = MakePortOpener(link, &profile);
  // Must follow ApplyLinkOptions: the port read here may be one the options set.
  devices = LinkDevices(link, &profile, shared.exchange.port);
}

}  // namespace zq::cli
