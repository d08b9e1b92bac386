// The serial link's reply handling over a sequence of exchanges: each request
// meets the next reply of the script (see sim/SimScript.h), so the whole
// identification, the status polls and their texts are reached, and a port
// may fail to open. The first byte picks the operation (and the reply limit).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "link/CSerialLink.h"
#include "sim/SimScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  zq::sim::SimScript script(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  zq::LinkLineState state;
  zq::CSerialLink link(state, script.Opener());
  link.SetPort(1);
  const int choice = data[0];
  auto check = [&link] {
    if (link.ReplyLength() < 0 || link.ReplyLength() > zq::kPacketBufferSize) __builtin_trap();
    if (link.ReplyPayloadSize() > zq::kPacketBufferSize - zq::kReplyPayloadOffset) __builtin_trap();
  };
  switch (choice & 3) {
    case 0:
      link.SetReplyLimit((choice >> 2) * 17);  // 0 .. 1071, beyond the buffer too
      (void)link.Transact(1, 'R', 0x80, 0, choice & 0x3C);
      break;
    case 1: (void)link.Identify(1 + (choice >> 7), 1); break;
    case 2: (void)link.WaitReady(1); break;
    default:
      // A search's steps: the ports, then who answers, then whether it is ready.
      if (choice & 4) (void)link.ScanPorts();
      if (link.Identify(1, choice >> 3) == 0) (void)link.WaitReady(choice >> 3);
      link.SetReplyLimit(zq::kPacketBufferSize);
      (void)link.Transact(choice >> 3, 'S', 1, 2, 0);
      break;
  }
  check();
  for (const auto& text : link.Texts())
    if (text.size() > zq::kPacketBufferSize) __builtin_trap();
  return 0;
}
