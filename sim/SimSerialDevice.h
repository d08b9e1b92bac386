// The in-process stand-in for a serial port, the one fake device of the
// project: what is written goes to whatever stands behind the port (simulated
// calculators on a SimLine, or a test's own answers), its answer is what a
// read returns. Everything the link did with the port is counted for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "framework/SerialDevice.h"
#include "sim/SimLine.h"

namespace zq::sim {

/// Faults of the port itself, which a test switches on.
struct SimPortFaults {
  bool failSetLine = false;           // the line settings are refused
  bool failSetTimeouts = false;       // the time-outs are refused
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
  std::string written;               // every byte written, all exchanges
  std::vector<std::string> writes;   // each write on its own
  std::vector<std::string> replies;  // what came back to each write
  std::vector<std::size_t> readSizes;
  std::vector<SimRefusal> refusals;
  SimPortFaults faults;
};

/// A test's own answers: takes the bytes of one write, sent at `baud`, and
/// appends the bytes that come back to `reply`.
using SimResponder = std::function<void(std::string_view written, int baud, std::string& reply)>;

/// A port opener for CSerialLink (the same type as its PortOpener).
using SimOpener = std::function<framework::SerialOpenResult(int port)>;

/// Decides every single opening of a port: kNone opens it, any other value
/// fails that opening so.
using SimOpenRule = std::function<framework::SerialOpenError(int port)>;

/// What stands behind the ports of one opener, or of one port: the
/// calculators of a line, else a responder (neither: a silent line); and what
/// a port leaves to the next one as it closes, its memory and the buffer of
/// its replies: the link opens a port for every exchange, and a search of the
/// connect dialog makes thousands of them.
struct SimPortBehind {
  SimPortBehind() = default;
  SimPortBehind(const SimPortBehind&) = delete;
  SimPortBehind& operator=(const SimPortBehind&) = delete;
  ~SimPortBehind();

  SimLine* line = nullptr;
  SimResponder respond;
  std::string replies;
  bool repliesTaken = false;  // a port open now has them
  void* room = nullptr;       // the memory of a closed port, poisoned for the sanitizers
};

class SimSerialDevice : public framework::SerialDevice {
 public:
  /// A port with the calculators of `line` behind it.
  SimSerialDevice(SimLine& line, SimPortLog* log);
  /// A port with `respond` behind it (nothing behind it: a silent line).
  explicit SimSerialDevice(SimResponder respond, SimPortLog* log = nullptr);
  /// A port of an opener, onto what stands behind all its ports; `behind`
  /// outlives the port.
  SimSerialDevice(SimPortBehind& behind, SimPortLog* log);
  ~SimSerialDevice() override;
  /// A port of an opener leaves its memory to the next one (SimOpenPort);
  /// any other is freed.
  static void operator delete(SimSerialDevice* port, std::destroying_delete_t);

  bool SetLine(int baud) override;
  bool SetTimeouts(const framework::SerialTimeouts& timeouts) override;
  bool SetQueues(int input, int output) override;
  std::size_t Write(const std::uint8_t* data, std::size_t size) override;
  std::size_t Read(std::uint8_t* data, std::size_t size) override;
  void Close() override;

 private:
  // The port's state and work, apart from its face as a SerialDevice: a plain
  // struct, because the sanitizers of the fuzz build check the dynamic type at
  // every member access of a polymorphic class, which each exchange of a fuzz
  // target would pay many times over.
  struct Port {
    /// Onto `shared`, or onto a SimPortBehind of its own when it is null.
    Port(SimPortBehind* shared, SimPortLog* log);
    ~Port();
    std::size_t Write(const std::uint8_t* data, std::size_t size);
    std::size_t Read(std::uint8_t* data, std::size_t size);
    void Close();

    std::unique_ptr<SimPortBehind> own;
    SimPortBehind* behind;
    SimPortLog* log;
    // The replies, read from `readPos` on: the buffer behind the port, or one
    // of its own while another port open at the same time has that one.
    std::string* incoming;
    std::unique_ptr<std::string> mine;
    std::size_t readPos = 0;
    int baud = 0;
    bool open = true;
  };
  Port port_;
};

/// One opening by an opener whose ports have `behind` behind them: refused
/// with `error` (and counted in `log`) unless that is kNone, else a port onto
/// `behind`, which outlives it, in the memory the last port left if it is
/// free. What every opener below does.
framework::SerialOpenResult SimOpenPort(int port, framework::SerialOpenError error, SimPortBehind& behind,
                                        SimPortLog* log);

/// A port opener for CSerialLink: the ports in `ports` open onto `line`, the
/// others fail as missing, the ones in `busy` as held by another program.
SimOpener SimPortOpener(SimLine& line, std::set<int> ports, SimPortLog* log = nullptr, std::set<int> busy = {});

/// The same with `respond` behind every port in `ports`.
SimOpener SimPortOpener(SimResponder respond, std::set<int> ports, SimPortLog* log = nullptr,
                        std::set<int> busy = {});

/// A port opener whose `rule` decides each opening as it comes; the ports
/// that open have `respond` behind them.
SimOpener SimRuledOpener(SimResponder respond, SimOpenRule rule, SimPortLog* log = nullptr);

}  // namespace zq::sim
