#include "cli/CliSupport.h"

#include <algorithm>  // std::min
#include <bit>        // std::countr_zero, std::endian, std::popcount
#include <cstdint>
#include <cstring>  // std::memcpy
#include <ostream>

#include "core/Cp1251.h"

#ifdef _WIN32
#include <io.h>  // _isatty
#else
#include <unistd.h>  // isatty
#endif

namespace zq::cli {

int Fail(Streams io, std::string_view message) {
  io.err << "zq: " << message << "\n";
  return kUsageError;
}

bool StdoutIsTerminal() {
#ifdef _WIN32
  return _isatty(1) != 0;
#else
  return ::isatty(1) != 0;
#endif
}

namespace {

constexpr std::uint64_t kOnes = 0x0101010101010101u;
constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
constexpr std::uint64_t kHigh = 0x8080808080808080u;

// The high bit of each byte of `w` that is zero, and of no other.
std::uint64_t ZeroBytes(std::uint64_t w) { return ~(((w & kLow7) + kLow7) | w | kLow7); }

std::uint64_t Word(const char* at) {
  std::uint64_t w;
  std::memcpy(&w, at, sizeof w);
  return w;
}

// The high bit of each byte of the word at `at` that is a CR before an LF (the
// LF may be the byte after the word).
std::uint64_t CrBeforeLf(const char* at) {
  return ZeroBytes(Word(at) ^ (kOnes * '\r')) & ZeroBytes(Word(at + 1) ^ (kOnes * '\n'));
}

// `w` without the byte whose high bit is the lowest one set in `drops` (none
// when `drops` is 0): the bytes above it move down one place.
std::uint64_t WithoutLowestByte(std::uint64_t w, std::uint64_t drops) {
  const std::uint64_t below = ((drops & (0 - drops)) >> 7) - 1;  // all bytes when there is none
  return (w & below) | ((w >> 8) & ~below);
}

}  // namespace

void WriteText(std::ostream& out, std::string_view cp1251, bool raw) {
  if (raw) {
    out.write(cp1251.data(), static_cast<std::streamsize>(cp1251.size()));
    return;
  }
  // One pass, written a chunk at a time instead of building two converted
  // copies: ASCII as it is, 32 bytes at a time with the CRs before LFs taken
  // out of the words without a test for each (a listing is mostly such text,
  // a CR LF every line); every other byte through the UTF-8 table.
  constexpr std::size_t kChunk = 1 << 16;
  char chunk[kChunk + 48];
  std::size_t used = 0;
  const std::size_t n = cp1251.size();
  const char* text = cp1251.data();
  const auto flush = [&] {
    out.write(chunk, static_cast<std::streamsize>(used));
    used = 0;
  };
  for (std::size_t i = 0; i < n;) {
    if constexpr (std::endian::native == std::endian::little) {
      // A block gives at most the 32 bytes it takes, so the space left in the chunk bounds
      // the blocks; the byte after the block is read for an LF.
      const std::size_t room = i + (kChunk - used);
      const std::size_t blocksEnd = n > 32 ? std::min(n - 32, room) : 0;
      while (i < blocksEnd) {
        std::uint64_t words[4], drops[4];
        std::uint64_t slow = 0;
        for (int k = 0; k < 4; ++k) {
          words[k] = Word(text + i + 8 * k);
          drops[k] = CrBeforeLf(text + i + 8 * k);
          const std::uint64_t second = drops[k] & (drops[k] - 1);
          slow |= (words[k] & kHigh) | (second & (second - 1));  // a letter, or three CRs in a word
        }
        if (slow != 0) break;
        for (int k = 0; k < 4; ++k) {
          const std::uint64_t first = WithoutLowestByte(words[k], drops[k]);
          const std::uint64_t rest = (drops[k] & (drops[k] - 1)) >> 8;  // moved down with the bytes
          const std::uint64_t kept = WithoutLowestByte(first, rest);
          std::memcpy(chunk + used, &kept, 8);
          used += 8 - static_cast<std::size_t>(std::popcount(drops[k]));
        }
        i += 32;
      }
      // Then words, each kept up to its first letter or CR before an LF.
      const std::size_t wordsEnd = n > 8 ? std::min(n - 8, room) : 0;
      while (i < wordsEnd) {
        const std::uint64_t w = Word(text + i);
        const std::uint64_t stops = (w & kHigh) | CrBeforeLf(text + i);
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
    if (!reader.OptionsEnded() && arg == "--") {
      reader.EndOptions();
      continue;
    }
    if (!reader.OptionsEnded() && IsHelp(arg)) {
      io.out << usage;
      return 0;
    }
    take(arg, reader);
  }
  if (!reader.Error().empty()) return Fail(io, reader.Error());
  return std::nullopt;
}

}  // namespace zq::cli
