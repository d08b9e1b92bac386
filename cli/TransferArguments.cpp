#include "cli/TransferArguments.h"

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

bool StartTransferOptions(LinkOptions& link, TransferOptions& options, Streams io) {
  FinishLinkOptions(link);
  options.clock = io.clock;
  options.unlockCommand = UnlockCommandLine(link);
  return OpenTraceOption(link, options.observer, io);
}

TransferLink::TransferLink(const LinkOptions& link) : profile(link.profilePath) {
  LoadSharedState(profile, shared);
  ApplyLinkOptions(link, shared);
  opener = MakePortOpener(link, &profile);
}

}  // namespace zq::cli
