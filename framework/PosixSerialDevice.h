// The serial device on POSIX systems: termios line settings, poll for the
// time-outs, TIOCEXCL and an advisory lock for exclusive use.
#pragma once

#ifndef _WIN32

#include <chrono>
#include <string>

#include "framework/SerialDevice.h"

namespace zq::framework {

/// The result of an opening of `path` that failed with errno `code`: the kind
/// of failure, its reason and, for a refused permission, how to get it.
SerialOpenResult DescribeOpenFailure(const std::string& path, int code);

class PosixSerialDevice : public SerialDevice {
 public:
  /// Takes an open descriptor already held exclusively.
  explicit PosixSerialDevice(int fd) : fd_(fd) {}
  ~PosixSerialDevice() override;

  bool SetLine(int baud) override;
  bool SetTimeouts(const SerialTimeouts& timeouts) override;
  bool SetQueues(int input, int output) override;
  std::size_t Write(const std::uint8_t* data, std::size_t size) override;
  std::size_t Read(std::uint8_t* data, std::size_t size) override;
  void Close() override;

 private:
  int fd_;
  SerialTimeouts timeouts_;
};

}  // namespace zq::framework

#endif
