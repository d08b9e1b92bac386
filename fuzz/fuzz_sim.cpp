// The simulated calculator's frame handling: the fuzz bytes arrive on a line
// with two calculators, in pieces whose sizes the first byte picks, so partial
// frames, resyncs and well-framed requests of every kind are handled.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "sim/SimLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  zq::sim::SimLine line;
  line.Add(1, 7);
  line.Add(2, 9).Faults().padReplies = data[0] & 0x0F;
  const std::size_t piece = 1 + (data[0] >> 4) * 37;
  for (std::size_t at = 1; at < size; at += piece) {
    const std::size_t n = std::min(piece, size - at);
    std::string out = line.Receive(data + at, n, (data[0] & 0x10) ? 0 : 9600);
    if (out.size() > 1u << 20) __builtin_trap();
  }
  return 0;
}
