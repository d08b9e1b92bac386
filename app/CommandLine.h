// The start-up's command line: a file to open, or a file to print, and the shared current file
// kind that the file's name gives.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/FileKind.h"

namespace zq {

struct CommandLine {
  enum class Action { kNew, kOpen, kPrint, kPrintTo };
  Action action = Action::kNew;
  std::string file;
  std::string printer;  // /pt: the printer's name
};

/// The arguments after the program's name. "/p FILE" prints, "/pt FILE PRINTER [DRIVER PORT]"
/// prints to a printer, the first other argument is the file to open. Flags are "/p", "/pt",
/// "-p", "-pt" in either case; every other argument is a name, so an absolute path that starts
/// with "/" is a file, not a flag.
CommandLine ParseCommandLine(const std::vector<std::string>& args);

/// The current file kind from a named file: kKindNone unless the file name has a "." with "zq"
/// (either case) after it, then the kind of the letter after those two, or not recognised.
FileKind CurrentKindFromName(std::string_view name);

}  // namespace zq
