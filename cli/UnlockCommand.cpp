// zq unlock: a calculator that a transfer left with its keyboard locked or at
// the transfer speed brought back, with the requests of a transfer's closing
// steps: the keyboard unlock and the switch back to 9600.
#include <ostream>
#include <string>

#include "cli/CliSupport.h"
#include "cli/LinkOptions.h"
#include "cli/CommandEntryPoints.h"
#include "cli/TraceLog.h"
#include "cli/TransferArguments.h"
#include "core/Cp1251.h"
#include "link/CSerialLink.h"
#include "link/Requests.h"
#include "link/TransferSteps.h"

namespace zq::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: zq unlock [link options]\n"
    "Brings back a calculator that a read, write, backup or restore left with its\n"
    "keyboard locked or at the transfer speed (a closing step failed, or zq was\n"
    "killed): unlocks the keyboard at 9600 baud; when the calculator does not\n"
    "answer there, unlocks it and switches it back to 9600 at the profile's\n"
    "transfer speed (Speed), then unlocks it at 9600 again. Last, it identifies the\n"
    "calculator at 9600. What it did goes to stdout. Exit status 0 when the\n"
    "calculator answers at 9600 with its keyboard unlocked, 1 when it could not be\n"
    "reached or brought back, 2 for usage errors.\n"
    "  --version       the version of zq\n";

// The calculator and where the messages of each step go.
struct Unlocking {
  CSerialLink& link;
  LinkLineState& line;
  int address;
  std::ostream& out;
  std::string why;  // the message of the last step that failed
};

// A step's outcome on stdout: "at SPEED baud: WHAT", or why it failed.
void Say(Unlocking& u, int speed, bool done, std::string_view what) {
  u.out << "at " << speed << " baud: " << what;
  if (!done) {
    u.why = u.link.Failure();
    u.out << " failed: " << u.why;
  }
  u.out << "\n";
}

// The keyboard unlock at `speed` and the status poll after it, as a transfer's
// closing step sends them: the unlock's result (0, the calculator's error
// code, or why nothing usable came back).
int UnlockAt(Unlocking& u, int speed) {
  u.line.lineSpeed = speed;
  const int result = RequestUnlockKeyboard(u.link, u.address);
  Say(u, speed, result == 0, result == 0 ? "keyboard unlocked" : "the keyboard unlock");
  u.link.WaitReady(u.address);
  return result;
}

// The switch back to 9600 sent at `speed`; the line runs at 9600 afterwards.
void SwitchBackFrom(Unlocking& u, int speed) {
  u.line.lineSpeed = speed;
  std::string log;  // the closing step's own log line stays unseen: the message says it
  const bool done = RunSpeedBackStep({u.link, u.line, u.address, log});
  Say(u, speed, done, done ? "switched back to 9600 baud" : "the switch back to 9600 baud");
}

// An error code is an answer: the calculator listens at that speed.
bool Answered(int result) { return ExchangeResult::FromValue(result).Answered(); }

}  // namespace

int UnlockCommand(std::span<const std::string_view> args, Streams io) {
  LinkOptions options;
  auto take = [&options](std::string_view arg, ArgReader& reader) {
    if (!TakeLinkOption(arg, reader, options)) reader.SetError(UnknownArgument(arg, "unlock"));
  };
  const std::string usage = std::string(kUsage) + std::string(kLinkOptionsUsage);
  if (auto end = ReadArguments(args, usage, io, take)) return *end;
  FinishLinkOptions(options);
  TransferLink run(options);
  const ExchangeSettings& settings = run.shared.exchange;
  if (!IsValidPort(settings.port))
    return Fail(io, "no port chosen: give --port N or --device PATH, or run zq search to find the calculator");
  if (!IsValidNetworkNumber(settings.network))
    return Fail(io, "no network number: give --net M, or run zq search to find the calculator");

  CSerialLink link(run.shared.line, run.opener);
  std::shared_ptr<TraceFile> trace;
  if (!OpenTraceOption(options, TransferFiles(options, run), trace, io)) return kUsageError;
  if (trace) link.SetObserver(TraceObserver(trace));
  // A trace that could not take every exchange says so, over the status.
  auto finish = [&trace, io](int status) { return TraceStatus(trace.get(), status, io); };
  const Streams said = LogStreams(options, io);  // stdout, or stderr when the trace takes stdout
  said.out << "port " << settings.port << ", network number " << settings.network << "\n";
  // Held as a transfer holds it, so that a transfer still running is not
  // disturbed: a port another program holds fails the first request at once,
  // with nothing sent, and says who holds it.
  link.HoldPort(settings.port);
  link.SetPort(settings.port);
  Unlocking u{link, run.shared.line, settings.network, said.out, {}};

  // At 9600 first: there a calculator left locked answers, and one left at the
  // transfer speed hears nothing it could take for a request.
  int result = UnlockAt(u, kBaseLineSpeed);
  if (result == kPortFailed) {  // no other speed opens the port either
    io.err << "zq: " << u.why << "\n";
    return finish(1);
  }
  // A speed without a code of its own was never switched to (the line stayed at 9600).
  const int transferSpeed = SpeedCode(settings.speed) == kSpeedCodeBase ? kBaseLineSpeed : settings.speed;
  if (!Answered(result) && transferSpeed != kBaseLineSpeed) {
    UnlockAt(u, transferSpeed);
    SwitchBackFrom(u, transferSpeed);
    result = UnlockAt(u, kBaseLineSpeed);
  }
  if (result != 0) {
    io.err << "zq: the calculator was not brought back: " << u.why << "\n";
    return finish(1);
  }
  if (link.Identify(settings.port, settings.network) != 0) {
    io.err << "zq: the calculator took the unlock but does not identify at 9600: " << link.Failure() << "\n";
    return finish(1);
  }
  said.out << Cp1251ToUtf8(link.Text(0)) << " answers at 9600 baud with its keyboard unlocked\n";
  return finish(0);
}

}  // namespace zq::cli
