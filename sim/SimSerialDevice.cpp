#include "sim/SimSerialDevice.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#define ZQ_SIM_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZQ_SIM_ASAN 1
#endif
#endif
#ifdef ZQ_SIM_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace zq::sim {

namespace {

// The memory a closed port leaves for the next is poisoned while it waits,
// so that a use of a closed port is still caught as a use after free would be.
void Poison(void* room) {
#ifdef ZQ_SIM_ASAN
  __asan_poison_memory_region(room, sizeof(SimSerialDevice));
#else
  (void)room;
#endif
}

void Unpoison(void* room) {
#ifdef ZQ_SIM_ASAN
  __asan_unpoison_memory_region(room, sizeof(SimSerialDevice));
#else
  (void)room;
#endif
}

// How a refused opening reads, as a port of the system phrases it (put
// together in one piece: a scan of the ports refuses up to twenty at a time).
framework::SerialOpenResult Refused(int port, framework::SerialOpenError error) {
  std::string_view why;
  switch (error) {
    case framework::SerialOpenError::kNotFound: why = ": no such device"; break;
    case framework::SerialOpenError::kBusy: why = ": in use by another program"; break;
    case framework::SerialOpenError::kPermissionDenied: why = ": permission denied"; break;
    default: why = ": cannot be opened"; break;
  }
  char number[16];
  const auto end = std::to_chars(number, number + sizeof number, port).ptr;
  framework::SerialOpenResult result;
  result.error = error;
  result.reason.reserve(3 + static_cast<std::size_t>(end - number) + why.size());
  result.reason += "COM";
  result.reason.append(number, end);
  result.reason += why;
  return result;
}

// An opener deciding by `rule`, its ports (and those of its copies) onto `behind`.
SimOpener RuledOpener(std::shared_ptr<SimPortBehind> behind, SimOpenRule rule, SimPortLog* log) {
  return [behind = std::move(behind), rule = std::move(rule), log](int port) {
    return SimOpenPort(port, rule ? rule(port) : framework::SerialOpenError::kNone, *behind, log);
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

SimPortBehind::~SimPortBehind() {
  if (room == nullptr) return;
  Unpoison(room);
  ::operator delete(room);
}

SimSerialDevice::Port::Port(SimPortBehind* shared, SimPortLog* portLog)
    : own(shared != nullptr ? nullptr : std::make_unique<SimPortBehind>()),
      behind(shared != nullptr ? shared : own.get()),
      log(portLog),
      incoming(&behind->replies) {
  if (behind->repliesTaken) {
    mine = std::make_unique<std::string>();
    incoming = mine.get();
  }
  behind->repliesTaken = true;
  incoming->clear();  // keeps the buffer of the last port's replies
  if (log != nullptr) ++log->opens;
}

SimSerialDevice::Port::~Port() {
  Close();
  if (!mine) behind->repliesTaken = false;
}

std::size_t SimSerialDevice::Port::Write(const std::uint8_t* data, std::size_t size) {
  if (!open) return 0;
  std::string& replies = *incoming;
  // Once everything was read, the next reply starts the buffer afresh.
  if (readPos == replies.size()) {
    replies.clear();
    readPos = 0;
  }
  const std::size_t before = replies.size();
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  if (behind->line != nullptr) replies += behind->line->Receive(data, size, baud);
  else if (behind->respond) behind->respond(bytes, baud, replies);
  if (log == nullptr) return size;
  log->written += bytes;
  log->writes.emplace_back(bytes);
  log->replies.emplace_back(replies, before);
  return std::min(size, log->faults.writeLimit);
}

std::size_t SimSerialDevice::Port::Read(std::uint8_t* data, std::size_t size) {
  if (!open) return 0;
  if (log != nullptr) log->readSizes.push_back(size);
  const std::string& replies = *incoming;
  const std::size_t n = std::min(size, replies.size() - readPos);
  if (n > 0) std::memcpy(data, replies.data() + readPos, n);
  readPos += n;
  return n;
}

void SimSerialDevice::Port::Close() {
  if (!open) return;
  open = false;
  // The line is opened anew for every exchange: a frame does not continue
  // across two openings.
  if (behind->line != nullptr) behind->line->ResetFrame();
  if (log != nullptr) ++log->closes;
}

SimSerialDevice::SimSerialDevice(SimLine& line, SimPortLog* log) : port_(nullptr, log) { port_.own->line = &line; }

SimSerialDevice::SimSerialDevice(SimResponder respond, SimPortLog* log) : port_(nullptr, log) {
  port_.own->respond = std::move(respond);
}

SimSerialDevice::SimSerialDevice(SimPortBehind& behind, SimPortLog* log) : port_(&behind, log) {}

SimSerialDevice::~SimSerialDevice() = default;

void SimSerialDevice::operator delete(SimSerialDevice* port, std::destroying_delete_t) {
  SimPortBehind* opener = port->port_.own ? nullptr : port->port_.behind;
  port->~SimSerialDevice();
  if (opener != nullptr && opener->room == nullptr) {
    Poison(port);
    opener->room = port;
    return;
  }
  ::operator delete(port);
}

bool SimSerialDevice::SetLine(int baud) {
  Port& p = port_;
  p.baud = baud;
  if (p.log == nullptr) return p.open;
  p.log->lastBaud = baud;
  return p.open && !p.log->faults.failSetLine;
}

bool SimSerialDevice::SetTimeouts(const framework::SerialTimeouts& timeouts) {
  Port& p = port_;
  if (p.log == nullptr) return p.open;
  p.log->lastTimeouts = timeouts;
  return p.open && !p.log->faults.failSetTimeouts;
}

bool SimSerialDevice::SetQueues(int input, int output) {
  Port& p = port_;
  if (p.log != nullptr) {
    p.log->lastInputQueue = input;
    p.log->lastOutputQueue = output;
  }
  return p.open;
}

std::size_t SimSerialDevice::Write(const std::uint8_t* data, std::size_t size) { return port_.Write(data, size); }

std::size_t SimSerialDevice::Read(std::uint8_t* data, std::size_t size) { return port_.Read(data, size); }

void SimSerialDevice::Close() { port_.Close(); }

framework::SerialOpenResult SimOpenPort(int port, framework::SerialOpenError error, SimPortBehind& behind,
                                        SimPortLog* log) {
  if (error != framework::SerialOpenError::kNone) {
    if (log != nullptr) log->refusals.push_back({log->writes.size(), port, error});
    return Refused(port, error);
  }
  // The memory of the last port, or new memory as a new-expression takes it.
  void* room = std::exchange(behind.room, nullptr);
  if (room != nullptr) Unpoison(room);
  else room = ::operator new(sizeof(SimSerialDevice));
  framework::SerialOpenResult result;
  result.device.reset(new (room) SimSerialDevice(behind, log));
  return result;
}

SimOpener SimPortOpener(SimLine& line, std::set<int> ports, SimPortLog* log, std::set<int> busy) {
  auto behind = std::make_shared<SimPortBehind>();
  behind->line = &line;
  return RuledOpener(std::move(behind), FixedPorts(std::move(ports), std::move(busy)), log);
}

SimOpener SimPortOpener(SimResponder respond, std::set<int> ports, SimPortLog* log, std::set<int> busy) {
  return SimRuledOpener(std::move(respond), FixedPorts(std::move(ports), std::move(busy)), log);
}

SimOpener SimRuledOpener(SimResponder respond, SimOpenRule rule, SimPortLog* log) {
  auto behind = std::make_shared<SimPortBehind>();
  behind->respond = std::move(respond);
  return RuledOpener(std::move(behind), std::move(rule), log);
}

}  // namespace zq::sim
