// What every zq subcommand shares: its arguments, its output and its errors.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cli/Command.h"

namespace zq::cli {

/// True for --help and -h, which every subcommand answers with its usage.
inline bool IsHelp(std::string_view arg) { return arg == "--help" || arg == "-h"; }

/// Prints "zq: <message>" on stderr and returns the usage-error status.
int Fail(Streams io, std::string_view message);

/// Writes system text (cp1251, CR LF) for people as UTF-8 with LF, or with
/// `raw` as the exact bytes.
void WriteText(std::ostream& out, std::string_view cp1251, bool raw);

/// Walks the arguments of one subcommand: options with or without a value, and
/// positional arguments. The first error is kept for the caller to report.
class ArgReader {
 public:
  explicit ArgReader(std::span<const std::string_view> args) : args_(args) {}

  bool Done() const { return index_ >= args_.size(); }
  /// The next argument as it stands.
  std::string_view Next() { return args_[index_++]; }
  /// The value of the option just read; sets the error when it is missing.
  std::optional<std::string> Value(std::string_view option);
  /// The value as an integer in [low, high]; sets the error otherwise.
  std::optional<int> IntValue(std::string_view option, int low, int high);

  void SetError(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }
  const std::string& Error() const { return error_; }

 private:
  std::span<const std::string_view> args_;
  std::size_t index_ = 0;
  std::string error_;
};

}  // namespace zq::cli
