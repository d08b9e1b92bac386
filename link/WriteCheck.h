// The check of a written area: the units as they went over the line (select,
// then write) and as they came back (select, then read), compared byte by
// byte. zq --verify and the window's checked writes both use it; each says the
// outcome in its own words.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "core/Stores.h"
#include "link/CSerialLink.h"

namespace zq {

/// The units one transfer sent or got, keyed by (area code, unit number).
class UnitRecorder {
 public:
  /// Takes one exchange: a select names the unit, a good write keeps its bytes,
  /// and so does a read whose reply is the whole unit (IsUnitReply).
  void Observe(const ExchangeRecord& record);

  std::map<std::pair<int, int>, std::string> written;
  std::map<std::pair<int, int>, std::string> read;

 private:
  int selectedArea_ = -1;
  int selectedUnit_ = -1;
};

/// The area a read covers: the kind letter of the read dialog (P D B T N I E)
/// and, for a program or notepad, its range.
struct ReadRange {
  char kind = 'P';
  int start = 0;
  int pages = kPageCount;
  int first = 0;
  int last = NotepadStore::kGroups - 1;
};

/// The read that covers what a write sent: the same pages or groups, the
/// whole area otherwise.
ReadRange ReadBackRange(const UnitRecorder& sent);

/// Where the units read back first part from those written.
struct UnitDifference {
  enum class Kind {
    kNone,         // every unit came back as it was sent
    kNotReadBack,  // the unit is missing from the read
    kShorter,      // the unit read back ends before `byte`
    kByte,         // byte `byte` differs
  };
  Kind kind = Kind::kNone;
  int area = -1;
  int unit = -1;
  int byte = -1;
  std::uint8_t written = 0;
  std::uint8_t read = 0;

  explicit operator bool() const { return kind != Kind::kNone; }
};

/// The first unit (in unit order) whose bytes read back differ from those written.
UnitDifference FirstDifference(const UnitRecorder& sent, const UnitRecorder& back);

/// The name of an area code in English lines ("decimal registers").
std::string AreaName(int area);

}  // namespace zq
