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

namespace {

// How many bytes from `text` on are ASCII other than CR, which UTF-8 writes as
// they are: found eight at a time, since a listing is mostly such runs.
std::size_t PlainRun(const char* text, std::size_t size) {
  std::size_t n = 0;
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101u;
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    for (; n + 8 <= size; n += 8) {
      std::uint64_t w;
      std::memcpy(&w, text + n, 8);
      const std::uint64_t cr = w ^ (kOnes * '\r');
      // The high bit of every byte that is 80h or above, or that is a CR.
      const std::uint64_t stops = (w & kHigh) | ~(((cr & kLow7) + kLow7) | cr | kLow7);
      if (stops != 0) return n + static_cast<std::size_t>(std::countr_zero(stops)) / 8;
    }
  }
  while (n < size && static_cast<unsigned char>(text[n]) < 0x80 && text[n] != '\r') ++n;
  return n;
}

}  // namespace

void WriteText(std::ostream& out, std::string_view cp1251, bool raw) {
  if (raw) {
    out.write(cp1251.data(), static_cast<std::streamsize>(cp1251.size()));
    return;
  }
  // One pass: runs of ASCII copied as they are, every other byte through the
  // UTF-8 table, a CR dropped before its LF, written a chunk at a time instead
  // of building two converted copies.
  constexpr std::size_t kChunk = 1 << 16;
  char chunk[kChunk + sizeof(Utf8Of1251::bytes)];
  std::size_t used = 0;
  const std::size_t n = cp1251.size();
  const char* text = cp1251.data();
  for (std::size_t i = 0; i < n;) {
    for (std::size_t run = PlainRun(text + i, n - i); run > 0;) {
      const std::size_t piece = std::min(run, kChunk - used);
      std::memcpy(chunk + used, text + i, piece);
      used += piece;
      i += piece;
      run -= piece;
      if (used >= kChunk) {
        out.write(chunk, static_cast<std::streamsize>(used));
        used = 0;
      }
    }
    // Then the bytes up to the next run: letters (a word of them, mostly) and CRs.
    for (; i < n; ++i) {
      const auto b = static_cast<unsigned char>(text[i]);
      if (b < 0x80 && b != '\r') break;
      if (b == '\r' && i + 1 < n && text[i + 1] == '\n') continue;
      const Utf8Of1251& u = kUtf8Of1251[b];
      std::memcpy(chunk + used, u.bytes, sizeof u.bytes);
      used += u.size;
      if (used >= kChunk) {
        out.write(chunk, static_cast<std::streamsize>(used));
        used = 0;
      }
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
