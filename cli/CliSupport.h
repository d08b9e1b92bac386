// What every zq subcommand shares: its arguments, its output and its errors.
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/CommandTable.h"
#include "framework/ArgumentReader.h"

namespace zq::cli {

/// True for --help and -h, which every subcommand answers with its usage.
inline bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

/// Prints "zq: <message>" on stderr and returns the usage-error status.
int Fail(Streams io, std::string_view message);

/// True when standard output is a terminal: someone reads it there.
bool StdoutIsTerminal();

/// Writes system text (cp1251, CR LF) for people as UTF-8 with LF, or with
/// `raw` as the exact bytes.
void WriteText(std::ostream& out, std::string_view cp1251, bool raw);

/// The text of zq's own errors for a missing or bad option value.
extern const framework::ArgumentWords kZqArgumentWords;

/// The arguments of one subcommand, read with zq's texts for their errors.
class ArgReader : public framework::ArgumentReader {
 public:
  explicit ArgReader(std::span<const std::string_view> args) : framework::ArgumentReader(args, kZqArgumentWords) {}

  /// The value of an option that names a file or a device; an empty one is
  /// refused as "option OPTION needs WHAT" ("a file name").
  std::optional<std::string> NameValue(std::string_view option, std::string_view what);
};

/// The error for an argument that `command` does not take.
std::string UnknownArgument(std::string_view arg, std::string_view command);

/// Reads a subcommand's arguments in order: --help (or -h) prints `usage` and
/// ends it with 0; the first "--" ends the options; every other argument goes
/// to `take`, which sets the reader's error for one it does not know and takes
/// every argument after "--" (reader.OptionsEnded()) as an operand. The exit status when the
/// subcommand ends here (after its help, or its first error on stderr);
/// nothing when it goes on.
std::optional<int> ReadArguments(std::span<const std::string_view> args, std::string_view usage, Streams io,
                                 const std::function<void(std::string_view arg, ArgReader& reader)>& take);

}  // namespace zq::cli
