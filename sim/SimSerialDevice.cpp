#include "sim/SimSerialDevice.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace zq::sim {

namespace {

// The opening and its failures, whatever stands behind the port.
SimOpener Opener(std::function<std::unique_ptr<framework::SerialDevice>()> make, std::set<int> ports,
                 std::set<int> busy) {
  return [make = std::move(make), ports = std::move(ports), busy = std::move(busy)](int port) {
    framework::SerialOpenResult result;
    if (busy.count(port) != 0) {
      result.error = framework::SerialOpenError::kBusy;
      result.reason = "COM" + std::to_string(port) + ": in use by another program";
    } else if (ports.count(port) == 0) {
      result.error = framework::SerialOpenError::kNotFound;
      result.reason = "COM" + std::to_string(port) + ": no such device";
    } else {
      result.device = make();
    }
    return result;
  };
}

}  // namespace

SimSerialDevice::SimSerialDevice(SimLine& line, SimPortLog* log)
    : SimSerialDevice(
          [&line](std::string_view written, int baud) {
            return line.Receive(reinterpret_cast<const std::uint8_t*>(written.data()), written.size(), baud);
          },
          log) {
  line_ = &line;
}

SimSerialDevice::SimSerialDevice(SimResponder respond, SimPortLog* log) : respond_(std::move(respond)), log_(log) {
  if (log_ != nullptr) ++log_->opens;
}

SimSerialDevice::~SimSerialDevice() { Close(); }

bool SimSerialDevice::SetLine(int baud) {
  baud_ = baud;
  if (log_ == nullptr) return open_;
  log_->lastBaud = baud;
  return open_ && !log_->faults.failSetLine;
}

bool SimSerialDevice::SetTimeouts(const framework::SerialTimeouts& timeouts) {
  if (log_ == nullptr) return open_;
  log_->lastTimeouts = timeouts;
  return open_ && !log_->faults.failSetTimeouts;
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
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (log_ != nullptr) {
    log_->written += bytes;
    log_->writes.emplace_back(bytes);
  }
  if (respond_) incoming_ += respond_(bytes, baud_);
  return log_ != nullptr ? std::min(size, log_->faults.writeLimit) : size;
}

std::size_t SimSerialDevice::Read(std::uint8_t* data, std::size_t size) {
  if (!open_) return 0;
  if (log_ != nullptr) log_->readSizes.push_back(size);
  std::size_t n = std::min(size, incoming_.size() - readPos_);
  std::copy_n(incoming_.begin() + static_cast<std::ptrdiff_t>(readPos_), n, data);
  readPos_ += n;
  return n;
}

void SimSerialDevice::Close() {
  if (!open_) return;
  open_ = false;
  // The line is opened anew for every exchange: a frame does not continue
  // across two openings.
  if (line_ != nullptr) line_->ResetFrame();
  if (log_ != nullptr) ++log_->closes;
}

SimOpener SimPortOpener(SimLine& line, std::set<int> ports, SimPortLog* log, std::set<int> busy) {
  return Opener([&line, log] { return std::make_unique<SimSerialDevice>(line, log); }, std::move(ports),
                std::move(busy));
}

SimOpener SimPortOpener(SimResponder respond, std::set<int> ports, SimPortLog* log, std::set<int> busy) {
  return Opener([respond = std::move(respond), log] { return std::make_unique<SimSerialDevice>(respond, log); },
                std::move(ports), std::move(busy));
}

}  // namespace zq::sim
