// A program's command line read one argument at a time: options with or
// without a value (the next argument), and the arguments that are not options.
// What the program calls its errors is its own; the reader keeps the first.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zq::framework {

/// How a program phrases the two errors the reader finds by itself.
struct ArgumentWords {
  /// `option` came last, without the value it takes.
  std::string (*missingValue)(std::string_view option);
  /// The value `text` of `option` is not a whole number in [low, high].
  std::string (*badNumber)(std::string_view option, long long low, long long high, std::string_view text);
};

/// `text` as a whole decimal number in [low, high]: digits with an optional
/// leading minus and nothing else; nothing otherwise.
std::optional<long long> WholeNumber(std::string_view text, long long low, long long high);

class ArgumentReader {
 public:
  ArgumentReader(std::span<const std::string_view> args, ArgumentWords words) : args_(args), words_(words) {}

  bool Done() const { return index_ >= args_.size(); }
  /// True while arguments are left and none has been refused.
  bool More() const { return !Done() && error_.empty(); }
  /// The next argument as it stands ("-" and "--" included).
  std::string_view Next() { return args_[index_++]; }

  /// The value of the option just read (the next argument, whatever it
  /// looks like); sets the error when there is none.
  std::optional<std::string> Value(std::string_view option);
  /// The value as a whole number in [low, high]; sets the error otherwise.
  std::optional<long long> Number(std::string_view option, long long low, long long high);
  /// Number for the options whose range fits an int.
  std::optional<int> IntValue(std::string_view option, int low, int high);

  /// After "--", which the program hands to EndOptions, every argument is an
  /// operand (a file name), also one that starts with "-".
  void EndOptions() { optionsEnded_ = true; }
  bool OptionsEnded() const { return optionsEnded_; }

  /// Keeps `message` unless an error came first.
  void SetError(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }
  const std::string& Error() const { return error_; }

 private:
  std::span<const std::string_view> args_;
  ArgumentWords words_;
  std::size_t index_ = 0;
  bool optionsEnded_ = false;
  std::string error_;
};

}  // namespace zq::framework
