// Judging one transfer of the soak run by what zq printed and left, and by what
// zqsim held afterwards: completed with its data exact, or failed with the log
// line that says so, keeping what it read beside the file; the calculator
// unlocked at 9600.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "soak/SoakPlan.h"

namespace zq::soak {

struct Observed {
  int status = -1;                    // zq's exit status; -1: killed or crashed
  std::string log;                    // zq's stdout (UTF-8, LF)
  std::string err;                    // zq's stderr
  std::optional<std::string> output;  // the file a read wrote
  std::optional<std::string> part;    // the file beside it of what a cut read got
  std::string sent;                   // the file a write sent
  std::string before;                 // the area as the calculator started (whole-area file image)
  std::string after;                  // the area as zqsim dumped it
  std::string state;                  // zqsim's state line of the calculator, without its line end
  bool fellSilent = false;            // zqsim's log shows requests left unanswered
};

struct Verdict {
  bool completed = false;
  std::string failure;                // the first failure line, its numbers as N; empty when completed
  int unitsLost = 0;                  // units said transferred that do not hold the data
  int unitsCorrupted = 0;             // units outside the transfer that changed
  int unitsCaught = 0;                // units a verified write found wrong in the calculator
  bool leftAsTold = false;            // left locked or fast, the log saying the calculator refused
  std::vector<std::string> problems;  // what the transfer did wrong, one line each
};

Verdict Judge(const Transfer& t, const Observed& o);

}  // namespace zq::soak
