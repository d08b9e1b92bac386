// The check of a written area: the units as they went over the line (select,
// then write) and as they came back (select, then read), compared byte by byte.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "link/CSerialLink.h"

namespace zq::cli {

/// The units one transfer sent or got, keyed by (area code, unit number).
class UnitRecorder {
 public:
  /// Takes one exchange: a select names the unit, a good write or read keeps its bytes.
  void Observe(const ExchangeRecord& record);

  std::map<std::pair<int, int>, std::string> written;
  std::map<std::pair<int, int>, std::string> read;

 private:
  int selectedArea_ = -1;
  int selectedUnit_ = -1;
};

/// The first unit (in unit order) whose bytes read back differ from those
/// written, as "notepad unit 7, byte 3: written 0x41, read back 0x42"; empty
/// when every unit came back as it was sent.
std::string FirstDifference(const UnitRecorder& sent, const UnitRecorder& back);

/// The name of an area code in these lines ("decimal registers").
std::string AreaName(int area);

}  // namespace zq::cli
