#include "document/ZeroLines.h"

#include <cstring>  // std::memcmp, std::memcpy

namespace zq::render {

namespace {

constexpr std::size_t kBlock = 4096;
constexpr std::uint8_t kZeroBlock[kBlock] = {};

// Whether the 32 bytes from `bytes` on are all zero.
bool ZeroWords(const std::uint8_t* bytes) {
  std::uint64_t w[4];
  std::memcpy(w, bytes, sizeof w);
  return (w[0] | w[1] | w[2] | w[3]) == 0;
}

}  // namespace

std::size_t LeadingZeroBytes(const std::uint8_t* bytes, std::size_t size) {
  std::size_t at = 0;
  // A unit of data mostly ends the run at once; a long run (the padding of a
  // short file, an emptied notepad of half a megabyte) is compared a block at
  // a time, then four words at a time up to the byte that ends it.
  if (size >= 32 && !ZeroWords(bytes)) size = 32;
  while (size - at >= kBlock && std::memcmp(bytes + at, kZeroBlock, kBlock) == 0) at += kBlock;
  while (size - at >= 32 && ZeroWords(bytes + at)) at += 32;
  while (at < size && bytes[at] == 0) ++at;
  return at;
}

}  // namespace zq::render
