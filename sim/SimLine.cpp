#include "sim/SimLine.h"

namespace zq::sim {

SimCalculator& SimLine::Add(int networkNumber, std::uint32_t seed) {
  calculators_.push_back(std::make_unique<SimCalculator>(networkNumber, seed));
  return *calculators_.back();
}

SimCalculator* SimLine::Find(int networkNumber) {
  for (auto& c : calculators_)
    if (c->NetworkNumber() == networkNumber) return c.get();
  return nullptr;
}

std::string SimLine::Receive(const std::uint8_t* data, std::size_t size, int baud) {
  pending_.append(reinterpret_cast<const char*>(data), size);
  std::string out;
  std::size_t at = 0;
  auto byte = [this, &at](std::size_t i) { return static_cast<unsigned char>(pending_[at + i]); };
  // The length of a whole frame with a right checksum at `from`, 0 when there
  // is none (yet).
  auto frameAt = [this](std::size_t from) -> std::size_t {
    auto at8 = [this, from](std::size_t i) { return static_cast<unsigned char>(pending_[from + i]); };
    const std::size_t left = pending_.size() - from;
    if (left < 4 || at8(0) != 0) return 0;
    const std::size_t length = at8(2) | (static_cast<std::size_t>(at8(3)) << 8);
    if (length < 4 || length + 4 > static_cast<std::size_t>(kSimMaxFrame) || left < length + 4) return 0;
    unsigned sum = 0;
    for (std::size_t i = 0; i < length + 3; ++i) sum += at8(i);
    return (sum & 0xFF) == at8(length + 3) ? length + 4 : 0;
  };
  while (at < pending_.size()) {
    if (byte(0) != 0) {  // not a frame start: skip to the next one
      ++at;
      continue;
    }
    const std::size_t left = pending_.size() - at;
    if (left < 4) break;
    const std::size_t length = byte(2) | (static_cast<std::size_t>(byte(3)) << 8);
    if (length < 4 || length + 4 > static_cast<std::size_t>(kSimMaxFrame)) {
      ++at;
      continue;
    }
    if (left < length + 4) {
      // Noise may look like the head of a long frame; a whole frame further on
      // shows that it was not one.
      std::size_t next = at + 1;
      while (next < pending_.size() && frameAt(next) == 0) ++next;
      if (next == pending_.size()) break;
      at = next;
      continue;
    }
    if (frameAt(at) == 0) {  // a corrupted frame: nobody answers it
      ++at;
      continue;
    }
    SimRequest request;
    request.address = byte(1);
    request.command = byte(4);
    request.b = byte(5);
    request.c = byte(6);
    request.payload = pending_.substr(at + 7, length - 4);
    SimCalculator* calculator = Find(request.address);
    request.lineSpeed = calculator != nullptr ? calculator->LineSpeed() : 0;
    request.sentAt = baud;
    // Sent at another speed than the calculator listens at, the bytes reach
    // it as noise: it does not answer.
    if (calculator != nullptr && (baud == 0 || baud == calculator->LineSpeed())) {
      std::string reply = calculator->Handle(request);
      request.answered = !reply.empty();
      out += reply;
    }
    requests_.push_back(std::move(request));
    at += length + 4;
  }
  pending_.erase(0, at);
  // What never became a frame is not kept without end.
  if (pending_.size() > 2 * static_cast<std::size_t>(kSimMaxFrame))
    pending_.erase(0, pending_.size() - static_cast<std::size_t>(kSimMaxFrame));
  return out;
}

}  // namespace zq::sim
