#include "document/ZeroLines.h"

#include <cstring>  // std::memcpy

namespace zq::render {

std::size_t LeadingZeroBytes(const std::uint8_t* bytes, std::size_t size) {
  std::size_t at = 0;
  // Four words at once: a full notepad is half a megabyte of them.
  for (; at + 32 <= size; at += 32) {
    std::uint64_t w[4];
    std::memcpy(w, bytes + at, sizeof w);
    if ((w[0] | w[1] | w[2] | w[3]) != 0) break;
  }
  while (at < size && bytes[at] == 0) ++at;
  return at;
}

}  // namespace zq::render
