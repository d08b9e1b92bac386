// One request/reply exchange with a calculator on a serial port, and the
// operations built directly on it: identification, status poll, port scan.
// The frames are built and judged in link/Packet; here the port is opened and
// configured at the start of every exchange and closed at its end, so no port
// stays held between two exchanges.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <type_traits>

#include "framework/DeviceLock.h"
#include "framework/Profile.h"
#include "framework/SerialDevice.h"
#include "link/Packet.h"

namespace zq {

/// Identify: something answered, but not as a ZQ calculator.
inline constexpr int kNotZq = -1;

inline constexpr int kIdentityTexts = 6;
inline constexpr int kFirstPort = 1;
inline constexpr int kLastPort = 20;
/// The line speed at which every calculator listens after power-on.
inline constexpr int kBaseLineSpeed = 9600;
/// Status polls of WaitReady in all: the first and at most 100 more.
inline constexpr int kStatusPolls = 101;
/// The error code of a calculator that is still busy.
inline constexpr int kBusyCode = 4;

/// How a link reaches its ports: `open` opens port n for one exchange (the
/// result's `device` is null on failure), told whether the link holds that
/// port's lock already; `lock` holds port n's device for a whole transfer,
/// search or connect, and is null where there is no device to hold (the
/// in-process calculator). A plain opening function of the port converts to it.
struct PortOpener {
  using Open = std::function<framework::SerialOpenResult(int port, framework::SerialLocking locking)>;
  using Lock = std::function<framework::DeviceLockResult(int port)>;

  PortOpener() = default;
  template <typename F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, PortOpener> &&
             std::is_invocable_r_v<framework::SerialOpenResult, F&, int>)
  PortOpener(F openPort)
      : open([openPort = std::move(openPort)](int port, framework::SerialLocking) mutable {
          return openPort(port);
        }) {}
  PortOpener(Open openPort, Lock lockPort) : open(std::move(openPort)), lock(std::move(lockPort)) {}

  /// Opens port n for an exchange outside a held lock.
  framework::SerialOpenResult operator()(int port) const {
    return open ? open(port, framework::SerialLocking::kTakeLock) : framework::SerialOpenResult{};
  }
  explicit operator bool() const { return static_cast<bool>(open); }

  Open open;
  Lock lock;
};

/// Opens ports of this system: port n by PortDevicePath (the profile's section
/// "Devices" first, may be null), exclusively; and locks them.
PortOpener SystemPortOpener(const framework::Profile* profile = nullptr);
/// Every port number opens (and locks) the one device `path` (zq --device, tests on a pty).
PortOpener DevicePathOpener(std::string path);

/// Process-wide state the exchanges share: the current line speed, the two
/// port time-out sets of the exchange settings, and the port in use.
struct LinkLineState {
  /// The current line speed in bit/s; decides the baud rate and the time-out set.
  int lineSpeed = kBaseLineSpeed;
  /// RInter9600, RTMult9600, RTConst9600, WTMult9600, WTConst9600.
  framework::SerialTimeouts timeouts9600{40, 0, 300, 10, 100};
  /// RInter, RTMult, RTConst, WTMult, WTConst: every speed other than 9600.
  framework::SerialTimeouts timeoutsGeneral{40, 0, 300, 10, 100};
  /// Port number while a device is open, else 0.
  int portInUse = 0;
  /// The device open during an exchange.
  std::unique_ptr<framework::SerialDevice> handle;
};

/// Closes a port still marked in use and clears the marker (application exit).
void ClosePortInUse(LinkLineState& state);

/// Baud rate for a current line speed: the speeds of the table as they are,
/// any other value 9600.
int BaudForLineSpeed(int lineSpeed);

/// What one exchange sent and got back, handed to the link's observer as it ends.
struct ExchangeRecord {
  std::span<const std::uint8_t> request;
  std::span<const std::uint8_t> received;  // every byte that arrived (none: a time-out)
  ExchangeResult result;                   // Value(): as Transact returns it
  int port;
  int lineSpeed = kBaseLineSpeed;       // the baud rate the port was set to
  int replyLimit = kDefaultReplyLimit;  // a reply body was read only when its length field was below this
};

/// The serial link of one exchange dialog.
class CSerialLink {
 public:
  /// `state` outlives the link; `opener` is the device seam (SystemPortOpener by default).
  explicit CSerialLink(LinkLineState& state, PortOpener opener = SystemPortOpener());

  /// One exchange with the calculator `address`: 0, the error code 1..255 of an
  /// error reply, kNoReply, kBadReply or kPortFailed. The `payloadLength` bytes
  /// of Payload() are sent (negative counts as 0, more than kMaxPayload is
  /// refused with kPortFailed before the port is opened). The reply stays in
  /// ReplyBuffer(), ReplyLength() bytes of it valid. An error reply without an error
  /// code is a bad reply; a time-out set without a total read time-out reads
  /// for at most 10 s instead of waiting for ever, and a negative time-out
  /// counts as 0.
  int Transact(int address, int command, int b, int c, int payloadLength);

  /// The identification sequence on `portNumber` for `address` at 9600: 0 for a
  /// ZQ calculator, kNotZq, or the failing Transact result. Fills the texts
  /// (Text; zero bytes dropped; texts 1, 3 and 5 converted from the calculator's
  /// code page, every byte of them).
  int Identify(int portNumber, int address);

  /// Status poll until the calculator is not busy, at most kStatusPolls
  /// requests; the last result.
  int WaitReady(int address);

  /// Tries to open ports 1..20, closing each at once; marks them (PortFound) and
  /// returns the count found. Nothing is sent.
  int ScanPorts();

