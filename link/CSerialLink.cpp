#include "link/CSerialLink.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <string_view>

#include "core/CodePage866.h"
#include "core/Counted.h"
#include "core/HexText.h"
#include "framework/PortNames.h"
#include "link/Requests.h"

namespace zq {
namespace {

// When a time-out set has no total read time-out, the time-outs would keep
// waiting for a silent calculator for ever and hold the program; such a read
// ends after the longest time-out the settings allow instead. A negative value
// (only a hand-edited profile has one) is no time at all: the port would take
// it for a nearly endless one.
constexpr int kLongestReadMs = 10000;

framework::SerialTimeouts EffectiveTimeouts(framework::SerialTimeouts t) {
  // One test for the usual settings, none of them negative (every exchange asks).
  if ((t.readInterval | t.readTotalMultiplier | t.readTotalConstant | t.writeTotalMultiplier | t.writeTotalConstant) <
      0) {
    t.readInterval = std::max(t.readInterval, 0);
    t.readTotalMultiplier = std::max(t.readTotalMultiplier, 0);
    t.readTotalConstant = std::max(t.readTotalConstant, 0);
    t.writeTotalMultiplier = std::max(t.writeTotalMultiplier, 0);
    t.writeTotalConstant = std::max(t.writeTotalConstant, 0);
  }
  if (t.readTotalConstant == 0 && t.readTotalMultiplier == 0) t.readTotalConstant = kLongestReadMs;
  return t;
}

// The reply limit in use: kept within the reply buffer whatever a caller set.
int BodyLimit(int replyLimit) { return std::clamp(replyLimit, 0, kPacketBufferSize - 4); }

std::uint8_t Checksum(const std::uint8_t* bytes, int count) {
  unsigned sum = 0;
  for (int i = 0; i < count; ++i) sum += bytes[i];
  return static_cast<std::uint8_t>(sum);
}

std::string NoDeviceReason(int port) { return "COM" + std::to_string(port) + ": no serial device for this port"; }

// Joins the parts into `out`, reusing the buffer of its last text.
void Say(std::string& out, std::initializer_list<std::string_view> parts) {
  out.clear();
  for (std::string_view part : parts) out += part;
}

}  // namespace

PortOpener SystemPortOpener(const framework::Profile* profile) {
  auto open = [profile](int port, framework::SerialLocking locking) {
    std::string path = framework::PortDevicePath(port, profile);
    if (path.empty()) {
      framework::SerialOpenResult missing;
      missing.error = framework::SerialOpenError::kNotFound;
      missing.reason = NoDeviceReason(port);
      return missing;
    }
    return framework::OpenSerialDevice(path, locking);
  };
  auto lock = [profile](int port) {
    std::string path = framework::PortDevicePath(port, profile);
    if (path.empty()) {
      framework::DeviceLockResult missing;
      missing.error = framework::SerialOpenError::kNotFound;
      missing.reason = NoDeviceReason(port);
      return missing;
    }
    return framework::LockDevice(path);
  };
  return {open, lock};
}

PortOpener DevicePathOpener(std::string path) {
  return {[path](int, framework::SerialLocking locking) { return framework::OpenSerialDevice(path, locking); },
          [path](int) { return framework::LockDevice(path); }};
}

void ClosePortInUse(LinkLineState& state) {
  if (state.portInUse != 0 && state.handle) state.handle->Close();
  state.handle.reset();
  state.portInUse = 0;
}

int BaudForLineSpeed(int lineSpeed) {
  // The line speeds a port is opened at; any other current line speed opens at 9600.
  switch (lineSpeed) {
    case 600:
    case 1200:
    case 2400:
    case 4800:
    case 9600:
    case 14400:
    case 19200:
    case 38400:
    case 56000:
    case 57600: return lineSpeed;
    default: return kBaseLineSpeed;
  }
}

CSerialLink::CSerialLink(LinkLineState& state, PortOpener opener) : state_(state), opener_(std::move(opener)) {}

int CSerialLink::Transact(int address, int command, int b, int c, int payloadLength) {
  std::size_t received = 0;
  const int result = Exchange(address, command, b, c, payloadLength, received);
  if (observer)
    observer(ExchangeRecord{std::span<const std::uint8_t>(request.data(), static_cast<std::size_t>(requestLength)),
                            std::span<const std::uint8_t>(reply.data(), received), result, port,
                            BaudForLineSpeed(state_.lineSpeed), BodyLimit(replyLimit)});
  return result;
}

int CSerialLink::Exchange(int address, int command, int b, int c, int payloadLength, std::size_t& received) {
  const int n = std::max(payloadLength, 0);
  requestLength = 0;
  if (n > kMaxPayload) return Outcome(kPortFailed, Why::kPayload, n);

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

  framework::SerialOpenResult opened = OpenPort();
  if (!opened.device) {
    state_.portInUse = 0;
    if (opened.reason.empty()) Say(openHint, {"COM", std::to_string(port), ": cannot be opened"});
    else openHint = opened.reason;
    openPermission = std::move(opened.permission);
    return Outcome(kPortFailed, Why::kOpen);
  }
  openHint.clear();
  openPermission.reset();
  state_.handle = std::move(opened.device);
  state_.portInUse = port;
  framework::SerialDevice& device = *state_.handle;

  // A reply body is read only when its length is below the limit.
  const int limit = BodyLimit(replyLimit);
  // Only what the last exchange read into the buffer can be other than zero.
  std::fill_n(reply.begin(), replyExtent_, 0);
  replyExtent_ = 0;
  replyLength = 0;
  auto closePort = [this] {
    state_.handle->Close();
    state_.handle.reset();
    state_.portInUse = 0;
  };
  // A port whose speed or time-outs cannot be set would send at a wrong speed, or wait for ever:
  // the exchange fails before anything is sent. (The queue sizes are only advice to the driver.)
  const int baud = BaudForLineSpeed(state_.lineSpeed);
  if (!device.SetLine(baud)) {
    closePort();
    return Outcome(kPortFailed, Why::kLine, port, baud);
  }
  if (!device.SetTimeouts(
          EffectiveTimeouts(state_.lineSpeed == kBaseLineSpeed ? state_.timeouts9600 : state_.timeoutsGeneral))) {
    closePort();
    return Outcome(kPortFailed, Why::kTimeouts, port);
  }
  device.SetQueues(limit + 8, limit + 8);

  const std::size_t written = device.Write(request.data(), static_cast<std::size_t>(requestLength));
  if (written != static_cast<std::size_t>(requestLength)) {
    // The calculator cannot answer a request it did not get whole; no reply is waited for.
    closePort();
    return Outcome(kNoReply, Why::kShortWrite, static_cast<long long>(written), requestLength);
  }
  received = device.Read(reply.data(), 4);
  replyExtent_ = 4;
  const int replyBody = reply[2] | (reply[3] << 8);
  if (replyBody > 0 && replyBody < limit) {
    const std::size_t body = device.Read(reply.data() + 4, static_cast<std::size_t>(replyBody));
    replyExtent_ = 4 + static_cast<std::size_t>(replyBody);
    if (received == 4) received += body;  // the bytes as they lie in `reply`
  }

  device.Close();
  state_.handle.reset();
  state_.portInUse = 0;

  // Judging the reply; Failure() says in words why it did not pass.
  const int number = address & 0xFF;
  if (replyBody == 0) {
    if (received == 0) return Outcome(kNoReply, Why::kSilent, number);
    return Outcome(kNoReply, Why::kCutHead, static_cast<long long>(received));
  }
  if (replyBody >= limit) return Outcome(kBadReply, Why::kTooLong, replyBody, limit - 1);
  if (replyBody < 4) return Outcome(kBadReply, Why::kTooShort, replyBody);
  replyLength = replyBody + 4;
  const std::size_t expected = static_cast<std::size_t>(replyBody) + 4;
  // A reply that broke off fails the checks below for want of its end; the
  // break is the reason to give.
  auto failOrCut = [&](int result, Why why, long long a = 0, long long b = 0) {
    if (received < expected)
      return Outcome(result, Why::kCut, static_cast<long long>(received), static_cast<long long>(expected));
    return Outcome(result, why, a, b);
  };
  const std::uint8_t sum = Checksum(reply.data(), replyBody + 3);
  if (sum != reply[replyBody + 3]) return failOrCut(kBadReply, Why::kChecksum, reply[replyBody + 3], sum);
  if (reply[0] != 0) return failOrCut(kBadReply, Why::kStart);
  if (reply[1] != static_cast<std::uint8_t>(address))
    return failOrCut(kBadReply, Why::kOtherNumber, reply[1], number);
  if (reply[5] != static_cast<std::uint8_t>(b) || reply[6] != static_cast<std::uint8_t>(c))
    return failOrCut(kBadReply, Why::kOtherRequest);
  if (reply[4] == static_cast<std::uint8_t>(kErrorReplyKind)) {
    // Without a payload there is no error code: byte 7 would be the checksum,
    // which may even be 0 and pass for success.
    if (replyBody == 4) return Outcome(kBadReply, Why::kErrorNoCode, number);
    if (reply[7] != 0) return Outcome(reply[7], Why::kErrorCode, number, reply[7]);
  }
  return Outcome(0, Why::kNone);
}

bool IsUnitReply(std::span<const std::uint8_t> reply, int unitBytes) {
  return reply.size() >= 8 && reply[4] != static_cast<std::uint8_t>(kErrorReplyKind) &&
         reply.size() - 8 == static_cast<std::size_t>(unitBytes);
}

int CSerialLink::JudgeUnitReply(int unitBytes) {
  const auto frame = std::span<const std::uint8_t>(reply.data(), static_cast<std::size_t>(replyLength));
  if (IsUnitReply(frame, unitBytes)) return 0;
  if (replyLength >= 8 && reply[4] == static_cast<std::uint8_t>(kErrorReplyKind))
    return Outcome(kBadReply, Why::kNoUnit, reply[1]);
  return Outcome(kBadReply, Why::kUnitSize, ReplyPayloadSize(), unitBytes);
}

int CSerialLink::Outcome(int result, Why why, long long a, long long b) {
  why_ = why;
  whyA_ = a;
  whyB_ = b;
  failureFormatted_ = false;
  return result;
}

const std::string& CSerialLink::Failure() const {
  if (failureFormatted_) return failureText_;
  failureFormatted_ = true;
  const std::string a = std::to_string(whyA_);
  const std::string b = std::to_string(whyB_);
  std::string& out = failureText_;
  switch (why_) {
    case Why::kNone: out.clear(); break;
    case Why::kPayload:
      Say(out, {"a request payload of ", Counted(whyA_, "byte"), " is more than a packet holds"});
      break;
    case Why::kOpen: out = openHint; break;
    case Why::kLine: Say(out, {"COM", a, ": the line cannot be set to ", b, " bit/s"}); break;
    case Why::kTimeouts: Say(out, {"COM", a, ": the port's time-outs cannot be set"}); break;
    case Why::kShortWrite:
      Say(out, {"only ", a, " of the request's ", Counted(whyB_, "byte"), " could be sent"});
      break;
    case Why::kSilent:
      Say(out, {"no reply from the calculator (network number ", a, ") within the time-outs"});
      break;
    case Why::kCutHead:
      Say(out, {"the reply broke off after ", Counted(whyA_, "byte"), ", before its length"});
      break;
    case Why::kTooLong:
      Say(out,
          {"the reply is too long: its length field says ", Counted(whyA_, "byte"), ", at most ", b, " are read"});
      break;
    case Why::kTooShort:
      Say(out, {"the reply's length field says ", Counted(whyA_, "byte"), ", too few for a reply"});
      break;
    case Why::kCut: Say(out, {"the reply broke off after ", a, " of ", Counted(whyB_, "byte")}); break;
    case Why::kChecksum:
      Say(out, {"the reply's checksum is wrong: ", ListingHex(static_cast<std::uint8_t>(whyA_)),
                ", its bytes add up to ", ListingHex(static_cast<std::uint8_t>(whyB_))});
      break;
    case Why::kStart: Say(out, {"the reply does not start with 00h"}); break;
    case Why::kOtherNumber: Say(out, {"the reply comes from network number ", a, ", not ", b}); break;
    case Why::kOtherRequest: Say(out, {"the reply answers another request"}); break;
    case Why::kErrorNoCode: Say(out, {"an error reply without an error code (network number ", a, ")"}); break;
    case Why::kErrorCode: Say(out, {"the calculator (network number ", a, ") answered with error code ", b}); break;
    case Why::kNotZq: Say(out, {"the device on port ", a, " answered, but not as a ZQ calculator"}); break;
    case Why::kNoUnit:
      Say(out, {"the calculator (network number ", a, ") answered with error code 0, not with the unit"});
      break;
    case Why::kUnitSize: Say(out, {"the reply carries ", a, " bytes, not the ", b, " of a unit"}); break;
  }
  return out;
}

framework::SerialOpenResult CSerialLink::OpenPort() {
  if (refusedPort_ != 0 && refusedPort_ == port) {
    framework::SerialOpenResult refused;
    refused.error = framework::SerialOpenError::kBusy;
    refused.reason = refusal_;
    refused.permission = refusalPermission_;
    return refused;
  }
  if (!opener_) return {};
  // While the port is held, its advisory lock is this link's already.
  return opener_.open(port, held_ && heldPort_ == port ? framework::SerialLocking::kLockHeld
                                                       : framework::SerialLocking::kTakeLock);
}

bool CSerialLink::HoldPort(int portNumber) {
  ReleasePort();
  if (!opener_.lock) return true;
  framework::DeviceLockResult locked = opener_.lock(portNumber);
  if (!locked.lock) {
    refusedPort_ = portNumber;
    refusal_ = locked.reason.empty() ? "COM" + std::to_string(portNumber) + ": cannot be held" : locked.reason;
    refusalPermission_ = std::move(locked.permission);
    return false;
  }
  held_ = std::move(locked.lock);
  heldPort_ = portNumber;
  return true;
}

void CSerialLink::ReleasePort() {
  if (held_) held_->Release();
  held_.reset();
  heldPort_ = 0;
  refusedPort_ = 0;
  refusal_.clear();
  refusalPermission_.reset();
}

int CSerialLink::Identify(int portNumber, int address) {
  port = portNumber;
  state_.lineSpeed = kBaseLineSpeed;
  // Text i of the reply payload without its zero bytes; texts 1, 3 and 5 come
  // in the calculator's code page.
  // (Written over the text of the last identification, reusing its buffer.)
  auto take = [this](int index) {
    std::string& text = texts[static_cast<std::size_t>(index)];
    text.clear();
    const int size = ReplyPayloadSize();
    text.reserve(static_cast<std::size_t>(size));
    for (int i = 0; i < size; ++i) {
      std::uint8_t byte = ReplyPayload()[i];
      if (byte == 0) continue;
      text.push_back(static_cast<char>(index % 2 == 1 ? Cp866ToCp1251(byte) : byte));
    }
  };
  int result = RequestIdentityText(*this, address, 0);
  if (result != 0) return result;
  take(0);
  if (ReplyPayloadSize() < 2 || ReplyPayload()[0] != 'Z' || ReplyPayload()[1] != 'Q')
    return Outcome(kNotZq, Why::kNotZq, portNumber);
  for (int index = 1; index <= 4; ++index)
    if (RequestIdentityText(*this, address, index) == 0) take(index);
  result = RequestIdentityText(*this, address, 5);
  if (result != 0) return result;
  take(5);
  return 0;
}

int CSerialLink::WaitReady(int address) {
  int result = RequestStatus(*this, address);
  for (int polls = 1; result == kBusyCode && polls < kStatusPolls; ++polls) result = RequestStatus(*this, address);
  return result;
}

int CSerialLink::ScanPorts() {
  portTable.fill(0);
  portsFound = 0;
  if (!opener_) return 0;
  for (int p = kFirstPort; p <= kLastPort; ++p) {
    if (held_ && heldPort_ == p) {  // ours for now: it opens
      portTable[p] = 1;
      ++portsFound;
      continue;
    }
    framework::SerialOpenResult opened = opener_(p);
    if (!opened.device) continue;
    opened.device->Close();
    portTable[p] = 1;
    ++portsFound;
  }
  return portsFound;
}

}  // namespace zq
