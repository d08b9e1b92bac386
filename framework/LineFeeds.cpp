#include "framework/LineFeeds.h"

#include <bit>  // std::popcount
#include <cstdint>
#include <cstring>  // std::memcpy

namespace zq::framework {

namespace {

constexpr std::size_t kBlock = 128;

// The LFs among the 128 bytes from `at` on.
int BlockLineFeeds(const char* at) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Fu;
  std::uint64_t words[kBlock / 8];
  std::memcpy(words, at, sizeof words);
  int count = 0;
  for (std::uint64_t w : words) {
    const std::uint64_t lf = w ^ (kOnes * '\n');
    // The high bit of each byte of `lf` that is zero, that is of each LF.
    count += std::popcount(~(((lf & kLow7) + kLow7) | lf | kLow7));
  }
  return count;
}

}  // namespace

std::size_t CountLineFeeds(std::string_view text) {
  std::size_t count = 0, at = 0;
  for (; text.size() - at >= kBlock; at += kBlock)
    count += static_cast<std::size_t>(BlockLineFeeds(text.data() + at));
  for (; at < text.size(); ++at) count += text[at] == '\n';
  return count;
}

std::size_t LineStart(std::string_view text, std::size_t line) {
  std::size_t at = 0;
  // Whole blocks while the line begins beyond them, then byte by byte.
  while (line > 0 && text.size() - at >= kBlock) {
    const auto feeds = static_cast<std::size_t>(BlockLineFeeds(text.data() + at));
    if (feeds >= line) break;
    line -= feeds;
    at += kBlock;
  }
  for (; line > 0 && at < text.size(); ++at) line -= text[at] == '\n';
  return line == 0 ? at : std::string_view::npos;
}

}  // namespace zq::framework
