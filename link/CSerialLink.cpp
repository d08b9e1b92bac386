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

// An opening or a lock of a port number that names no device.
template <typename Result>
Result NoDevice(int port) {
  Result missing;
  missing.error = framework::SerialOpenError::kNotFound;
  missing.reason = "COM" + std::to_string(port) + ": no serial device for this port";
  return missing;
}

// Joins the parts into `out`, reusing the buffer of its last text.
void Say(std::string& out, std::initializer_list<std::string_view> parts) {
  out.clear();
  for (std::string_view part : parts) out += part;
}

}  // namespace

PortOpener SystemPortOpener(const framework::Profile* profile) {
  auto open = [profile](int port, framework::SerialLocking locking) {
    std::string path = framework::PortDevicePath(port, profile);
    if (path.empty()) return NoDevice<framework::SerialOpenResult>(port);
    return framework::OpenSerialDevice(path, locking);
  };
  auto lock = [profile](int port) {
    std::string path = framework::PortDevicePath(port, profile);
    if (path.empty()) return NoDevice<framework::DeviceLockResult>(port);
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
  const ExchangeOutcome outcome = Exchange(address, command, b, c, payloadLength, received);
  const int result = Outcome(outcome);
  if (observer_)
    observer_(ExchangeRecord{Request(), std::span<const std::uint8_t>(reply_.data(), received), outcome.result, port_,
                             BaudForLineSpeed(state_.lineSpeed), BodyLimit(replyLimit_)});
  return result;
}

ExchangeOutcome CSerialLink::Exchange(int address, int command, int b, int c, int payloadLength,
                                      std::size_t& received) {
  const int n = std::max(payloadLength, 0);
  requestLength_ = 0;
  if (n > kMaxPayload) return {ExchangeResult::Failed(ExchangeResult::Kind::kPortFailed), LinkFault::kPayload, n};
  requestLength_ = BuildRequest(request_, address, command, b, c,
                                std::span(payload_).first(static_cast<std::size_t>(n)));

  if (ExchangeOutcome refused = OpenExchangePort(); refused.fault != LinkFault::kNone) return refused;
  // A reply body is read only when its length is below the limit.
  const int limit = BodyLimit(replyLimit_);
  // Only what the last exchange read into the buffer can be other than zero.
  std::fill_n(reply_.begin(), replyExtent_, 0);
  replyExtent_ = 0;
  replyLength_ = 0;
  framework::SerialDevice& device = *state_.handle;
  const ExchangeOutcome sent = SetLineAndSend(device, limit);
  if (sent.fault == LinkFault::kNone) received = ReadReply(device, limit);
  state_.handle->Close();
  state_.handle.reset();
  state_.portInUse = 0;
  if (sent.fault != LinkFault::kNone) return sent;

  const ReplyVerdict verdict = JudgeReply(reply_, received, address, b, c, limit);
  replyLength_ = verdict.replyLength;
  return verdict.outcome;
}

ExchangeOutcome CSerialLink::OpenExchangePort() {
  framework::SerialOpenResult opened = OpenPort();
  if (!opened.device) {
    state_.portInUse = 0;
    if (opened.reason.empty()) Say(openHint_, {"COM", std::to_string(port_), ": cannot be opened"});
    else openHint_ = opened.reason;
    openPermission_ = std::move(opened.permission);
    return {ExchangeResult::Failed(ExchangeResult::Kind::kPortFailed), LinkFault::kOpen};
  }
  openHint_.clear();
  openPermission_.reset();
  state_.handle = std::move(opened.device);
  state_.portInUse = port_;
  return {};
}

ExchangeOutcome CSerialLink::SetLineAndSend(framework::SerialDevice& device, int limit) {
  using Kind = ExchangeResult::Kind;
  // A port whose speed or time-outs cannot be set would send at a wrong speed, or wait for ever:
  // the exchange fails before anything is sent. (The queue sizes are only advice to the driver.)
  const int baud = BaudForLineSpeed(state_.lineSpeed);
  if (!device.SetLine(baud)) return {ExchangeResult::Failed(Kind::kPortFailed), LinkFault::kLine, port_, baud};
  if (!device.SetTimeouts(
          EffectiveTimeouts(state_.lineSpeed == kBaseLineSpeed ? state_.timeouts9600 : state_.timeoutsGeneral)))
    return {ExchangeResult::Failed(Kind::kPortFailed), LinkFault::kTimeouts, port_};
  device.SetQueues(limit + 8, limit + 8);

  const std::size_t written = device.Write(request_.data(), static_cast<std::size_t>(requestLength_));
  // The calculator cannot answer a request it did not get whole; no reply is waited for.
  if (written != static_cast<std::size_t>(requestLength_))
    return {ExchangeResult::Failed(Kind::kNoReply), LinkFault::kShortWrite, static_cast<long long>(written),
            requestLength_};
  return {};
}

std::size_t CSerialLink::ReadReply(framework::SerialDevice& device, int limit) {
  std::size_t received = device.Read(reply_.data(), 4);
  replyExtent_ = 4;
  const int replyBody = ReplyLengthField(reply_);
  if (BodyIsRead(replyBody, limit)) {
    const std::size_t body = device.Read(reply_.data() + 4, static_cast<std::size_t>(replyBody));
    replyExtent_ = 4 + static_cast<std::size_t>(replyBody);
    if (received == 4) received += body;  // the bytes as they lie in the reply buffer
  }
  return received;
}

int CSerialLink::JudgeUnitReply(int unitBytes) {
  const auto frame = std::span<const std::uint8_t>(reply_.data(), static_cast<std::size_t>(replyLength_));
  if (IsUnitReply(frame, unitBytes)) return 0;
  if (replyLength_ >= 8 && reply_[4] == static_cast<std::uint8_t>(kErrorReplyKind))
    return Outcome(kBadReply, LinkFault::kNoUnit, reply_[1]);
  return Outcome(kBadReply, LinkFault::kUnitSize, ReplyPayloadSize(), unitBytes);
}

int CSerialLink::Outcome(const ExchangeOutcome& outcome) {
  return Outcome(outcome.result.Value(), outcome.fault, outcome.a, outcome.b);
}

int CSerialLink::Outcome(int result, LinkFault why, long long a, long long b) {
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
    case LinkFault::kNone: out.clear(); break;
    case LinkFault::kPayload:
      Say(out, {"a request payload of ", Counted(whyA_, "byte"), " is more than a packet holds"});
      break;
    case LinkFault::kOpen: out = openHint_; break;
    case LinkFault::kLine: Say(out, {"COM", a, ": the line cannot be set to ", b, " bit/s"}); break;
    case LinkFault::kTimeouts: Say(out, {"COM", a, ": the port's time-outs cannot be set"}); break;
    case LinkFault::kShortWrite:
      Say(out, {"only ", a, " of the request's ", Counted(whyB_, "byte"), " could be sent"});
      break;
    case LinkFault::kSilent:
      Say(out, {"no reply from the calculator (network number ", a, ") within the time-outs"});
      break;
    case LinkFault::kCutHead:
      Say(out, {"the reply broke off after ", Counted(whyA_, "byte"), ", before its length"});
      break;
    case LinkFault::kTooLong:
      Say(out,
          {"the reply is too long: its length field says ", Counted(whyA_, "byte"), ", at most ", b, " are read"});
      break;
    case LinkFault::kTooShort:
      Say(out, {"the reply's length field says ", Counted(whyA_, "byte"), ", too few for a reply"});
      break;
    case LinkFault::kCut: Say(out, {"the reply broke off after ", a, " of ", Counted(whyB_, "byte")}); break;
    case LinkFault::kChecksum:
      Say(out, {"the reply's checksum is wrong: ", ListingHex(static_cast<std::uint8_t>(whyA_)),
                ", its bytes add up to ", ListingHex(static_cast<std::uint8_t>(whyB_))});
      break;
    case LinkFault::kStart: Say(out, {"the reply does not start with 00h"}); break;
    case LinkFault::kOtherNumber: Say(out, {"the reply comes from network number ", a, ", not ", b}); break;
    case LinkFault::kOtherRequest: Say(out, {"the reply answers another request"}); break;
    case LinkFault::kErrorNoCode: Say(out, {"an error reply without an error code (network number ", a, ")"}); break;
    case LinkFault::kErrorCode:
      Say(out, {"the calculator (network number ", a, ") answered with error code ", b});
      break;
    case LinkFault::kNotZq: Say(out, {"the device on port ", a, " answered, but not as a ZQ calculator"}); break;
    case LinkFault::kNoUnit:
      Say(out, {"the calculator (network number ", a, ") answered with error code 0, not with the unit"});
      break;
    case LinkFault::kUnitSize: Say(out, {"the reply carries ", a, " bytes, not the ", b, " of a unit"}); break;
  }
  return out;
}

