// What the read and write dialog tests share: a line with one simulated
// calculator on port 1, the shared state pointing at it, and the requests the
// calculator received, named briefly.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/Cp1251.h"
#include "framework/HeadlessDialogHost.h"
#include "link/SharedState.h"
#include "sim/SimLine.h"
#include "sim/SimSerialDevice.h"

namespace zq::testing {

inline constexpr int kNet = 5;

/// "Считывание"_s: the cp1251 bytes of a UTF-8 literal as a std::string, so
/// that expected log lines can be joined with +.
template <detail::Utf8Literal S>
std::string operator""_s() {
  return std::string(zq::operator""_cp<S>());
}

/// A request as a short word: "id" (identification text), "poll", "speed13",
/// "lock", "unlock", "sel128:5" (select with its unit), "read128", "main",
/// "write128", "save128".
inline std::string RequestName(const sim::SimRequest& r) {
  auto unit = [&r] {
    int n = r.payload.empty() ? -1 : static_cast<unsigned char>(r.payload[0]);
    if (r.payload.size() > 1) n += 256 * static_cast<unsigned char>(r.payload[1]);
    return std::to_string(n);
  };
  const std::string area = std::to_string(r.b);
  if (r.command == 16 && r.b <= 2 && r.c <= 1) return "id";
  if (r.command == 16 && r.b == 160 && r.c == 0) return "poll";
  if (r.command == 48 && r.b == 160 && r.c == 1) return "speed" + unit();
  if (r.command == 48 && r.b == 160 && r.c == 128) return "lock";
  if (r.command == 48 && r.b == 160 && r.c == 129) return "unlock";
  if (r.command == 48 && r.c == 1) return "sel" + area + ":" + unit();
  if (r.command == 16 && r.b == 132 && r.c == 33) return "main";
  if (r.command == 16 && r.c == 17) return "read" + area;
  if (r.command == 48 && r.c == 17) return "write" + area;
  if (r.command == 48 && r.c == 129) return "save" + area;
  return "?";
}

/// The six requests of a successful identification.
inline const std::string kIdentify = "id id id id id id";

struct LinkHarness {
  sim::SimLine line;
  sim::SimCalculator& calculator = line.Add(kNet);
  SharedState shared;
  framework::HeadlessDialogHost host;

  LinkHarness() {
    shared.exchange.port = 1;
    shared.exchange.network = kNet;
  }
  PortOpener Opener() { return sim::SimPortOpener(line, {1}); }

  /// The requests received so far, space-separated; cleared after reading.
  std::string Requests() {
    std::string out;
    for (const auto& r : line.Requests()) {
      if (!out.empty()) out += ' ';
      out += RequestName(r);
    }
    line.ClearRequests();
    return out;
  }

  /// Ticks `timerId` until it stops (at most `limit` ticks); the ticks delivered.
  static int RunTimer(framework::HeadlessWindow& w, int timerId, int limit = 20000) {
    int ticks = 0;
    while (ticks < limit && w.IsTimerSet(timerId) && w.Tick(timerId)) ++ticks;
    return ticks;
  }
};

/// "n×word" spelled out, for long request sequences.
inline std::string Repeat(const std::string& words, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += (out.empty() ? "" : " ") + words;
  return out;
}

}  // namespace zq::testing
