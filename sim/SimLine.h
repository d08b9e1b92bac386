// The serial line with one or several simulated calculators on it: bytes in,
// bytes out, with the frame rules and the line speed each calculator follows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "sim/SimCalculator.h"

namespace zq::sim {

/// The largest frame the calculators accept (1024-byte packet buffers).
inline constexpr int kSimMaxFrame = 1024;

class SimLine {
 public:
  SimLine() = default;

  /// Adds a calculator with `networkNumber`; the calculators stay owned here.
  SimCalculator& Add(int networkNumber, std::uint32_t seed = 1);
  /// The calculator with `networkNumber`, or nullptr.
  SimCalculator* Find(int networkNumber);
  std::vector<std::unique_ptr<SimCalculator>>& Calculators() { return calculators_; }

  /// Takes bytes sent by the computer at `baud` and returns the bytes the
  /// calculators send back. A calculator only takes a frame sent at its own
  /// line speed (baud 0: speed not known, always taken). Bytes that do not
  /// form a frame are skipped up to the next possible start; a frame with a
  /// wrong checksum is ignored.
  std::string Receive(const std::uint8_t* data, std::size_t size, int baud);
  /// Forgets a partial frame (a pause on the line).
  void ResetFrame() { pending_.clear(); }

  /// Every frame received, in order, with its checksum right.
  const std::vector<SimRequest>& Requests() const { return requests_; }
  void ClearRequests() { requests_.clear(); }

 private:
  std::vector<std::unique_ptr<SimCalculator>> calculators_;
  std::string pending_;
  std::vector<SimRequest> requests_;
};

}  // namespace zq::sim