  /// Holds the device of port n from the first exchange of a transfer, search
  /// or connect to its last closing step, so that no other program exchanges
  /// in between. False when another program holds it or it cannot be opened:
  /// then every exchange on port n fails at once (kPortFailed, nothing sent,
  /// the reason in OpenHint()) until ReleasePort. A link whose opener has no
  /// lock holds nothing and always succeeds.
  bool HoldPort(int portNumber);
  /// Lets the port go (also done when the link is destroyed).
  void ReleasePort();
  /// The port held, 0 for none.
  int HeldPort() const { return heldPort_; }

  /// The reply payload (offset 7 onward) and its size (L − 4, 0 without a reply).
  const std::uint8_t* ReplyPayload() const { return reply_.data() + kReplyPayloadOffset; }
  int ReplyPayloadSize() const { return replyLength_ >= 8 ? replyLength_ - 8 : 0; }
  /// The last reply, which passed, taken as one unit of `unitBytes` (see
  /// IsUnitReply): 0, or kBadReply with why in Failure().
  int JudgeUnitReply(int unitBytes);

  /// The payload of the next request; the caller fills the bytes it names in Transact.
  std::span<std::uint8_t, kPacketBufferSize> Payload() { return payload_; }
  /// The last request frame as sent (empty when it was refused before building).
  std::span<const std::uint8_t> Request() const {
    return {request_.data(), static_cast<std::size_t>(requestLength_)};
  }
  /// The whole reply buffer: the last reply, zero past what it received.
  std::span<const std::uint8_t, kPacketBufferSize> ReplyBuffer() const { return reply_; }
  /// The last reply's length field plus 4; 0 when nothing usable arrived.
  int ReplyLength() const { return replyLength_; }
  /// A reply body is read only when its length field is below this (kept within the buffer).
  int ReplyLimit() const { return replyLimit_; }
  void SetReplyLimit(int limit) { replyLimit_ = limit; }
  /// The port of the exchanges (Identify sets it).
  int Port() const { return port_; }
  void SetPort(int port) { port_ = port; }
  /// What the last ScanPorts found: how many ports opened, and whether port n did.
  int PortsFound() const { return portsFound_; }
  bool PortFound(int port) const {
    return port >= kFirstPort && port <= kLastPort && portTable_[static_cast<std::size_t>(port)] != 0;
  }
  /// Text i (0..5) of the last identification.
  const std::string& Text(int index) const { return texts_[static_cast<std::size_t>(index)]; }
  const std::array<std::string, kIdentityTexts>& Texts() const { return texts_; }
  /// Why the last open failed, with how to mend it (empty after a good open).
  /// Shown beside the log lines: stderr in zq, the status bar in the window.
  const std::string& OpenHint() const { return openHint_; }
  /// For a port refused for want of permission: the device, its group and the
  /// command that gives access, in parts.
  const std::optional<framework::PermissionAdvice>& OpenPermission() const { return openPermission_; }
  /// Why the last exchange failed, as text (no reply, a bad checksum, another
  /// network number, a cut or overlong reply, an error code, the port); empty
  /// after one that succeeded. Formatted on demand: a search over silent numbers
  /// fails thousands of times, and nobody reads why.
  const std::string& Failure() const;
  /// Called at the end of every exchange (a trace, the check of a written area).
  void SetObserver(std::function<void(const ExchangeRecord&)> observer) { observer_ = std::move(observer); }

 private:
  /// Opens the port of this exchange (a refused port fails at once).
  framework::SerialOpenResult OpenPort();
  ExchangeOutcome Exchange(int address, int command, int b, int c, int payloadLength, std::size_t& received);
  /// Opens the port and marks it in use, or says why it did not open (the hint kept).
  ExchangeOutcome OpenExchangePort();
  /// Sets the line, its time-outs and queues, and writes the request: a fault when one of
  /// them failed.
  ExchangeOutcome SetLineAndSend(framework::SerialDevice& device, int limit);
  /// Reads the reply into `reply_`: its header, and its body when the length field allows;
  /// returns the bytes that arrived as they lie in the buffer.
  std::size_t ReadReply(framework::SerialDevice& device, int limit);
  /// Keeps why for Failure() and returns the result's number.
  int Outcome(const ExchangeOutcome& outcome);
  int Outcome(int result, LinkFault why, long long a = 0, long long b = 0);

  std::array<std::uint8_t, kPacketBufferSize> request_{};
  std::array<std::uint8_t, kPacketBufferSize> payload_{};
  std::array<std::uint8_t, kPacketBufferSize> reply_{};
  int replyLimit_ = kDefaultReplyLimit;
  int requestLength_ = 0;
  int replyLength_ = 0;
  int port_ = 0;
  int portsFound_ = 0;
  std::array<int, kLastPort + 1> portTable_{};  // index 1..20
  std::array<std::string, kIdentityTexts> texts_;
  std::string openHint_;
  std::optional<framework::PermissionAdvice> openPermission_;
  std::function<void(const ExchangeRecord&)> observer_;

  LinkLineState& state_;
  PortOpener opener_;
  std::unique_ptr<framework::DeviceLock> held_;
  int heldPort_ = 0;
  /// A port whose lock was refused, and why.
  int refusedPort_ = 0;
  std::string refusal_;
  std::optional<framework::PermissionAdvice> refusalPermission_;
  std::size_t replyExtent_ = 0;  // how much of `reply` the last exchange read into
  LinkFault why_ = LinkFault::kNone;
  long long whyA_ = 0;
  long long whyB_ = 0;
  mutable std::string failureText_;
  mutable bool failureFormatted_ = true;
};

}  // namespace zq
