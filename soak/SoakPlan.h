// One transfer of the soak run: what zq reads or writes, from which calculator,
// at which speed, and the faults zqsim is started with.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace zq::soak {

/// The layout of a kind's file and its calculator area, unit by unit.
struct AreaShape {
  char kind;            // P D B T N I E (E: the main screen, filed as a screen)
  int units;            // in the calculator
  int unitBytes;        // in the file (a program page holds 100 cells of 2 bytes)
  int header;           // file bytes before the first unit
  int area;             // the area code of the requests (b)
  int calculatorBytes;  // bytes of a unit in the calculator
};

/// The shape of `kind`.
const AreaShape& ShapeOf(char kind);

struct Transfer {
  bool write = false;
  char kind = 'P';
  int first = 0;        // first unit: program page (of the file, for a write) or notepad group; else 0
  int count = 0;        // units
  int target = -1;      // a program write's --start (−1: the file's own start page)
  bool verify = false;  // a write read back and compared (zq write --verify)
  int network = 0;
  int speed = 9600;                  // the profile's Speed
  std::uint32_t seed = 1;            // the calculator's memory
  std::uint32_t dataSeed = 2;        // what a write sends: the memory of another calculator
  std::vector<std::string> simArgs;  // fault options of zqsim
  std::vector<std::string> faults;   // their names, for the counts
  bool mayFallSilent = false;        // the closing steps may not reach the calculator

  /// The first calculator unit the transfer touches.
  int FirstTarget() const { return write && kind == 'P' && target >= 0 ? target : first; }
};

/// A transfer of random kind, range, speed and faults.
Transfer PlanTransfer(std::mt19937& random);

/// One line that says what the transfer was (to run it again by hand).
std::string Describe(const Transfer& t);

}  // namespace zq::soak
