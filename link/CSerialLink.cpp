#include "link/CSerialLink.h"

#include <algorithm>
#include <array>

#include "core/CodePage866.h"
#include "framework/PortNames.h"
#include "link/Requests.h"

namespace zq {
namespace {

// The line speeds a port is opened at; any other current line speed opens at 9600.
constexpr std::array<int, 10> kLineSpeeds{600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600};

// When a time-out set has no total read time-out, the time-outs would keep
// waiting for a silent calculator for ever and hold the program; such a read
// ends after the longest time-out the settings allow instead. A negative value
// (only a hand-edited profile has one) is no time at all: the port would take
// it for a nearly endless one.
constexpr int kLongestReadMs = 10000;

framework::SerialTimeouts EffectiveTimeouts(framework::SerialTimeouts t) {
  for (int* value : {&t.readInterval, &t.readTotalMultiplier, &t.readTotalConstant,
                     &t.writeTotalMultiplier, &t.writeTotalConstant})
    *value = std::max(*value, 0);
  if (t.readTotalConstant == 0 && t.readTotalMultiplier == 0) t.readTotalConstant = kLongestReadMs;
  return t;
}

std::uint8_t Checksum(const std::uint8_t* bytes, int count) {
  unsigned sum = 0;
  for (int i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<std::uint8_t>(sum);
}

}  // namespace

PortOpener SystemPortOpener(const framework::Profile* profile) {
  return [profile](int port) {
    std::string path = framework::PortDevicePath(port, profile);
    if (path.empty()) {
      framework::SerialOpenResult missing;
      missing.error = framework::SerialOpenError::kNotFound;
      missing.reason = "COM" + std::to_string(port) + ": no serial device for this port";
      return missing;
    }
    return framework::OpenSerialDevice(path);
  };
}

PortOpener DevicePathOpener(std::string path) {
  return [path = std::move(path)](int) { return framework::OpenSerialDevice(path); };
}

void ClosePortInUse(LinkLineState& state) {
  if (state.portInUse != 0 && state.handle) state.handle->Close();
  state.handle.reset();
  state.portInUse = 0;
}

int BaudForLineSpeed(int lineSpeed) {
  return std::find(kLineSpeeds.begin(), kLineSpeeds.end(), lineSpeed) != kLineSpeeds.end()
             ? lineSpeed
             : kBaseLineSpeed;
}

CSerialLink::CSerialLink(LinkLineState& state, PortOpener opener)
    : state_(state), opener_(std::move(opener)) {}

int CSerialLink::Transact(int address, int command, int b, int c, int payloadLength) {
  std::size_t received = 0;
  const int result = Exchange(address, command, b, c, payloadLength, received);
  if (observer)
    observer(ExchangeRecord{std::span<const std::uint8_t>(request.data(), static_cast<std::size_t>(requestLength)),
                            std::span<const std::uint8_t>(reply.data(), received), result, port});
  return result;
}

int CSerialLink::Exchange(int address, int command, int b, int c, int payloadLength, std::size_t& received) {
  const int n = std::max(payloadLength, 0);
  requestLength = 0;
  if (n > kMaxPayload) return kPortFailed;

  // The request packet.
  const int length = n + 4;
  request[0] = 0;
  request[1] = static_cast<std::uint8_t>(address);
  request[2] = static_cast<std::uint8_t>(length & 0xFF);
  request[3] = static_cast<std::uint8_t>(length >> 8);
  request[4] = static_cast<std::uint8_t>(command);
  request[5] = static_cast<std::uint8_t>(b);
  request[6] = static_cast<std::uint8_t>(c);
  std::copy_n(payload.begin(), n, request.begin() + 7);
  request[7 + n] = Checksum(request.data(), 7 + n);
  requestLength = n + 8;

  framework::SerialOpenResult opened = opener_ ? opener_(port) : framework::SerialOpenResult{};
  if (!opened.device) {
    state_.portInUse = 0;
    openHint = opened.reason.empty() ? "COM" + std::to_string(port) + ": cannot be opened"
                                     : opened.reason;
    return kPortFailed;
  }
  openHint.clear();
  state_.handle = std::move(opened.device);
  state_.portInUse = port;
  framework::SerialDevice& device = *state_.handle;

  // A reply body is read only when its length is below the limit; the limit
  // is kept within the reply buffer whatever a caller set.
  const int limit = std::clamp(replyLimit, 0, kPacketBufferSize - 4);
  device.SetLine(BaudForLineSpeed(state_.lineSpeed));
  device.SetTimeouts(EffectiveTimeouts(state_.lineSpeed == kBaseLineSpeed ? state_.timeouts9600
                                                                           : state_.timeoutsGeneral));
  device.SetQueues(limit + 8, limit + 8);
  reply.fill(0);
  replyLength = 0;

  device.Write(request.data(), static_cast<std::size_t>(requestLength));
  received = device.Read(reply.data(), 4);
  const int replyBody = reply[2] | (reply[3] << 8);
  if (replyBody > 0 && replyBody < limit) {
    const std::size_t body = device.Read(reply.data() + 4, static_cast<std::size_t>(replyBody));
    if (received == 4) received += body;  // the bytes as they lie in `reply`
  }

  device.Close();
  state_.handle.reset();
  state_.portInUse = 0;

  // Judging the reply.
  if (replyBody == 0) return kNoReply;
  if (replyBody >= limit || replyBody < 4) return kBadReply;
  replyLength = replyBody + 4;
  if (Checksum(reply.data(), replyBody + 3) != reply[replyBody + 3]) return kBadReply;
  if (reply[0] != 0 || reply[1] != static_cast<std::uint8_t>(address) ||
      reply[5] != static_cast<std::uint8_t>(b) || reply[6] != static_cast<std::uint8_t>(c))
    return kBadReply;
  if (reply[4] == static_cast<std::uint8_t>(kErrorReplyKind)) {
    // Without a payload there is no error code: byte 7 would be the checksum,
    // which may even be 0 and pass for success.
    if (replyBody == 4) return kBadReply;
    return reply[7];
  }
  return 0;
}

int CSerialLink::Identify(int portNumber, int address) {
  port = portNumber;
  state_.lineSpeed = kBaseLineSpeed;
  // Text i of the reply payload without its zero bytes; texts 1, 3 and 5 come
  // in the calculator's code page.
  auto take = [this](int index) {
    std::string text;
    const int size = ReplyPayloadSize();
    text.reserve(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
      std::uint8_t byte = ReplyPayload()[i];
      if (byte == 0) continue;
      text.push_back(static_cast<char>(index % 2 == 1 ? Cp866ToCp1251(byte) : byte));
    }
    texts[static_cast<std::size_t>(index)] = std::move(text);
  };
  int result = RequestIdentityText(*this, address, 0);
  if (result != 0) return result;
  take(0);
  if (ReplyPayloadSize() < 2 || ReplyPayload()[0] != 'Z' || ReplyPayload()[1] != 'Q') return kNotZq;
  for (int index = 1; index <= 4; ++index)
    if (RequestIdentityText(*this, address, index) == 0) take(index);
  result = RequestIdentityText(*this, address, 5);
  if (result != 0) return result;
  take(5);
  return 0;
}

int CSerialLink::WaitReady(int address) {
  int result = RequestStatus(*this, address);
  for (int polls = 1; result == kBusyCode && polls < kStatusPolls; ++polls)
    result = RequestStatus(*this, address);
  return result;
}

int CSerialLink::ScanPorts() {
  portTable.fill(0);
  portsFound = 0;
  if (!opener_) return 0;
  for (int p = kFirstPort; p <= kLastPort; ++p) {
    framework::SerialOpenResult opened = opener_(p);
    if (!opened.device) continue;
    opened.device->Close();
    portTable[p] = 1;
    ++portsFound;
  }
  return portsFound;
}

}  // namespace zq
