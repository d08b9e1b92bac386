// The progress of a transfer or a search on stderr when it is a terminal: a bar,
// the units done of the total, bytes per second and the time left, redrawn in place.
#pragma once

#include <chrono>
#include <ostream>
#include <string>
#include <string_view>

namespace zq::cli {

class ProgressBar {
 public:
  /// Draws only when `enabled` (stderr a terminal and no --quiet). `unit`
  /// names one of what is counted; with `unitBytes` 0 no byte rate is shown.
  ProgressBar(std::ostream& err, bool enabled, int unitBytes, std::string_view unit = "unit");
  ~ProgressBar() { Clear(); }
  ProgressBar(const ProgressBar&) = delete;
  ProgressBar& operator=(const ProgressBar&) = delete;

  /// Redraws the line when the count changed.
  void Update(int done, int total);
  /// Takes the line away, so that log lines print on a clean line.
  void Clear();

 private:
  std::ostream& err_;
  bool enabled_;
  int unitBytes_;
  std::string unit_;  // the noun of one unit: "1/1 unit", "3/256 numbers"
  bool shown_ = false;
  int lastDone_ = -1;
  int lastTotal_ = -1;
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

/// True when file descriptor 2 is a terminal.
bool StderrIsTerminal();

}  // namespace zq::cli
