/*
 * Turns command-line arguments into checked values. IntValue relies on Number, which takes its
 * text from Value and parses it with WholeNumber; a failure at any step comes back as nullopt,
 * with the error kept in the reader.
 */
#include "framework/ArgumentReader.h"

#include <charconv>

namespace zq::framework {

std::optional<long long> WholeNumber(std::string_view text, long long low, long long high) {
  long long value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Checking `end` refuses "12x", which from_chars would read as 12; empty text, "+5" and overflow
  // are refused too.
  if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
  return value;
}

std::optional<std::string> ArgumentReader::Value(std::string_view option) {
  if (Done()) {
    SetError(words_.missingValue(option));
    return std::nullopt;
  }
  return std::string(Next());
}

std::optional<long long> ArgumentReader::Number(std::string_view option, long long low, long long high) {
  auto text = Value(option);
  if (!text) return std::nullopt;
  auto value = WholeNumber(*text, low, high);
  // The argument is already consumed here, even when refused.
  if (!value) SetError(words_.badNumber(option, low, high, *text));
  return value;
}

std::optional<int> ArgumentReader::IntValue(std::string_view option, int low, int high) {
  auto value = Number(option, low, high);
  if (!value) return std::nullopt;
  return static_cast<int>(*value);
}

}  // namespace zq::framework
