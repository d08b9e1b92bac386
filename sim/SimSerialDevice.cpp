#include "sim/SimSerialDevice.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace zq::sim {

namespace {

// How a refused opening reads, as a port of the system words it.
framework::SerialOpenResult Refused(int port, framework::SerialOpenError error) {
  framework::SerialOpenResult result;
  result.error = error;
  result.reason = "COM" + std::to_string(port);
  switch (error) {
    case framework::SerialOpenError::kNotFound: result.reason += ": no such device"; break;
    case framework::SerialOpenError::kBusy: result.reason += ": in use by another program"; break;
    case framework::SerialOpenError::kPermissionDenied: result.reason += ": permission denied"; break;
    default: result.reason += ": cannot be opened"; break;
  }
  return result;
}

// The opening and its failures, whatever stands behind the port: `make` gives
// the device of an opening that the rule lets through.
template <typename Make>
SimOpener Opener(Make make, SimOpenRule rule, SimPortLog* log) {
  return [make = std::move(make), rule = std::move(rule), log](int port) {
    const framework::SerialOpenError error = rule ? rule(port) : framework::SerialOpenError::kNone;
    if (error != framework::SerialOpenError::kNone) {
      if (log != nullptr) log->refusals.push_back({log->writes.size(), port, error});
      return Refused(port, error);
    }
    framework::SerialOpenResult result;
    result.device = make();
    return result;
  };
}

// The ports of a fixed set: those in `busy` held by another program, the
// others of `ports` there, the rest missing.
SimOpenRule FixedPorts(std::set<int> ports, std::set<int> busy) {
  return [ports = std::move(ports), busy = std::move(busy)](int port) {
    if (busy.count(port) != 0) return framework::SerialOpenError::kBusy;
    return ports.count(port) != 0 ? framework::SerialOpenError::kNone : framework::SerialOpenError::kNotFound;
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
  std::string reply = respond_ ? respond_(bytes, baud_) : std::string();
  if (log_ != nullptr) log_->replies.push_back(reply);
  // Once everything was read, the reply takes the buffer's place instead of
  // being copied behind it.
  if (readPos_ == incoming_.size()) {
    incoming_ = std::move(reply);
    readPos_ = 0;
  } else {
    incoming_ += reply;
  }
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
  return Opener([&line, log] { return std::make_unique<SimSerialDevice>(line, log); },
                FixedPorts(std::move(ports), std::move(busy)), log);
}

SimOpener SimPortOpener(SimResponder respond, std::set<int> ports, SimPortLog* log, std::set<int> busy) {
  return SimRuledOpener(std::move(respond), FixedPorts(std::move(ports), std::move(busy)), log);
}

SimOpener SimRuledOpener(SimResponder respond, SimOpenRule rule, SimPortLog* log) {
  return Opener([respond = std::move(respond), log] { return std::make_unique<SimSerialDevice>(respond, log); },
                std::move(rule), log);
}

}  // namespace zq::sim
