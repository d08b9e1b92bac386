// zq: the ZQ companion's engine from the command line.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <fcntl.h>  // _O_BINARY
#include <io.h>     // _setmode
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>  // GetConsoleOutputCP, SetConsoleOutputCP
#endif

#include "Version.h"
#include "cli/CliSupport.h"
#include "cli/CommandTable.h"
#include "cli/LinkOptions.h"
#include "cli/OutputFile.h"
#include "cli/TransferRun.h"

namespace {

void PrintHelp(std::ostream& out) {
  out << "zq " ZQ_VERSION
         " - the ZQ calculator companion from the command line\n\n"
         "usage: zq COMMAND [ARGS...]\n\n";
  for (const auto& c : zq::cli::Commands()) out << "  " << c.synopsis << "\n      " << c.summary << "\n";
  out << "\nlink options (search, read, write):\n"
      << zq::cli::kLinkOptionsUsage << zq::cli::kRawLogUsage
      << "\nA FILE of - is standard input or output; -o is also --output. After --, every\n"
         "argument is a file name, also one that starts with -.\n"
         "  zq --help | zq COMMAND --help        this text, or one command's (also -h)\n"
         "  zq --version | zq COMMAND --version  the version\n";
}

// The version line, on stdout.
int PrintVersion(zq::cli::Streams io) {
  io.out << "zq " ZQ_VERSION "\n";
  return zq::cli::FlushOutput(io) ? 0 : zq::cli::kUsageError;
}

#ifdef _WIN32
// The text for people is UTF-8: a console shows it as such while zq runs, and
// gets its own code page back afterwards.
class ConsoleShowsUtf8 {
 public:
  ConsoleShowsUtf8() : old_(GetConsoleOutputCP()) {
    if (old_ != 0 && old_ != CP_UTF8) SetConsoleOutputCP(CP_UTF8);
  }
  ~ConsoleShowsUtf8() {
    if (old_ != 0 && old_ != CP_UTF8) SetConsoleOutputCP(old_);
  }
  ConsoleShowsUtf8(const ConsoleShowsUtf8&) = delete;
  ConsoleShowsUtf8& operator=(const ConsoleShowsUtf8&) = delete;

 private:
  UINT old_;  // 0 without a console
};
#endif

// A command that a signal ended exits with 128 + the signal's number, as a
// program killed by it would show in a shell, so that scripts can tell a stop
// from a failure; stderr says which signal it was.
int StatusAfterStop(int status, std::ostream& err) {
  const int number = zq::cli::StopSignal();
  if (status == 0 || number == 0) return status;
  const std::string name = zq::cli::StopSignalName(number);
  // A calculator left locked or at the switched speed needs the user first:
  // that status stays, also after a signal.
  if (status == zq::cli::kCalculatorLeft) {
    err << "zq: stopped by " << name << " (exit status " << status << " rather than " << 128 + number
        << ": see to the calculator first)\n";
    return status;
  }
  err << "zq: stopped by " << name << "\n";
  return 128 + number;
}

}  // namespace

int main(int argc, char** argv) {
#ifdef _WIN32
  const ConsoleShowsUtf8 console;
  // The system's bytes pass as they are: no CR added before LF on the way out, and
  // on the way in (zq show -) no CR LF taken for LF and no Ctrl-Z for the end.
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const zq::cli::Streams io{std::cout, std::cerr};
  if (args.empty()) {
    PrintHelp(std::cerr);
    return zq::cli::kUsageError;
  }
  if (zq::cli::IsHelp(args[0])) {
    PrintHelp(std::cout);
    return zq::cli::FlushOutput(io) ? 0 : zq::cli::kUsageError;
  }
  if (args[0] == "--version") return PrintVersion(io);
  for (const auto& c : zq::cli::Commands()) {
    if (c.name == args[0]) {
      std::vector<std::string_view> rest(args.begin() + 1, args.end());
      // --version works after every command, as --help does (up to "--",
      // after which every argument is a file name).
      for (std::string_view a : rest) {
        if (a == "--") break;
        if (a == "--version") return PrintVersion(io);
      }
      const int status = c.run(rest, io);
      // Whatever a command printed must have gone out; a full or closed
      // standard output is a failure, not a silent success.
      // (A command that ended with the usage-error status has said why.)
      if (!std::cout && status == zq::cli::kUsageError) return StatusAfterStop(status, std::cerr);
      const bool flushed = zq::cli::FlushOutput(io);
      // A calculator left locked or switched is the one thing a script must not miss.
      return StatusAfterStop(flushed || status == zq::cli::kCalculatorLeft ? status : zq::cli::kUsageError,
                             std::cerr);
    }
  }
  std::cerr << "zq: unknown command '" << args[0] << "' (see zq --help)\n";
  return zq::cli::kUsageError;
}
