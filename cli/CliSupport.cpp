#include "cli/CliSupport.h"

#include <algorithm>  // std::min
#include <bit>        // std::countr_zero, std::endian
#include <cstdint>
#include <cstring>    // std::memcpy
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
  // One pass, written a chunk at a time instead of building two converted
  // copies: words of ASCII as they are, eight bytes at a time (a listing is
  // mostly such words), every other byte through the UTF-8 table, and a CR
  // dropped before its LF.
  constexpr std::size_t kChunk = 1 << 16;
  char chunk[kChunk + 16];
  std::size_t used = 0;
  const std::size_t n = cp1251.size();
  const char* text = cp1251.data();
  const auto flush = [&] {
    out.write(chunk, static_cast<std::streamsize>(used));
    used = 0;
  };
  for (std::size_t i = 0; i < n;) {
    if constexpr (std::endian::native == std::endian::little) {
      constexpr std::uint64_t kOnes = 0x0101010101010101u;
      constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
      constexpr std::uint64_t kHigh = 0x8080808080808080u;
      // The high bit of each byte of `w` that is zero, and of no other.
      const auto zeroBytes = [](std::uint64_t w) { return ~(((w & kLow7) + kLow7) | w | kLow7); };
      // Each word is stored whole and kept up to its first byte that is not
      // ASCII or is a CR before an LF; the byte after the word is read for that
      // LF, and the chunk's room bounds the words (a word keeps at most 8 bytes).
      const std::size_t end = n > 8 ? std::min(n - 8, i + (kChunk - used)) : 0;
      while (i < end) {
        std::uint64_t w, next;
        std::memcpy(&w, text + i, 8);
        std::memcpy(&next, text + i + 1, 8);
        const std::uint64_t stops =
            (w & kHigh) | (zeroBytes(w ^ (kOnes * '\r')) & zeroBytes(next ^ (kOnes * '\n')));
        std::memcpy(chunk + used, &w, 8);
        if (stops != 0) {
          const auto kept = static_cast<std::size_t>(std::countr_zero(stops)) / 8;
          used += kept;
          i += kept;
          break;
        }
        used += 8;
        i += 8;
      }
      if (used >= kChunk) flush();
      if (i == n) break;
    }
    // One byte the slow way: a CR before its LF dropped, any other through the table.
    const auto b = static_cast<unsigned char>(text[i++]);
    if (b == '\r' && i < n && text[i] == '\n') continue;
    const Utf8Of1251& u = kUtf8Of1251[b];
    std::memcpy(chunk + used, u.bytes, sizeof u.bytes);
    used += u.size;
    if (used >= kChunk) flush();
  }
  flush();
}

namespace {

std::string MissingValue(std::string_view option) { return "option " + std::string(option) + " needs a value"; }

std::string BadNumber(std::string_view option, long long low, long long high, std::string_view text) {
  return "option " + std::string(option) + " needs a number from " + std::to_string(low) + " to " +
         std::to_string(high) + ", not '" + std::string(text) + "'";
}

}  // namespace

const framework::ArgumentWords kZqArgumentWords{MissingValue, BadNumber};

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
