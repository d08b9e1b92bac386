/*
 * Sends the current file to a calculator one unit at a time: a page, block, text line or notepad
 * group, depending on the file's kind. Opening the dialog fixes the kind, decides whether it may
 * be written and enables the start button accordingly. Starting identifies the calculator first
 * and only then begins the transfer, in which each data step selects one unit, writes it and
 * advances the shared `step`. The step that finds no unit left closes the transfer, and `outcome`
 * decides there between a stopped, a successful and a failed ending.
 */
#include "link/CWriteDlg.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "core/Cp1251.h"
#include "link/Requests.h"
#include "link/TransferSteps.h"
#include "link/WriteDlgResource.h"

namespace zq {

namespace {

constexpr int kLastPage = kPageCount - 1;
constexpr int kLastGroup = NotepadStore::kGroups - 1;
constexpr int kMaxProgress = 65535;
/// Progress beyond the units: the save, its second poll, the unlock, the end.
constexpr int kProgressExtra = 4;

/// One kind the write can send, with its log lines.
struct WriteKind {
  FileKind kind;
  int area;  // sub-field b
  std::string_view endLine;
  // Each failure text is a beginning and an end, so that the unit's number can stand between them
  // in the log.
  std::string_view selectFailure;
  std::string_view selectFailureEnd;
  std::string_view writeFailure;
  std::string_view writeFailureEnd;
};

// clang-format off
constexpr std::array<WriteKind, 6> kWriteKinds{{
    {kKindProgram, kAreaProgram, "Все страницы переданы\r\n"_cp, "Страница "_cp, " не установлена\r\n"_cp,
     "Страница "_cp, " не записана\r\n"_cp},
    {kKindSource, kAreaProgram, "Все страницы переданы\r\n"_cp, "Страница "_cp, " не установлена\r\n"_cp,
     "Страница "_cp, " не записана\r\n"_cp},
    {kKindDecimal, kAreaDecimal, "Все блоки переданы\r\n"_cp, "Номер блока "_cp, " не установлен\r\n"_cp,
     "Блок "_cp, " не записан\r\n"_cp},
    {kKindBinary, kAreaBinary, "Все блоки переданы\r\n"_cp, "Номер блока "_cp, " не установлен\r\n"_cp,
     "Блок "_cp, " не записан\r\n"_cp},
    {kKindText, kAreaText, "Все строки переданы\r\n"_cp, "Номер строки "_cp, " не установлен\r\n"_cp,
     "Строка "_cp, " не записана\r\n"_cp},
    {kKindNotepad, kAreaNotepad, "Все группы переданы\r\n"_cp, "Номер группы "_cp, " не установлен\r\n"_cp,
     "Группа "_cp, " не записана\r\n"_cp},
}};
// clang-format on

const WriteKind* FindWriteKind(FileKind kind) {
  // Kinds that are never sent, such as kKindScreen and kKindUnknown, have no row and give null,
  // which the caller must check.
  for (const WriteKind& k : kWriteKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

bool IsProgram(FileKind kind) { return kind == kKindProgram || kind == kKindSource; }

}  // namespace

CWriteDlg::CWriteDlg(SharedState& shared, const Stores& stores, PortOpener opener)
    : TransferDialog(WriteDlgResource(), shared, std::move(opener),
                     {kWriteLog, kWriteProgress, kWriteStartButton, kWriteStopButton, kWriteTimerId}),
      stores_(stores) {}

// Only a program's start page can be edited; a source is written from the start page its snapshot
// holds.
void CWriteDlg::EnableChoices(bool enable) { EnableItem(kWriteStartPageEdit, enable && kind_ == kKindProgram); }

// Resets the dialog for the current file and works out whether it may be started. `writable` says
// that the kind can be sent at all, while the local `refused` blocks a file that is not ready:
// unformatted text keeps `writable` at 1, yet the start button stays disabled.
bool CWriteDlg::OnInitDialog() {
  kind_ = shared_.currentKind;
  log = "Файл "_cp;
  log += snapshot.pathName;
  log += "\r\n";
  startPageText.clear();
  SetItemText(kWriteStartPageEdit, "");
  LimitText(kWriteStartPageEdit, kWriteStartPageLimit);
  EnableItem(kWriteStartPageEdit, false);
  identified = 0;
  writable = 0;
  busy = 0;
  transferring_ = false;

  bool refused = false;  // a line about a missing compilation or formatting
  switch (kind_) {
    case kKindUnknown: log += "Тип файла не определен\r\n"_cp; break;
    case kKindSource:
    case kKindProgram:
      log += "Программа ZQ\r\n"_cp;
      if (kind_ == kKindSource && !snapshot.compiled) {
        log += "Исходный текст не компилирован\r\n"_cp;
        refused = true;
      } else {
        writable = 1;
      }
      startPage = snapshot.cells.startPage;
      startPageText = std::to_string(startPage);
      SetItemText(kWriteStartPageEdit, startPageText);
      EnableItem(kWriteStartPageEdit, kind_ == kKindProgram);
      break;
    case kKindDecimal:
      log += "Десятичные данные\r\n"_cp;
      writable = 1;
      break;
    case kKindBinary:
      log += "Двоичные данные\r\n"_cp;
      writable = 1;
      break;
    case kKindText:
      log += "Текст\r\n"_cp;
      writable = 1;
      if (!snapshot.textFormatted) {
        log += "Текст не форматирован\r\n"_cp;
        refused = true;
      }
      break;
    case kKindNotepad:
      log += "Данные блокнота\r\n"_cp;
      writable = 1;
      break;
    case kKindScreen: log += "Экран - не записывается\r\n"_cp; break;
    default: break;
  }

  const ExchangeSettings& settings = shared_.exchange;
  if (!IsValidPort(settings.port)) log += "Не выбран номер последовательного порта\r\n"_cp;
  if (!IsValidNetworkNumber(settings.network)) log += "Не установлен сетевой номер ZQ\r\n"_cp;
  EnableItem(kWriteStartButton,
             writable && !refused && IsValidPort(settings.port) && IsValidNetworkNumber(settings.network));
  EnableItem(kWriteStopButton, false);
  // A placeholder range; the first data step replaces it with one counted from the file's units.
  SetProgressRange(kWriteProgress, 0, 100);
  SetProgressPosition(kWriteProgress, 0);
  ShowLog();
  return true;
}

void CWriteDlg::OnChanged(int id) {
  if (id == kWriteStartPageEdit) TakeStartPage();
}

void CWriteDlg::OnFocusLost(int id) {
  if (id == kWriteStartPageEdit) TakeStartPage();
}

// Accepts a start page only if the whole program still fits: 10 pages may start no later than page
// kPageCount - 10. Any other entry clears the field, but `startPage` keeps the last accepted
// value, which is the one a transfer uses.
void CWriteDlg::TakeStartPage() {
  startPageText = ItemText(kWriteStartPageEdit);
  int value = framework::LeadingDecimal(startPageText);
  if (value >= 0 && value <= kLastPage && value + snapshot.cells.pageCount <= kPageCount) {
    startPage = value;
    return;
  }
  startPageText.clear();
  SetItemText(kWriteStartPageEdit, "");
}

void CWriteDlg::OnStart() {
  const ExchangeSettings& settings = shared_.exchange;
  if (IsValidPort(settings.port) && IsValidNetworkNumber(settings.network)) {
    // 1 means that identification was begun, 2 that it succeeded; only 2 lets the transfer start.
    identified = 1;
    if (!IdentifyCalculator()) return;
    identified = 2;
  }
  ShowLog();
  if (identified != 2 || !writable) {
    link.ReleasePort();  // no transfer follows to let it go
    return;
  }
  BeginTransfer(WritePeriod(settings));
}

// Number of units to send, 0 when the range is unusable, in which case the first data step goes
// straight to closing.
int CWriteDlg::Units() const {
  switch (kind_) {
    case kKindProgram:
    case kKindSource: {
      // Counted from the file's own start page, not the edited one, because this is where the
      // cells lie in the snapshot. Pages past the end of the memory are cut off: 5 pages starting
      // at kPageCount - 2 give 2 units.
      const int programStart = snapshot.cells.startPage;
      if (programStart < 0 || programStart > kLastPage) return 0;
      return std::clamp(std::min(snapshot.cells.pageCount, kPageCount - programStart), 0, kPageCount);
    }
    case kKindNotepad: {
      const int first = stores_.notepad.firstGroup;
      const int last = std::min(stores_.notepad.lastGroup, kLastGroup);
      // Both ends are included, so groups 3 to 5 give 3 units.
      return first < 0 || first > kLastGroup || last < first ? 0 : last - first + 1;
    }
    default: {
      const AreaInfo* area = AreaForKind(kind_);
      return area ? area->units : 0;
    }
  }
}

// Returns the bytes of one unit and sets their count; `unit` must be below Units(). Program pages
// are assembled in `page_`, so that pointer's content lasts only until the next call, while the
// other kinds point straight into their store.
const std::uint8_t* CWriteDlg::UnitBytes(int unit, int& size) {
  switch (kind_) {
    case kKindProgram:
    case kKindSource: {
      // Reads from the file's start page even if the user chose another one; only the page number
      // sent to the calculator moves.
      const int first = (snapshot.cells.startPage + unit) * kCellsPerPage;
      for (int i = 0; i < kCellsPerPage; ++i)
        page_[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(snapshot.cells.cells[first + i] & 0xFF);
      size = kCellsPerPage;
      return page_.data();
    }
    case kKindDecimal: size = kDecimalArea.unitBytes; return stores_.decimal.bytes.data() + size * unit;
    case kKindBinary: size = kBinaryArea.unitBytes; return stores_.binary.bytes.data() + size * unit;
    case kKindText: size = kTextArea.unitBytes; return stores_.text.bytes.data() + size * unit;
    case kKindNotepad:
      size = NotepadStore::kGroupBytes;
      return stores_.notepad.bytes.data() + static_cast<std::size_t>(size) * (stores_.notepad.firstGroup + unit);
    default: size = 0; return nullptr;
  }
}

// Sends one unit per call. The end is noticed on the call after the last unit, so 3 units take 4
// calls: `step` 0, 1 and 2 send, and 3 closes.
void CWriteDlg::DataStep() {
  const WriteKind* kp = FindWriteKind(kind_);
  if (!kp) {  // only writable kinds start a transfer
    outcome = kOutcomeFailed;
    CloseTransfer();
    return;
  }
  const WriteKind& k = *kp;
  const int unit = step;
  const bool notepad = kind_ == kKindNotepad;
  const int firstGroup = stores_.notepad.firstGroup;
  if (unit == 0) {
    if (IsProgram(kind_)) {
      progressMax = snapshot.cells.pageCount + kProgressExtra;
      AppendPagesLine(log, startPage, snapshot.cells.pageCount);
      if (startPage != snapshot.cells.startPage) {
        log += "Начальная страница изменена, в файле "_cp;
        AppendNumber(log, snapshot.cells.startPage);
        log += "\r\n";
      }
    } else if (notepad) {
      // The group count plus kProgressExtra, written as one sum: groups 3 to 5 give 5 - 3 + 5 = 7,
      // which is 3 + 4.
      progressMax = std::min(stores_.notepad.lastGroup - firstGroup + 5, kMaxProgress);
      AppendGroupsLine(log, firstGroup, stores_.notepad.lastGroup);
    } else {
      progressMax = Units() + kProgressExtra;
    }
    SetProgressRange(kWriteProgress, 0, progressMax);
    SetProgressPosition(kWriteProgress, 0);
  }
  SetProgressPosition(kWriteProgress, unit);

  if (unit >= Units()) {
    log += k.endLine;
    CloseTransfer();
    return;
  }
  // The number on the calculator's side. With a chosen start page of 10 and a file that starts at
  // 4, unit 2 goes to page 12 with the cells of page 6.
  const int number = IsProgram(kind_) ? startPage + unit : notepad ? firstGroup + unit : unit;
  const int address = shared_.exchange.network;
  // Must come before the write, because the write request is given only the area and the bytes,
  // not the unit's number.
  if (RequestSelect(link, address, k.area, number) != 0) {
    FailUnit(k.selectFailure, number, k.selectFailureEnd);
    return;
  }
  int size = 0;
  const std::uint8_t* bytes = UnitBytes(unit, size);
  int result = RequestWriteUnit(link, address, k.area, bytes, static_cast<std::size_t>(size));
  // The poll's own result is not used; success is judged by the write's result, taken before it.
  if (notepad) link.WaitReady(address);
  if (result != 0) {
    FailUnit(k.writeFailure, number, k.writeFailureEnd);
    return;
  }
  // Reached only when both select and write succeeded, so a failed unit never advances the count.
  step = unit + 1;
}

// Ends the transfer in the way `outcome` asks. A stopped one skips the save and the final progress
// steps; both branches unlock the keyboard before switching the speed back, and both finish in
// EndTransfer.
void CWriteDlg::CloseTransfer() {
  const int address = shared_.exchange.network;
  if (outcome == kOutcomeStopped) {
    log += "Передача остановлена\r\n"_cp;
    UnlockKeyboard();
    SwitchSpeedBack();
  } else {
    // Notepad groups get no save request, so their progress goes directly to the unlock step.
    if (kind_ != kKindNotepad) {
      const AreaInfo* area = AreaForKind(kind_);
      // A kind without an area counts as a failed save, and nothing is requested for it.
      int result = area ? RequestSave(link, address, area->area) : kPortFailed;
      link.WaitReady(address);
      if (result == 0) {
        log += "Запись в энергонезависимую память\r\n"_cp;
      } else {
        log += "Запись в энергонезависимую память не выполнена\r\n"_cp;
        outcome = kOutcomeFailed;
      }
      // The last four positions belong to the closing steps: with 10 units `progressMax` is 14,
      // and the bar shows 11 after the save, 12 after the second poll, 13 after the unlock and 14
      // at the end.
      ShowProgress(progressMax - 3);
      // This second poll decides whether the save was completed. A calculator still busy after
      // kStatusPolls requests returns a nonzero code and so counts as a failure.
      if (link.WaitReady(address) == 0) {
        log += "Запись завершена\r\n"_cp;
      } else {
        log += "Запись не завершена\r\n"_cp;
        outcome = kOutcomeFailed;
      }
      ShowProgress(progressMax - 2);
    }
    UnlockKeyboard();
    ShowProgress(progressMax - 1);
    SwitchSpeedBack();
    ShowLog();
    log += outcome == kOutcomeOk ? "Передача завершена\r\n"_cp : "Ошибка при передаче\r\n"_cp;
    ShowProgress(progressMax);
  }
  EndTransfer();
}

}  // namespace zq
