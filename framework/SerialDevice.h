// A serial port held for exclusive use during one exchange with a calculator.
//
// The time-outs keep the meaning of the Windows communications API: the read
// interval is the longest gap between two received bytes, the read total is
// multiplier × bytes asked + constant, the write total likewise; 0 switches a
// time-out off. A read returns what arrived before a time-out ended it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "framework/SerialPermission.h"

namespace zq::framework {

/// The five port time-outs, in milliseconds (multipliers in milliseconds per byte).
struct SerialTimeouts {
  int readInterval = 0;
  int readTotalMultiplier = 0;
  int readTotalConstant = 0;
  int writeTotalMultiplier = 0;
  int writeTotalConstant = 0;
};

/// An open serial device. Line settings are always 8 data bits, no parity,
/// 1 stop bit, binary, DTR and RTS off, no hardware or XON/XOFF flow control.
class SerialDevice {
 public:
  virtual ~SerialDevice() = default;

  /// Sets the line speed in bit/s together with the fixed framing above.
  virtual bool SetLine(int baud) = 0;
  virtual bool SetTimeouts(const SerialTimeouts& timeouts) = 0;
  /// Driver queue sizes in bytes (advisory where the system has no such call).
  virtual bool SetQueues(int input, int output) = 0;
  /// Writes up to `size` bytes within the write time-out; the count written.
  virtual std::size_t Write(const std::uint8_t* data, std::size_t size) = 0;
  /// Reads up to `size` bytes within the read time-outs; the count read.
  virtual std::size_t Read(std::uint8_t* data, std::size_t size) = 0;
  /// Releases the device; the destructor does it too.
  virtual void Close() = 0;
};

/// Why a device could not be opened.
enum class SerialOpenError {
  kNone,
  kNotFound,          // no such device
  kBusy,              // held by another program
  kPermissionDenied,  // the user may not open it
  kOther,
};

struct SerialOpenResult {
  std::unique_ptr<SerialDevice> device;  // null when opening failed
  SerialOpenError error = SerialOpenError::kNone;
  /// For a failure: the system's reason, and for a refused permission how to
  /// get it (on Linux: membership of the group that owns the device).
  std::string reason;
  /// For kPermissionDenied: the same advice in parts, for the window's status bar.
  std::optional<PermissionAdvice> permission;
};

/// Whether an opening takes the advisory lock on the device itself, or its
/// caller already holds it for a whole transfer (DeviceLock).
enum class SerialLocking { kTakeLock, kLockHeld };

/// Opens a device by its system path for reading and writing, exclusively,
/// only if it exists. POSIX: the device path; Windows: "\\.\COMn".
SerialOpenResult OpenSerialDevice(const std::string& path, SerialLocking locking = SerialLocking::kTakeLock);

/// The read total time-out of a read of `bytes` bytes: multiplier × bytes +
/// constant, in 64 bits, so that no setting can make it wrap.
long long ReadTotalMilliseconds(const SerialTimeouts& timeouts, std::size_t bytes);
/// The same for a write.
long long WriteTotalMilliseconds(const SerialTimeouts& timeouts, std::size_t bytes);
/// A wait of `milliseconds` as a poll time-out: 0 for none left, and the
/// longest the call takes for a wait longer than that (never a negative,
/// endless one).
int PollMilliseconds(long long milliseconds);

}  // namespace zq::framework
