// The link's pace: reading all 100 program pages and writing them back through a
// pseudo-terminal to zqsim, which takes as long as the bytes need on the line,
// at 57600 bit/s with the timer periods at 1 ms; and the cost of opening and
// configuring the port, which every single exchange pays.
//
// Counters: line_ms is the time the bytes of one transfer need on the line (each
// byte 10 bits at the speed it travelled at: the identification and the speed
// switch go at 9600), ratio is the measured time over it (the goal: at most 1.2).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#ifndef _WIN32
#include "core/Cp1251.h"
#include "core/FileImage.h"
#include "core/Stores.h"
#include "framework/HeadlessDialogHost.h"
#include "framework/SerialDevice.h"
#include "framework/TimerLoop.h"
#include "link/CReadDlg.h"
#include "link/CSerialLink.h"
#include "link/CWriteDlg.h"
#include "link/ReadDlgResource.h"
#include "link/SharedState.h"
#include "link/WriteDlgResource.h"
#include "tests/support/ZqsimProcess.h"

namespace {

using namespace zq;

// zqsim beside the benchmark's own folder (build-bench/zqsim).
std::string ZqsimPath() {
  std::error_code ec;
  auto self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return (self.parent_path().parent_path() / "zqsim").string();
}

// Time the bytes of the exchanges need on the line, at the speed each went at.
struct LineTime {
  double seconds = 0;
};

// Port n is zqsim's pseudo-terminal, opened as zq opens a device.
PortOpener SimPath(const std::string& path) {
  return [path](int) { return framework::OpenSerialDevice(path); };
}

// Counts every exchange of `link` into `time`: the request and the reply at
// the speed the exchange went at (the line speed changes only after the
// exchange that switched it has ended).
void CountLineTime(CSerialLink& link, const LinkLineState& line, LineTime& time) {
  link.SetObserver([&line, &time](const ExchangeRecord& r) {
    if (r.result.kind() == ExchangeResult::Kind::kPortFailed) return;  // nothing went on the line
    time.seconds += 10.0 * static_cast<double>(r.request.size() + r.received.size()) /
                    BaudForLineSpeed(line.lineSpeed);
  });
}

// Settings of the benchmark: 57600 bit/s, the periods at their minimum.
void FastSettings(SharedState& shared) {
  ResetSharedState(shared);
  shared.exchange.port = 1;
  shared.exchange.network = 0;
  shared.exchange.speed = 57600;
  shared.exchange.pRead = 1;
  shared.exchange.pWrite = 1;
  ApplyLineTimeouts(shared);
}

ZqsimProcess& LineTimeSim() {
  static ZqsimProcess sim(ZqsimPath(), {"--line-time"});
  return sim;
}

// Runs one transfer whose window is open and started; the seconds it took.
double RunToEnd(framework::HeadlessWindow& window) {
  auto start = std::chrono::steady_clock::now();
  framework::RunTimers(window, framework::SteadyClock());
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Report(benchmark::State& state, double wall, const LineTime& line) {
  const double n = static_cast<double>(state.iterations());
  state.counters["line_ms"] = 1000.0 * line.seconds / n;
  state.counters["ratio"] = line.seconds > 0 ? wall / line.seconds : 0;
}

void BM_ReadAllProgramPages(benchmark::State& state) {
  ZqsimProcess& sim = LineTimeSim();
  LineTime line;
  double wall = 0;
  auto image = std::make_unique<FileImage>();
  auto notepad = std::make_unique<NotepadStore>();
  for (auto _ : state) {
    SharedState shared;
    FastSettings(shared);
    CReadDlg dialog(shared, *image, *notepad, SimPath(sim.Path()));
    CountLineTime(dialog.link, shared.line, line);
    framework::HeadlessDialogHost host;
    framework::HeadlessWindow& w = host.Open(dialog);
    w.Paste(kReadStartPageEdit, "0");
    w.Paste(kReadPageCountEdit, "100");
    w.Leave(kReadPageCountEdit);
    auto start = std::chrono::steady_clock::now();
    w.Click(kReadStartButton);  // the identification
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() + RunToEnd(w);
    if (image->Length() != 20001) state.SkipWithError("the read did not complete");
  }
  Report(state, wall, line);
}
BENCHMARK(BM_ReadAllProgramPages)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

void BM_WriteAllProgramPages(benchmark::State& state) {
  ZqsimProcess& sim = LineTimeSim();
  LineTime line;
  double wall = 0;
  auto stores = std::make_unique<Stores>();
  for (int i = 0; i < kCellCount; ++i) stores->cells.cells[static_cast<std::size_t>(i)] = i % 256;
  stores->cells.startPage = 0;
  stores->cells.pageCount = 100;
  for (auto _ : state) {
    SharedState shared;
    FastSettings(shared);
    shared.currentKind = kKindProgram;
    CWriteDlg dialog(shared, *stores, SimPath(sim.Path()));
    CountLineTime(dialog.link, shared.line, line);
    dialog.snapshot.cells = stores->cells;
    framework::HeadlessDialogHost host;
    framework::HeadlessWindow& w = host.Open(dialog);
    auto start = std::chrono::steady_clock::now();
    w.Click(kWriteStartButton);
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() + RunToEnd(w);
    // The outcome alone stays "no error" when the identification already failed.
    if (!dialog.log.ends_with("Передача завершена\r\n"_cp)) state.SkipWithError("the write did not complete");
  }
  Report(state, wall, line);
}
BENCHMARK(BM_WriteAllProgramPages)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

// What every exchange pays before its first byte and after its last: opening
// the device for exclusive use, the line settings, the time-outs, the queues,
// closing.
void BM_OpenAndConfigurePort(benchmark::State& state) {
  static ZqsimProcess sim(ZqsimPath(), {"--seed", "7"});
  const framework::SerialTimeouts timeouts{40, 0, 300, 10, 100};
  for (auto _ : state) {
    framework::SerialOpenResult r = framework::OpenSerialDevice(sim.Path());
    if (!r.device) {
      state.SkipWithError("the pseudo-terminal did not open");
      break;
    }
    r.device->SetLine(57600);
    r.device->SetTimeouts(timeouts);
    r.device->SetQueues(264, 264);
    r.device->Close();
  }
}
BENCHMARK(BM_OpenAndConfigurePort)->Unit(benchmark::kMicrosecond);

}  // namespace

#endif
