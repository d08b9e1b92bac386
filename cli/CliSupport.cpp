#include "cli/CliSupport.h"

#include <charconv>
#include <cstring>  // std::memcpy
#include <ostream>

#include "core/Cp1251.h"

namespace zq::cli {

int Fail(Streams io, std::string_view message) {
  io.err << "zq: " << message << "\n";
  return kUsageError;
}

void WriteText(std::ostream& out, std::string_view cp1251, bool raw) {
  if (raw) {
    out.write(cp1251.data(), static_cast<std::streamsize>(cp1251.size()));
    return;
  }
  // One pass: each byte through the UTF-8 table, a CR dropped before its LF,
  // written a chunk at a time instead of building two converted copies.
  constexpr std::size_t kChunk = 1 << 16;
  char chunk[kChunk + sizeof(Utf8Of1251::bytes)];
  std::size_t used = 0;
  const std::size_t n = cp1251.size();
  const char* text = cp1251.data();
  for (std::size_t i = 0; i < n; ++i) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b == '\r' && i + 1 < n && text[i + 1] == '\n') continue;
    const Utf8Of1251& u = kUtf8Of1251[b];
    std::memcpy(chunk + used, u.bytes, sizeof u.bytes);
    used += u.size;
    if (used >= kChunk) {
      out.write(chunk, static_cast<std::streamsize>(used));
      used = 0;
    }
  }
  out.write(chunk, static_cast<std::streamsize>(used));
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
