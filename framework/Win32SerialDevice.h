// The serial device on Windows: the communications API with its own time-outs.
#pragma once

#ifdef _WIN32

#include "framework/SerialDevice.h"

namespace zq::framework {

class Win32SerialDevice : public SerialDevice {
 public:
  /// Takes an open handle of a COM device (a HANDLE, held here as a pointer).
  explicit Win32SerialDevice(void* handle) : handle_(handle) {}
  ~Win32SerialDevice() override;

  bool SetLine(int baud) override;
  bool SetTimeouts(const SerialTimeouts& timeouts) override;
  bool SetQueues(int input, int output) override;
  std::size_t Write(const std::uint8_t* data, std::size_t size) override;
  std::size_t Read(std::uint8_t* data, std::size_t size) override;
  void Close() override;

 private:
  void* handle_;
};

}  // namespace zq::framework

#endif
