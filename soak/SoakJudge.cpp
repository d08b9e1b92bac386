#include "soak/SoakJudge.h"

#include <algorithm>
#include <string_view>

namespace zq::soak {
namespace {

// A log line that names the unit it failed at: prefix, the number, suffix.
struct UnitLine {
  std::string_view prefix, suffix;
};

// The order does not matter where one prefix begins another: "Строка экрана 5 не считана" also
// fits the prefix "Строка ", but leaves "экрана 5", which UnitOf rejects as not a number.
constexpr UnitLine kUnitLines[] = {
    {"Страница ", " не установлена"},           {"Страница ", " не считана"},      {"Страница ", " не записана"},
    {"Номер блока ", " не установлен"},         {"Блок данных ", " не считан"},    {"Блок ", " не записан"},
    {"Номер строки ", " не установлен"},        {"Строка ", " не считана"},        {"Строка ", " не записана"},
    {"Номер группы ", " не установлен"},        {"Группа ", " не считана"},        {"Группа ", " не записана"},
    {"Номер строки экрана ", " не установлен"}, {"Строка экрана ", " не считана"},
};

// Failure lines without a unit: the identification, the keyboard, the save, the speed back.
constexpr std::string_view kOtherLines[] = {
    "Блокировка клавиатуры ZQ не выполнена",
    "Блокировка клавиатуры ZQ не снята",
    "Скорость 9600 бит/с не установлена",
    "Запись в энергонезависимую память не выполнена",
    "Запись не завершена",
};

constexpr std::string_view kNoLink = " - нет связи";

// zq's exit status when a closing step failed (the unlock or the switch back),
// whatever else went wrong: the calculator may be left locked or fast.
constexpr int kLeftStatus = 3;

// The views point into `text`. A line break at the very end adds no empty line, but two in a row
// do give one, which ReadLog skips.
std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    lines.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

// A refused unlock or switch back anywhere in the log, a verified write's read back included.
bool ClosingStepFailed(std::string_view log) {
  for (std::string_view line : Lines(log))
    if (line == kOtherLines[1] || line == kOtherLines[2]) return true;
  return false;
}

// The unit number of a unit failure line, or −1.
int UnitOf(std::string_view line, const UnitLine& u) {
  if (!line.starts_with(u.prefix) || !line.ends_with(u.suffix)) return -1;
  const std::string_view digits = line.substr(u.prefix.size(), line.size() - u.prefix.size() - u.suffix.size());
  // Digits alone keep std::stoi from throwing, and six of them at most keep its result within an
  // int.
  if (digits.empty() || digits.size() > 6 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return -1;
  return std::stoi(std::string(digits));
}

// `failure` is the first one found, while the refusals may come after it. `last` points into the
// log text, which must outlive this struct.
struct LogFacts {
  std::string failure;   // first failure line, numbers as N
  int failedUnit = -1;   // the unit number of the first unit failure line
  bool endLine = false;  // the kind's line that all units went
  bool unlockRefused = false, speedBackRefused = false;
  std::string_view last;
};

// One pass over the lines. For a write it stops at the first line after the closing one, so `last`
// stays the write's own ending and nothing in the read-back counts as a failure of the write.
LogFacts ReadLog(std::string_view log, bool write) {
  LogFacts f;
  const std::vector<std::string_view> lines = Lines(log);
  for (std::string_view line : lines) {
    if (line.empty()) continue;
    // A verified write's read-back follows the write's own last line.
    if (write && (f.last == "Передача завершена" || f.last == "Ошибка при передаче" || f.last.ends_with(kNoLink)))
      break;
    f.last = line;
    if (line == (write ? "Все страницы переданы" : "Все страницы считаны") ||
        line == (write ? "Все блоки переданы" : "Данные считаны") ||
        line == (write ? "Все строки переданы" : "Текст считан") ||
        line == (write ? "Все группы переданы" : "Все группы считаны"))
      f.endLine = true;
    // These indexes rest on the order of kOtherLines. Both tests stand before the skip below,
    // because a refused closing step can follow an earlier failure and must still be noted.
    if (line == kOtherLines[1]) f.unlockRefused = true;
    if (line == kOtherLines[2]) f.speedBackRefused = true;
    if (!f.failure.empty()) continue;
    // A lost link gives no unit number, and as later lines no longer set the failure, failedUnit
    // then stays -1.
    if (line.ends_with(kNoLink)) {
      f.failure = "нет связи";
      continue;
    }
    for (const UnitLine& u : kUnitLines) {
      if (int n = UnitOf(line, u); n >= 0) {
        // N in place of the number makes the same failure read alike at different units: pages 12
        // and 40 both give "Страница N не считана".
        f.failure = std::string(u.prefix) + "N" + std::string(u.suffix);
        f.failedUnit = n;
        break;
      }
    }
    for (std::string_view other : kOtherLines)
      if (f.failure.empty() && line == other) f.failure = std::string(other);
  }
  return f;
}

// With a header of 4 bytes and units of 16, unit 2 would start at 4 + 2 * 16 = 36. A unit beyond
// the end comes back empty and one cut off by the end comes back short, so either differs from a
// full one.
std::string_view UnitAt(std::string_view image, const AreaShape& s, int index) {
  const std::size_t at = static_cast<std::size_t>(s.header) +
                         static_cast<std::size_t>(s.unitBytes) * static_cast<std::size_t>(index);
  if (at >= image.size()) return {};
  return image.substr(at, static_cast<std::size_t>(s.unitBytes));
}

// The file a read of the transfer's first `units` gives, from the calculator's
// area: a notepad's header names the groups it holds (one at least).
std::string ExpectedRead(const Transfer& t, const AreaShape& s, std::string_view area, int units) {
  std::string file;
  if (t.kind == 'P') file.push_back(static_cast<char>(t.first));
  if (t.kind == 'N') {
    const int last = t.first + std::max(units, 1) - 1;
    file += {static_cast<char>(t.first & 0xFF), static_cast<char>(t.first >> 8), static_cast<char>(last & 0xFF),
             static_cast<char>(last >> 8)};
  }
  if (t.kind == 'I' || t.kind == 'E') file += std::string("\0\0\x80\x40", 4);
  for (int i = 0; i < t.count; ++i) file += UnitAt(area, s, t.first + i);
  return file;
}

// A complete read writes its file; one that is not leaves it and keeps what
// it got beside it.
void CheckRead(const Transfer& t, const Observed& o, int units, bool completed, Verdict& v) {
  const AreaShape& s = ShapeOf(t.kind);
  const std::string whole = ExpectedRead(t, s, o.before, units);
  const std::size_t header = static_cast<std::size_t>(s.header);
  if (completed && o.part) v.problems.push_back("a complete read kept a part file");
  if (!completed && o.output) v.problems.push_back("a read that did not complete wrote the file");
  const std::optional<std::string>& kept = completed ? o.output : o.part;
  if (units == 0) {
    if (kept) v.problems.push_back("no unit was read, yet a file was written");
    return;
  }
  if (!kept) {
    v.unitsLost += units;
    v.problems.push_back(std::to_string(units) + " units read, the file not written");
    return;
  }
  const std::string& file = *kept;
  if (file.compare(0, header, whole, 0, header) != 0) v.problems.push_back("the file's header is wrong");
  int lost = 0;
  for (int i = 0; i < units; ++i)
    if (UnitAt(file, s, i) != UnitAt(whole, s, i)) ++lost;
  if (lost > 0) v.problems.push_back(std::to_string(lost) + " units of the file differ from the calculator's");
  v.unitsLost += lost;
  if (file.size() != header + static_cast<std::size_t>(s.unitBytes) * static_cast<std::size_t>(units))
    v.problems.push_back("the file holds " + std::to_string(file.size()) + " bytes for " + std::to_string(units) +
                         " units");
}

// `units` went for certain; with `maybe` the next one may have arrived too.
// A verified write that found a difference has told the user: its wrong units
// are caught, not lost.
void CheckWrite(const Transfer& t, const Observed& o, int units, bool maybe, bool caught, Verdict& v) {
  const AreaShape& s = ShapeOf(t.kind);
  const int first = t.FirstTarget();
  int lost = 0, corrupted = 0;
  // The whole area is walked, not just the units sent, so that a stray write shows. With first 10,
  // count 5, units 3 and `maybe` set, units 10 to 12 must hold what was sent, 13 may hold that or
  // its old content, and 14 and those outside the range must be unchanged.
  for (int u = 0; u < s.units; ++u) {
    const std::string_view now = UnitAt(o.after, s, u), old = UnitAt(o.before, s, u);
    const int index = u - first;
    const bool inRange = index >= 0 && index < t.count;
    const std::string_view sent = inRange ? UnitAt(o.sent, s, index) : std::string_view();
    if (inRange && index < units) {
      if (now != sent) ++lost;
    } else if (inRange && index == units && maybe) {
      if (now != sent && now != old) ++corrupted;
    } else if (now != old) {
      ++corrupted;
    }
  }
  // Only the lost units move over to the caught ones; changes to units that were not written still
  // count as corrupted below.
  if (caught) {
    v.unitsCaught += lost;
    if (lost == 0 && o.err.find(", read back ") != std::string::npos)
      v.problems.push_back("the verification named a difference the calculator does not hold");
    lost = 0;
  }
  if (lost > 0) v.problems.push_back(std::to_string(lost) + " units said written are not in the calculator");
  if (corrupted > 0) v.problems.push_back(std::to_string(corrupted) + " units changed that were not written");
  v.unitsLost += lost;
  v.unitsCorrupted += corrupted;
}

}  // namespace

Verdict Judge(const Transfer& t, const Observed& o) {
  Verdict v;
  const LogFacts f = ReadLog(o.log, t.write);
  const std::string_view success = t.write ? "Передача завершена" : "Считывание завершено";
  const std::string_view failed = t.write ? "Ошибка при передаче" : "Ошибка при считывании";

  const bool verifyFailed = t.verify && o.err.find("zq: verification failed: ") != std::string::npos;
  const bool left = ClosingStepFailed(o.log);
  const int failedStatus = left ? kLeftStatus : 1;
  if (left && o.err.find("zq: the calculator may still ") == std::string::npos)
    v.problems.push_back("a closing step failed, and stderr does not say what the calculator may be left in");
  if (o.status == 0) {
    v.completed = true;
    if (f.last != success || !f.failure.empty())
      v.problems.push_back("exit status 0 without the success line, or with a failure line");
    if (t.verify && o.err.find("zq: verified: ") == std::string::npos)
      v.problems.push_back("a verified write said nothing of its verification");
  } else if (o.status == failedStatus && f.last == success && t.verify) {
    v.failure = "verification: " + std::string(o.err.find("could not be read back") != std::string::npos
                                                   ? "not read back"
                                                   : "a difference found");
    if (!verifyFailed) v.problems.push_back("the write went, the verification failed without saying so");
  } else if (o.status == failedStatus) {
    v.failure = f.failure;
    if (f.failure.empty()) v.problems.push_back("failed without a failure line");
    if (f.last != failed && !f.last.ends_with(kNoLink)) v.problems.push_back("the log does not end with the failure");
  } else {
    v.problems.push_back(o.status < 0 ? "zq hung or crashed" : "zq exit status " + std::to_string(o.status));
  }

  // The units the log says went: all, those before the failing one, or none.
  int units = 0;
  bool maybe = false;
  if (v.completed || (f.failedUnit < 0 && f.endLine)) {
    units = t.count;
  } else if (f.failedUnit >= 0) {
    units = std::clamp(f.failedUnit - t.FirstTarget(), 0, t.count);
    maybe = t.write;
  }
  if (t.write) {
    CheckWrite(t, o, units, maybe, verifyFailed, v);
  } else {
    CheckRead(t, o, units, v.completed, v);
    if (o.after != o.before) {
      ++v.unitsCorrupted;
      v.problems.push_back("a read changed the calculator's memory");
    }
  }

  // A calculator that fell silent cannot hear the closing steps; one that
  // refused them was left as it chose, and the log says so.
  if (o.state != "speed 9600 keyboard unlocked" && !(t.mayFallSilent && o.fellSilent)) {
    const bool told = (o.state.find("locked") != std::string::npos && o.state.find("unlocked") == std::string::npos &&
                       f.unlockRefused) ||
                      (!o.state.starts_with("speed 9600 ") && f.speedBackRefused);
    if (told) v.leftAsTold = true;
    else v.problems.push_back("the calculator was left " + o.state);
  }
  return v;
}

}  // namespace zq::soak
