// The simulated calculator's request handling: the fuzzer chooses each
// request's network number, command, area, unit and payload, and the target
// frames it with a right checksum (sometimes a wrong one), so the handler is
// reached and not only the frame check. Two calculators share the line; the
// first two bytes pick their faults and how the bytes are cut into pieces.
//
// Request: control byte, command, b, c, payload length, payload. Control bits
// 0-1: network number (1, 2, the next byte, 0); bit 2: wrong checksum; bits
// 3-4: sent at an unknown speed, at 9600, at 57600 or at the calculator's
// own; bits 5-7: the request arrives in that many pieces plus one.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "sim/SimLine.h"

namespace {

using zq::sim::SimCalculator;

struct Line {
  zq::sim::SimLine line;
  SimCalculator* first = &line.Add(1, 7);
  SimCalculator* second = &line.Add(2, 9);
  // Each calculator as it was built, the notepad apart: restoring state and the
  // small areas per input is cheap, the notepad is copied back only after a write.
  SimCalculator pristine[2] = {*first, *second};
  std::vector<std::uint8_t> pristineNotepad[2];
  std::vector<std::uint8_t> spare;

  Line() {
    for (int i = 0; i < 2; ++i) pristineNotepad[i] = std::move(pristine[i].Memory().notepad);
  }
  void Reset(bool notepadWritten) {
    SimCalculator* calculators[2] = {first, second};
    for (int i = 0; i < 2; ++i) {
      spare = std::move(calculators[i]->Memory().notepad);
      *calculators[i] = pristine[i];
      if (notepadWritten) spare = pristineNotepad[i];
      calculators[i]->Memory().notepad = std::move(spare);
    }
    line.ResetFrame();
    line.ClearRequests();
  }
};

std::string Frame(int address, int command, int b, int c, std::string_view payload, bool badSum) {
  std::string frame;
  const std::size_t length = payload.size() + 4;
  frame.push_back('\0');
  frame.push_back(static_cast<char>(address));
  frame.push_back(static_cast<char>(length & 0xFF));
  frame.push_back(static_cast<char>(length >> 8));
  frame.push_back(static_cast<char>(command));
  frame.push_back(static_cast<char>(b));
  frame.push_back(static_cast<char>(c));
  frame += payload;
  unsigned sum = badSum ? 1 : 0;
  for (char ch : frame) sum += static_cast<unsigned char>(ch);
  frame.push_back(static_cast<char>(sum & 0xFF));
  return frame;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Line* bench = new Line;
  zq::fuzz::FuzzInput in(data, size);
  const int faults = in.Byte();
  const int pad = in.Byte();
  zq::sim::SimFaults& f = bench->second->Faults();
  f.padReplies = pad & 0x0F;
  if (faults & 1) f.busyPolls = 1 + ((faults >> 1) & 3);
  if (faults & 8) f.silentAfter = (faults >> 4) & 7;
  if (faults & 0x80) f.cutReplies = pad >> 4;
  bench->first->Faults().notZq = (pad & 0x10) != 0;

  bool notepadWritten = false;
  while (!in.Empty()) {
    const int control = in.Byte();
    int address = (control & 3) == 0 ? 1 : (control & 3) == 1 ? 2 : (control & 3) == 2 ? in.Byte() : 0;
    const int command = in.Byte(), b = in.Byte(), c = in.Byte();
    int length = in.Byte();
    if (length == 255) length = in.Word();
    const std::string_view payload = in.Take(static_cast<std::size_t>(length));
    const std::string frame = Frame(address, command, b, c, payload, (control & 4) != 0);
    const SimCalculator* target = bench->line.Find(address);
    const int speeds[] = {0, 9600, 57600, target ? target->LineSpeed() : 9600};
    const int baud = speeds[(control >> 3) & 3];
    if (command == 48 && b == 136 && c == 17) notepadWritten = true;
    const std::size_t pieces = 1 + (control >> 5);
    const std::size_t piece = std::max<std::size_t>(1, frame.size() / pieces);
    for (std::size_t at = 0; at < frame.size(); at += piece) {
      const std::size_t n = std::min(piece, frame.size() - at);
      std::string out = bench->line.Receive(reinterpret_cast<const std::uint8_t*>(frame.data()) + at, n, baud);
      if (out.size() > 4 * static_cast<std::size_t>(zq::sim::kSimMaxFrame)) __builtin_trap();
    }
  }
  bench->Reset(notepadWritten);
  return 0;
}
