// The in-process stand-in for a serial port with simulated calculators behind
// it: what is written goes to a SimLine, its answer is what a read returns.
#pragma once

#include <set>
#include <string>

#include "framework/SerialDevice.h"
#include "link/CSerialLink.h"
#include "sim/SimLine.h"

namespace zq::sim {

/// Counts of what the link did with the fake port, for tests.
struct SimPortLog {
  int opens = 0;
  int closes = 0;
  int lastBaud = 0;
  framework::SerialTimeouts lastTimeouts;
  int lastInputQueue = 0;
  int lastOutputQueue = 0;
  std::string written;  // every byte written, all exchanges
};

class SimSerialDevice : public framework::SerialDevice {
 public:
  SimSerialDevice(SimLine& line, SimPortLog* log);
  ~SimSerialDevice() override;

  bool SetLine(int baud) override;
  bool SetTimeouts(const framework::SerialTimeouts& timeouts) override;
  bool SetQueues(int input, int output) override;
  std::size_t Write(const std::uint8_t* data, std::size_t size) override;
  std::size_t Read(std::uint8_t* data, std::size_t size) override;
  void Close() override;

 private:
  SimLine& line_;
  SimPortLog* log_;
  int baud_ = 0;
  std::string incoming_;
  std::size_t readPos_ = 0;
  bool open_ = true;
};

/// A port opener for CSerialLink: the ports in `ports` open onto `line`, the
/// others fail as missing, the ones in `busy` as held by another program.
PortOpener SimPortOpener(SimLine& line, std::set<int> ports, SimPortLog* log = nullptr,
                         std::set<int> busy = {});

}  // namespace zq::sim
