#ifndef _WIN32

#include "framework/PosixSerialDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "framework/DeviceLock.h"
#include "framework/PosixLineSettings.h"

namespace zq::framework {
namespace {

using Clock = std::chrono::steady_clock;

// Milliseconds left until `deadline` as a poll time-out, at least 0.
int MillisecondsLeft(Clock::time_point deadline) {
  return PollMilliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count());
}

// "in use by another program", naming the program where the lock file or the
// system's table of locks tells it.
std::string InUseReason(const std::string& path) {
  std::optional<DeviceHolder> holder = FindDeviceHolder(path);
  return path + ": in use by " + (holder ? DescribeHolder(*holder) : std::string("another program"));
}

}  // namespace

PosixSerialDevice::~PosixSerialDevice() { Close(); }

bool PosixSerialDevice::SetLine(int baud) {
  if (fd_ < 0) return false;
  bool ok = SetRawLine(fd_, baud);
  ClearModemLines(fd_);  // a pseudo-terminal has none; only the line settings count
  return ok;
}

bool PosixSerialDevice::SetTimeouts(const SerialTimeouts& timeouts) {
  timeouts_ = timeouts;
  return fd_ >= 0;
}

bool PosixSerialDevice::SetQueues(int, int) {
  // The kernel sizes its own buffers; there is nothing to set.
  return fd_ >= 0;
}

std::size_t PosixSerialDevice::Write(const std::uint8_t* data, std::size_t size) {
  if (fd_ < 0) return 0;
  const long long total = WriteTotalMilliseconds(timeouts_, size);
  const bool limited = total > 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(total);
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd_, data + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) break;
    int wait = limited ? MillisecondsLeft(deadline) : -1;
    if (limited && wait == 0) break;
    pollfd p{fd_, POLLOUT, 0};
    int r = ::poll(&p, 1, wait);
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) break;
  }
  return done;
}

std::size_t PosixSerialDevice::Read(std::uint8_t* data, std::size_t size) {
  if (fd_ < 0 || size == 0) return 0;
  const long long total = ReadTotalMilliseconds(timeouts_, size);
  const bool totalLimited = total > 0;
  const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(total);
  const int interval = timeouts_.readInterval;
  Clock::time_point lastByte{};
  std::size_t done = 0;
  while (done < size) {
    // The interval timer runs only once a byte has arrived, as on Windows.
    int wait = -1;
    if (totalLimited) {
      wait = MillisecondsLeft(deadline);
      if (wait == 0) break;
    }
    if (interval > 0 && done > 0) {
      int gap = MillisecondsLeft(lastByte + std::chrono::milliseconds(interval));
      if (gap == 0) break;
      wait = wait < 0 ? gap : std::min(wait, gap);
    }
    pollfd p{fd_, POLLIN, 0};
    int r = ::poll(&p, 1, wait);
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) break;
    if (r == 0) continue;                  // a time-out: the checks above end the read
    if ((p.revents & POLLIN) == 0) break;  // hang-up or error without data
    ssize_t n = ::read(fd_, data + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      lastByte = Clock::now();
    } else if (n == 0 || (errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) {
      break;
    }
  }
  return done;
}

void PosixSerialDevice::Close() {
  if (fd_ < 0) return;
  // A pseudo-terminal keeps the exclusive flag while its other side is open:
  // without clearing it, no user but root could open the port again.
  ReleaseExclusive(fd_);
  ::close(fd_);
  fd_ = -1;
}

SerialOpenResult DescribeOpenFailure(const std::string& path, int code) {
  SerialOpenResult result;
  switch (code) {
    case ENOENT:
    case ENODEV:
    case ENXIO:
    case ENOTDIR:
      result.error = SerialOpenError::kNotFound;
      result.reason = path + ": no such device";
      break;
    case EBUSY:
      result.error = SerialOpenError::kBusy;
      result.reason = InUseReason(path);
      break;
    case EACCES:
    case EPERM: {
      result.error = SerialOpenError::kPermissionDenied;
      result.permission = AdvisePermission(path);
      result.reason = result.permission->text;
      break;
    }
    default: result.error = SerialOpenError::kOther; result.reason = path + ": " + std::strerror(code);
  }
  return result;
}

SerialOpenResult OpenSerialDevice(const std::string& path, SerialLocking locking) {
  SerialOpenResult result;
  int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return DescribeOpenFailure(path, errno);
  if (!::isatty(fd)) {
    ::close(fd);
    result.error = SerialOpenError::kOther;
    result.reason = path + ": not a serial device";
    return result;
  }
  // Another program of ours (even one run by root, which TIOCEXCL does not stop)
  // holds the advisory lock while it uses the port; a caller holding the
  // device for a whole transfer has it already.
  if (locking == SerialLocking::kTakeLock && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
    ::close(fd);
    result.error = SerialOpenError::kBusy;
    result.reason = InUseReason(path);
    return result;
  }
  if (!TakeExclusive(fd)) {
    ::close(fd);
    result.error = SerialOpenError::kBusy;
    result.reason = path + ": cannot be held for exclusive use";
    return result;
  }
  // Bytes left from an earlier exchange (a reply that came too late) must not
  // pass for the head of the next reply.
  FlushQueues(fd);
  result.device = std::make_unique<PosixSerialDevice>(fd);
  return result;
}

}  // namespace zq::framework

#endif
