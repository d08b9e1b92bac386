// The in-process stand-in for a serial port, the one fake device of the
// project: what is written goes to whatever stands behind the port (simulated
// calculators on a SimLine, or a test's own answers), its answer is what a
// read returns. Everything the link did with the port is counted for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/SerialDevice.h"
#include "sim/SimLine.h"

namespace zq::sim {

/// Faults of the port itself, which a test switches on.
struct SimPortFaults {
  bool failSetLine = false;      // the line settings are refused
  bool failSetTimeouts = false;  // the time-outs are refused
  std::size_t writeLimit = SIZE_MAX;  // a write takes at most this many bytes
};

/// An opening the port's opener refused.
struct SimRefusal {
  std::size_t afterWrites;  // how many writes came before it, over all openings
  int port;
  framework::SerialOpenError error;
};

/// What the link did with the fake port and what came back, over all its
/// openings (and the openings refused), and the port's faults.
struct SimPortLog {
  int opens = 0;
  int closes = 0;
  int lastBaud = 0;
  framework::SerialTimeouts lastTimeouts;
  int lastInputQueue = 0;
  int lastOutputQueue = 0;
  std::string written;              // every byte written, all exchanges
  std::vector<std::string> writes;  // each write on its own
  std::vector<std::string> replies;  // what came back to each write
  std::vector<std::size_t> readSizes;
  std::vector<SimRefusal> refusals;
  SimPortFaults faults;
};

/// What stands behind the port: takes the bytes of one write, sent at `baud`,
/// and returns the bytes that come back.
using SimResponder = std::function<std::string(std::string_view written, int baud)>;

/// A port opener for CSerialLink (the same type as its PortOpener).
using SimOpener = std::function<framework::SerialOpenResult(int port)>;

/// Decides every single opening of a port: kNone opens it, any other value
/// fails that opening so.
using SimOpenRule = std::function<framework::SerialOpenError(int port)>;

class SimSerialDevice : public framework::SerialDevice {
 public:
  /// A port with the calculators of `line` behind it.
  SimSerialDevice(SimLine& line, SimPortLog* log);
  /// A port with `respond` behind it (nothing behind it: a silent line).
  explicit SimSerialDevice(SimResponder respond, SimPortLog* log = nullptr);
  ~SimSerialDevice() override;

  bool SetLine(int baud) override;
  bool SetTimeouts(const framework::SerialTimeouts& timeouts) override;
  bool SetQueues(int input, int output) override;
  std::size_t Write(const std::uint8_t* data, std::size_t size) override;
  std::size_t Read(std::uint8_t* data, std::size_t size) override;
  void Close() override;

 private:
  SimResponder respond_;
  SimLine* line_ = nullptr;  // forgets its partial frame when the port closes
  SimPortLog* log_;
  int baud_ = 0;
  std::string incoming_;
  std::size_t readPos_ = 0;
  bool open_ = true;
};

/// A port opener for CSerialLink: the ports in `ports` open onto `line`, the
/// others fail as missing, the ones in `busy` as held by another program.
SimOpener SimPortOpener(SimLine& line, std::set<int> ports, SimPortLog* log = nullptr, std::set<int> busy = {});

/// The same with `respond` behind every port in `ports`.
SimOpener SimPortOpener(SimResponder respond, std::set<int> ports, SimPortLog* log = nullptr,
                        std::set<int> busy = {});

/// A port opener whose `rule` decides each opening as it comes; the ports
/// that open have `respond` behind them. A refusal is counted in `log`.
SimOpener SimRuledOpener(SimResponder respond, SimOpenRule rule, SimPortLog* log = nullptr);

}  // namespace zq::sim
