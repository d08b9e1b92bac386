// zq search: the connect dialog's search, with its log on stdout.
#include <ostream>
#include <string>

#include "cli/AreaTransfer.h"
#include "cli/CliSupport.h"
#include "cli/PortForDevice.h"
#include "cli/LinkOptions.h"
#include "cli/ProgressBar.h"
#include "cli/CommandEntryPoints.h"
#include "cli/TraceLog.h"
#include "cli/TransferRun.h"
#include "framework/HeadlessDialogHost.h"
#include "framework/IniProfile.h"
#include "framework/PortNames.h"
#include "link/CConnectDlg.h"
#include "link/ConnectDialogResource.h"

namespace zq::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: zq search [--port N | --device PATH] [--net M] [--profile INI] [--raw]\n"
    "                 [--quiet]\n"
    "Searches for calculators as the connect dialog does: every port that opens\n"
    "(or port N) and every network number (or M), one identification per tick of\n"
    "the search period. The log goes to stdout as it grows. The first calculator\n"
    "found becomes the current one and is stored in the profile (section Port,\n"
    "keys Num and ZQ), as leaving the dialog with its exit button does, so that\n"
    "read, write, backup and restore without link options reach it. Found through\n"
    "--device PATH, it is stored under the port whose entry in section Devices\n"
    "names PATH; without one, PATH gets an entry COMn=PATH for a port n that no\n"
    "device has (or n of --port, unless its entry names another device), and\n"
    "stderr says what was stored, or why nothing was. Ctrl-C stops the search as\n"
    "its stop button does.\n"
    "Exit status 0 when a calculator was found, 1 when none, 128 + N when signal N\n"
    "stopped the search before one was found (130 for Ctrl-C).\n"
    "  --version       the version of zq\n"
    "\n";

// Why the ports that matter did not open, beside the log (stderr): the device
// named by --device or --port, or any port held by another program or refused.
void ReportUnopenedPorts(const LinkOptions& options, const PortOpener& opener, std::ostream& err) {
  const bool named = options.device || options.port;
  const int first = named ? DevicePort(options) : 1;
  const int last = named ? first : framework::kMaxPortNumber;
  for (int port = first; port <= last; ++port) {
    framework::SerialOpenResult r = opener(port);
    if (r.device || r.reason.empty()) continue;
    if (named || r.error == framework::SerialOpenError::kPermissionDenied ||
        r.error == framework::SerialOpenError::kBusy)
      err << "zq: " << r.reason << "\n";
  }
}

}  // namespace

int SearchCommand(std::span<const std::string_view> args, Streams io) {
  LinkOptions options;
  bool raw = false;
  bool quiet = false;
  auto take = [&options, &raw, &quiet](std::string_view arg, ArgReader& reader) {
    if (!reader.OptionsEnded() && arg == "--raw") raw = true;
    else if (!reader.OptionsEnded() && arg == "--quiet") quiet = true;
    else if (reader.OptionsEnded() || !TakeLinkOption(arg, reader, options))
      reader.SetError(UnknownArgument(arg, "search"));
  };
  const std::string usage = std::string(kUsage) + std::string(kLinkOptionsUsage) + std::string(kRawLogUsage) +
                            std::string(kQuietUsage);
  if (auto end = ReadArguments(args, usage, io, take)) return *end;
  FinishLinkOptions(options);

  const StopSignalsCaught stopSignals;  // from the first identification to the profile stored
  framework::IniProfile profile(options.profilePath);
  SharedState shared;
  LoadSharedState(profile, shared);
  const PortOpener opener = MakePortOpener(options, &profile);

  CConnectDlg dialog(shared, profile, opener);
  // The trace is none of the profile (which the search rewrites) and of the devices it tries.
  RunFiles files;
  files.inputs.push_back(options.profilePath);
  files.devices = LinkDevices(options, &profile, options.port);
  std::shared_ptr<TraceFile> trace;
  if (!OpenTraceOption(options, files, trace, io)) return kUsageError;
  if (trace) dialog.link.SetObserver(TraceObserver(trace));
  framework::HeadlessDialogHost host;
  framework::HeadlessWindow& window = host.Open(dialog);

  // The log as it grows (it is emptied when the search starts), and the
  // dialog's progress bar: the network numbers tried of those to try.
  // --quiet leaves only errors: no log, no bar, no word of what was stored.
  ProgressBar progress(io.err, !quiet && StderrIsTerminal(), 0, "number");
  DiscardedLog nowhere;
  PrintLogAsItGrows(window, kConnectLogId, quiet ? nowhere : LogStreams(options, io).out, raw, &progress);

  // The user's part: the port, the number, "Проверить".
  window.Choose(kConnectPortListId, options.port.value_or(0));
  window.Paste(kConnectNumberId, options.network ? std::to_string(*options.network) : std::string());
  window.Click(kConnectCheckId);
  // Ctrl-C stops the search between two identifications, as "Остановить" does,
  // so that no port is left half-used.
  RunTimersUntilInterrupted(window, io.clock, [&window, &progress] {
    const auto [low, high] = window.ProgressRange(kConnectProgressId);
    progress.Update(window.ProgressPosition(kConnectProgressId) - low, high - low);
  });
  progress.Clear();
  if (dialog.Searching()) window.Click(kConnectStopId);

  const bool found = dialog.foundCount > 0;
  if (!found) ReportUnopenedPorts(options, opener, io.err);
  if (!options.device || !found) {
    window.Click(framework::kIdOk);  // "Выход": stores the first calculator found
    return TraceStatus(trace.get(), found ? 0 : 1, io);
  }
  // The port number this run gave PATH means another device to a later run:
  // the calculator is stored under the number that names PATH there.
  window.PressEscape();  // leaves the dialog storing nothing
  const PortForDevice choice = ChoosePortForDevice(*options.device, options.port, profile,
                                                   framework::SystemSerialDevices());
  const std::string stored = StorePortForDevice(choice, dialog.foundNumbers[0], profile, options.profilePath);
  if (!quiet) io.err << "zq: " << stored << "\n";
  return TraceStatus(trace.get(), 0, io);
}

}  // namespace zq::cli
