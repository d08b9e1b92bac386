// What one exchange costs on a pseudo-terminal: opening and configuring the
// port (done anew for every exchange), and a whole request/reply exchange
// against a calculator side that answers at once.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <string>
#include <thread>

#include "framework/PortNames.h"
#include "framework/SerialDevice.h"
#include "link/CSerialLink.h"
#include "link/Requests.h"

namespace {

struct Pty {
  Pty() {
    master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ::grantpt(master);
    ::unlockpt(master);
    path = ::ptsname(master);
    holder = ::open(path.c_str(), O_RDWR | O_NOCTTY);
  }
  ~Pty() {
    ::close(holder);
    ::close(master);
  }
  int master = -1;
  int holder = -1;
  std::string path;
};

void BM_OpenAndConfigurePort(benchmark::State& state) {
  Pty pty;
  for (auto _ : state) {
    auto opened = zq::framework::OpenSerialDevice(pty.path);
    if (!opened.device) {
      state.SkipWithError(opened.reason.c_str());
      break;
    }
    opened.device->SetLine(static_cast<int>(state.range(0)));
    opened.device->SetTimeouts({40, 0, 300, 10, 100});
    opened.device->SetQueues(264, 264);
    opened.device->Close();
  }
}
BENCHMARK(BM_OpenAndConfigurePort)->Arg(9600)->Arg(56000);

// Finding the device of a port number without a profile entry: the system's
// serial devices are listed anew for every exchange (an adapter may come and go).
void BM_PortDeviceLookup(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(zq::framework::PortDevicePath(1));
}
BENCHMARK(BM_PortDeviceLookup);

// A status poll answered by a thread on the master side.
void BM_StatusPollExchange(benchmark::State& state) {
  Pty pty;
  std::atomic<bool> stop{false};
  std::thread calculator([&] {
    std::string pending;
    char buf[256];
    while (!stop) {
      pollfd p{pty.master, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      ssize_t n = ::read(pty.master, buf, sizeof buf);
      if (n <= 0) continue;
      pending.append(buf, static_cast<std::size_t>(n));
      while (pending.size() >= 8) {
        const unsigned char address = static_cast<unsigned char>(pending[1]);
        const char reply[8] = {0,  static_cast<char>(address), 4, 0,
                               16, static_cast<char>(160),     0, static_cast<char>(4 + 16 + 160 + address)};
        if (::write(pty.master, reply, 8) != 8) break;
        pending.erase(0, 8);
      }
    }
  });
  zq::LinkLineState line;
  zq::CSerialLink link(line, zq::DevicePathOpener(pty.path));
  link.SetPort(1);
  for (auto _ : state) {
    if (zq::RequestStatus(link, 3) != 0) {
      state.SkipWithError("no reply");
      break;
    }
  }
  stop = true;
  calculator.join();
}
BENCHMARK(BM_StatusPollExchange)->UseRealTime();

}  // namespace
