// The command line of zqsim: the calculators on the line, their memory, their
// faults; and the line built from it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "sim/SimLine.h"

namespace zq::sim {

struct SimOptions {
  std::vector<int> networks;  // empty: one calculator, number 0
  std::uint32_t seed = 1;
  std::vector<std::pair<char, std::string>> files;  // area kind, file of that kind
  std::string dumpFolder;
  std::string logPath;
  std::string statePath;  // on exit: each calculator's line speed and keyboard
  std::string linkPath;   // a symbolic link to the pseudo-terminal while zqsim runs
  SimFaults faults;
  bool lineTime = false;
  bool ignoreStdin = false;  // serve until killed, whatever stdin does
  bool help = false;
};

/// The usage text of --help.
std::string_view SimUsage();

/// Parses the arguments after the program name; nullopt with `error` set for
/// a bad option or value.
std::optional<SimOptions> ParseSimOptions(std::span<const std::string_view> args, std::string* error);

/// Puts the calculators of `options` on `line`, seeded, loaded from the files
/// and with the faults; false with `error` when a file cannot be read.
bool BuildLine(const SimOptions& options, SimLine& line, std::string* error);

/// True when the files of DumpLine can be written into `folder`: it is a
/// folder, and a file can be made in it (and is removed again). Asked at
/// start, so that a run does not end with its memory lost.
bool CheckDumpFolder(const std::string& folder, std::string* error);

/// Writes every area of every calculator into `folder` as files of their kind,
/// named net<N> and the kind's extension; false with `error` on failure.
bool DumpLine(SimLine& line, const std::string& folder, std::string* error);

/// What each calculator is left in, one line each: "net 0 speed 9600 keyboard unlocked".
std::string StateLines(SimLine& line);

/// One line of the request log: "net 5 cmd 48 b 128 c 1 len 1 speed 9600 sent 9600 answered".
std::string RequestLogLine(const SimRequest& request);

}  // namespace zq::sim
