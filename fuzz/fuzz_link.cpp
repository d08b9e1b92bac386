// The serial link's reply parsing: Transact against an in-process device whose
// reply is the fuzz bytes; the first byte picks the request (and so the reply
// limit), the rest is the reply. Identify and a status poll read it too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "link/CSerialLink.h"

namespace {

class ReplyDevice final : public zq::framework::SerialDevice {
 public:
  explicit ReplyDevice(std::string reply) : reply_(std::move(reply)) {}
  bool SetLine(int) override { return true; }
  bool SetTimeouts(const zq::framework::SerialTimeouts&) override { return true; }
  bool SetQueues(int, int) override { return true; }
  std::size_t Write(const std::uint8_t*, std::size_t size) override { return size; }
  std::size_t Read(std::uint8_t* data, std::size_t size) override {
    std::size_t n = std::min(size, reply_.size() - at_);
    std::memcpy(data, reply_.data() + at_, n);
    at_ += n;
    return n;
  }
  void Close() override {}

 private:
  std::string reply_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string reply(reinterpret_cast<const char*>(data + 1), size - 1);
  zq::PortOpener opener = [&reply](int) {
    zq::framework::SerialOpenResult result;
    result.device = std::make_unique<ReplyDevice>(reply);
    return result;
  };
  zq::LinkLineState state;
  zq::CSerialLink link(state, opener);
  link.port = 1;
  const int choice = data[0];
  int result = 0;
  switch (choice & 3) {
    case 0:
      link.replyLimit = (choice >> 2) * 17;  // 0 .. 1071, beyond the buffer too
      result = link.Transact(1, 'R', 0x80, 0, choice & 0x3C);
      break;
    case 1: result = link.Identify(1, 1); break;
    case 2: result = link.WaitReady(1); break;
    default:
      link.replyLimit = zq::kPacketBufferSize;
      result = link.Transact(choice >> 2, 'S', 1, 2, 0);
      break;
  }
  if (link.replyLength < 0 || link.replyLength > zq::kPacketBufferSize) __builtin_trap();
  if (link.ReplyPayloadSize() > zq::kPacketBufferSize - zq::kReplyPayloadOffset) __builtin_trap();
  (void)result;
  return 0;
}
