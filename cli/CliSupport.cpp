#include "cli/CliSupport.h"

#include <charconv>
#include <ostream>

#include "core/Cp1251.h"

namespace zq::cli {

int Fail(Streams io, std::string_view message) {
  io.err << "zq: " << message << "\n";
  return kUsageError;
}

void WriteText(std::ostream& out, std::string_view cp1251, bool raw) {
  if (raw)
    out.write(cp1251.data(), static_cast<std::streamsize>(cp1251.size()));
  else
    out << CrLfToLf(Cp1251ToUtf8(cp1251));
}

std::optional<std::string> ArgReader::Value(std::string_view option) {
  if (Done()) {
    SetError("option " + std::string(option) + " needs a value");
    return std::nullopt;
  }
  return std::string(Next());
}

std::optional<int> ArgReader::IntValue(std::string_view option, int low, int high) {
  auto text = Value(option);
  if (!text) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (ec != std::errc() || end != text->data() + text->size() || value < low || value > high) {
    SetError("option " + std::string(option) + " needs a number from " + std::to_string(low) +
             " to " + std::to_string(high) + ", not '" + *text + "'");
    return std::nullopt;
  }
  return value;
}

}  // namespace zq::cli
