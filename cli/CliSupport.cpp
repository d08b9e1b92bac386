#include "cli/CliSupport.h"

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

namespace {

std::string MissingValue(std::string_view option) { return "option " + std::string(option) + " needs a value"; }

std::string BadNumber(std::string_view option, long long low, long long high, std::string_view text) {
  return "option " + std::string(option) + " needs a number from " + std::to_string(low) + " to " +
         std::to_string(high) + ", not '" + std::string(text) + "'";
}

}  // namespace

const framework::ArgumentWords kZqArgumentWords{MissingValue, BadNumber};

std::optional<std::string> ArgReader::NameValue(std::string_view option, std::string_view what) {
  std::optional<std::string> value = Value(option);
  if (!value || !value->empty()) return value;
  SetError("option " + std::string(option) + " needs " + std::string(what));
  return std::nullopt;
}

std::string UnknownArgument(std::string_view arg, std::string_view command) {
  return "unknown argument '" + std::string(arg) + "' (see zq " + std::string(command) + " --help)";
}

std::optional<int> ReadArguments(std::span<const std::string_view> args, std::string_view usage, Streams io,
                                 const std::function<void(std::string_view arg, ArgReader& reader)>& take) {
  ArgReader reader(args);
  while (reader.More()) {
    const std::string_view arg = reader.Next();
    if (IsHelp(arg)) {
      io.out << usage;
      return 0;
    }
    take(arg, reader);
  }
  if (!reader.Error().empty()) return Fail(io, reader.Error());
  return std::nullopt;
}

}  // namespace zq::cli
