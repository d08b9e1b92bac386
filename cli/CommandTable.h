// The zq subcommands: each takes its arguments (after the subcommand name) and
// the output streams, and returns the process exit status.
#pragma once

#include <iosfwd>
#include <span>
#include <string_view>

namespace zq::framework {
class Clock;
}

namespace zq::cli {

/// Exit status of a usage or file error (one line on stderr, nothing on stdout).
inline constexpr int kUsageError = 2;
/// Exit status of a read, write, backup or restore whose closing steps left the
/// calculator with its keyboard locked or at the transfer's speed (zq unlock
/// brings it back); it stands over every other status.
inline constexpr int kCalculatorLeft = 3;

struct Streams {
  std::ostream& out;
  std::ostream& err;
  /// The clock that the timers of search, read and write run by: the
  /// system's steady clock when none is given (an in-process caller may give
  /// one that does not wait).
  framework::Clock* clock = nullptr;
};

using CommandFunction = int (*)(std::span<const std::string_view> args, Streams io);

struct CommandEntry {
  std::string_view name;
  std::string_view synopsis;  // its arguments and every option, in `zq --help`
  std::string_view summary;   // what it does, the line below
  CommandFunction run;
};

/// The table of subcommands, in the order `zq --help` lists them.
std::span<const CommandEntry> Commands();

}  // namespace zq::cli
