#include "sim/SimSerialDevice.h"

#include <algorithm>

namespace zq::sim {

SimSerialDevice::SimSerialDevice(SimLine& line, SimPortLog* log) : line_(line), log_(log) {
  if (log_ != nullptr) ++log_->opens;
}

SimSerialDevice::~SimSerialDevice() { Close(); }

bool SimSerialDevice::SetLine(int baud) {
  baud_ = baud;
  if (log_ != nullptr) log_->lastBaud = baud;
  return open_;
}

bool SimSerialDevice::SetTimeouts(const framework::SerialTimeouts& timeouts) {
  if (log_ != nullptr) log_->lastTimeouts = timeouts;
  return open_;
}

bool SimSerialDevice::SetQueues(int input, int output) {
  if (log_ != nullptr) {
    log_->lastInputQueue = input;
    log_->lastOutputQueue = output;
  }
  return open_;
}

std::size_t SimSerialDevice::Write(const std::uint8_t* data, std::size_t size) {
  if (!open_) return 0;
  if (log_ != nullptr) log_->written.append(reinterpret_cast<const char*>(data), size);
  // The line is opened anew for every exchange: a frame does not continue
  // across two openings.
  incoming_ += line_.Receive(data, size, baud_);
  return size;
}

std::size_t SimSerialDevice::Read(std::uint8_t* data, std::size_t size) {
  if (!open_) return 0;
  std::size_t n = std::min(size, incoming_.size() - readPos_);
  std::copy_n(incoming_.begin() + static_cast<std::ptrdiff_t>(readPos_), n, data);
  readPos_ += n;
  return n;
}

void SimSerialDevice::Close() {
  if (!open_) return;
  open_ = false;
  line_.ResetFrame();
  if (log_ != nullptr) ++log_->closes;
}

PortOpener SimPortOpener(SimLine& line, std::set<int> ports, SimPortLog* log, std::set<int> busy) {
  return [&line, ports = std::move(ports), log, busy = std::move(busy)](int port) {
    framework::SerialOpenResult result;
    if (busy.count(port) != 0) {
      result.error = framework::SerialOpenError::kBusy;
      result.reason = "COM" + std::to_string(port) + ": in use by another program";
    } else if (ports.count(port) == 0) {
      result.error = framework::SerialOpenError::kNotFound;
      result.reason = "COM" + std::to_string(port) + ": no such device";
    } else {
      result.device = std::make_unique<SimSerialDevice>(line, log);
    }
    return result;
  };
}

}  // namespace zq::sim