framework::SerialOpenResult CSerialLink::OpenPort() {
  if (refusedPort_ != 0 && refusedPort_ == port_) {
    framework::SerialOpenResult refused;
    refused.error = framework::SerialOpenError::kBusy;
    refused.reason = refusal_;
    refused.permission = refusalPermission_;
    return refused;
  }
  if (!opener_) return {};
  // While the port is held, its advisory lock is this link's already.
  return opener_.open(port_, held_ && heldPort_ == port_ ? framework::SerialLocking::kLockHeld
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
  port_ = portNumber;
  state_.lineSpeed = kBaseLineSpeed;
  // Text i of the reply payload without its zero bytes; texts 1, 3 and 5 come
  // in the calculator's code page.
  // (Written over the text of the last identification, reusing its buffer.)
  auto take = [this](int index) {
    std::string& text = texts_[static_cast<std::size_t>(index)];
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
    return Outcome(kNotZq, LinkFault::kNotZq, portNumber);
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
  portTable_.fill(0);
  portsFound_ = 0;
  if (!opener_) return 0;
  for (int p = kFirstPort; p <= kLastPort; ++p) {
    if (held_ && heldPort_ == p) {  // ours for now: it opens
      portTable_[p] = 1;
      ++portsFound_;
      continue;
    }
    framework::SerialOpenResult opened = opener_(p);
    if (!opened.device) continue;
    opened.device->Close();
    portTable_[p] = 1;
    ++portsFound_;
  }
  return portsFound_;
}

}  // namespace zq
