#include "link/CReadDlg.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "core/Cp1251.h"
#include "core/ProgramCells.h"
#include "link/ReadDlgResource.h"
#include "link/Requests.h"
#include "link/TransferSteps.h"

namespace zq {

namespace {

constexpr int kLastPage = kPageCount - 1;
constexpr int kLastGroup = NotepadStore::kGroups - 1;
constexpr int kMaxProgress = 65535;
// Four header bytes for the first and last group, then room for every group.
constexpr std::size_t kNotepadImageBytes = 4 + static_cast<std::size_t>(NotepadStore::kGroups) *
                                                   NotepadStore::kGroupBytes;

/// One item of the kind list: what it reads and the log lines it writes.
struct ReadKind {
  FileKind kind;
  std::string_view item;   // list text
  std::string_view title;  // first log line of "Считать"
  int area;                // sub-field b
  int readSub;             // sub-field c of the read request
  int unitBytes;           // bytes a unit holds on the calculator
  // Leaves room for the header PrepareImage writes: 1 byte for a program, 4 for the notepad and
  // the screens, none for the other kinds.
  int imageBase;           // image offset of unit 0
  // Differs from unitBytes only for the program, where each command byte is stored with a mark
  // byte: 100 become 200.
  int imageStride;         // image bytes per unit
  int progressExtra;       // progress maximum = units + this
  // Differs from kind only for the main screen, whose image is an ordinary screen image.
  FileKind imageKind;      // the file kind of the image read
  std::string_view endLine;
  std::string_view selectFailure;  // ... n ...
  std::string_view selectFailureEnd;
  std::string_view readFailure;
  std::string_view readFailureEnd;
};

// clang-format off
constexpr std::array<ReadKind, 7> kReadKinds{{
    {kKindProgram, "Программа ZQ (*.zqp)"_cp, "Программа ZQ\r\n"_cp, kAreaProgram, kSubUnit, 100, 1, 200, 2,
     kKindProgram, "Все страницы считаны\r\n"_cp, "Страница "_cp, " не установлена\r\n"_cp, "Страница "_cp,
     " не считана\r\n"_cp},
    {kKindDecimal, "Десятичные данные (*.zqd)"_cp, "Десятичные данные\r\n"_cp, kAreaDecimal, kSubUnit, 64, 0, 64,
     2, kKindDecimal, "Данные считаны\r\n"_cp, "Номер блока "_cp, " не установлен\r\n"_cp, "Блок данных "_cp,
     " не считан\r\n"_cp},
    {kKindBinary, "Двоичные данные (*.zqb)"_cp, "Двоичные данные\r\n"_cp, kAreaBinary, kSubUnit, 64, 0, 64, 2,
     kKindBinary, "Данные считаны\r\n"_cp, "Номер блока "_cp, " не установлен\r\n"_cp, "Блок данных "_cp,
     " не считан\r\n"_cp},
    {kKindText, "Текст ZQ (*.zqt)"_cp, "Текст ZQ\r\n"_cp, kAreaText, kSubUnit, 24, 0, 24, 2, kKindText,
     "Текст считан\r\n"_cp, "Номер строки "_cp, " не установлен\r\n"_cp, "Строка "_cp, " не считана\r\n"_cp},
    {kKindNotepad, "Блокнот ZQ (*.zqn)"_cp, "Блокнот ZQ\r\n"_cp, kAreaNotepad, kSubUnit, 32, 4, 32, 4,
     kKindNotepad, "Все группы считаны\r\n"_cp, "Номер группы "_cp, " не установлен\r\n"_cp, "Группа "_cp,
     " не считана\r\n"_cp},
    {kKindScreen, "Графический экран (*.zqi)"_cp, "Графический экран\r\n"_cp, kAreaScreen, kSubUnit, 128, 4,
     128, 2, kKindScreen, "Данные считаны\r\n"_cp, "Номер строки экрана "_cp, " не установлен\r\n"_cp,
     "Строка экрана "_cp, " не считана\r\n"_cp},
    {kKindMainScreen, "Основной экран (*.zqi)"_cp, "Основной экран\r\n"_cp, kAreaScreen, kSubMainScreen, 128, 4,
     128, 2, kKindScreen, "Данные считаны\r\n"_cp, "Номер строки экрана "_cp, " не установлен\r\n"_cp,
     "Строка экрана "_cp, " не считана\r\n"_cp},
}};
// clang-format on

const ReadKind* FindReadKind(FileKind kind) {
  // The null result for an unknown kind is what OnStart, DataStep and ImageBytes test for.
  for (const ReadKind& k : kReadKinds)
    if (k.kind == kind) return &k;
  return nullptr;
}

}  // namespace

CReadDlg::CReadDlg(SharedState& shared, FileImage& image, NotepadStore& notepad, PortOpener opener)
    : TransferDialog(ReadDlgResource(), shared, std::move(opener),
                     {kReadLog, kReadProgress, kReadStartButton, kReadStopButton, kReadTimerId}),
      image_(image),
      notepad_(notepad) {}

bool CReadDlg::Valid() const {
  return IsValidPort(shared_.exchange.port) && IsValidNetworkNumber(shared_.exchange.network);
}

bool CReadDlg::OnInitDialog() {
  ResetList(kReadKindList);
  for (const ReadKind& k : kReadKinds) AddListItem(kReadKindList, k.item);
  SelectListItem(kReadKindList, 0);
  kind = kKindProgram;
  // -1 stands for a value not entered; OnStart refuses to read a program with it.
  startPage = -1;
  pageCount = -1;

  LimitText(kReadStartPageEdit, kReadStartPageLimit);
  LimitText(kReadPageCountEdit, kReadPageCountLimit);
  LimitText(kReadStartGroupEdit, kReadGroupLimit);
  LimitText(kReadEndGroupEdit, kReadGroupLimit);
  log.clear();
  startPageText.clear();
  pageCountText.clear();
  startGroupText.clear();
  endGroupText.clear();
  for (int id : {kReadStartPageEdit, kReadPageCountEdit, kReadStartGroupEdit, kReadEndGroupEdit}) SetItemText(id, "");
  EnableChoices(true);

  if (!IsValidPort(shared_.exchange.port)) log += "Не выбран номер последовательного порта\r\n"_cp;
  if (!IsValidNetworkNumber(shared_.exchange.network)) log += "Не установлен сетевой номер ZQ\r\n"_cp;

  EnableItem(kReadStartButton, Valid());
  EnableItem(kReadStopButton, false);
  SetProgressRange(kReadProgress, 0, 100);
  SetProgressPosition(kReadProgress, 0);
  busy = 0;
  transferring_ = false;
  dataStarted_ = false;
  ShowLog();
  return true;
}

void CReadDlg::OnSelectionChanged(int id) {
  if (id != kReadKindList) return;
  int index = ListSelection(kReadKindList);
  // An index outside the table keeps the kind chosen before.
  if (index < 0 || index >= static_cast<int>(kReadKinds.size())) return;
  kind = kReadKinds[static_cast<std::size_t>(index)].kind;
  EnableChoices(true);
}

void CReadDlg::EnableChoices(bool enable) {
  EnableItem(kReadKindList, enable);
  EnableItem(kReadStartPageEdit, enable && kind == kKindProgram);
  EnableItem(kReadPageCountEdit, enable && kind == kKindProgram);
  EnableItem(kReadStartGroupEdit, enable && kind == kKindNotepad);
  EnableItem(kReadEndGroupEdit, enable && kind == kKindNotepad);
}

void CReadDlg::OnFocusLost(int id) {
  if (id == kReadStartPageEdit || id == kReadPageCountEdit || id == kReadStartGroupEdit || id == kReadEndGroupEdit)
    LeaveEdit(id);
}

// Takes the value of the edit just left. A value that cannot be used is dropped and its edit
// cleared, so that the window shows no number the dialog does not hold.
void CReadDlg::LeaveEdit(int id) {
  std::string text = ItemText(id);
  int value = framework::LeadingDecimal(text);
  bool empty = false;
  // A group edit keeps a group number of the notepad, 0 when it holds none.
  auto takeGroup = [&](std::string& groupText, int& group) {
    groupText = text;
    empty = value < 0 || value > kLastGroup;
    group = empty ? 0 : value;
    if (empty) groupText.clear();
  };
  switch (id) {
    case kReadStartPageEdit:
      startPageText = text;
      startPage = value >= 0 && value <= kLastPage ? value : -1;
      empty = startPage < 0;
      // The start page must fit the count already entered. With a kPageCount of 100 and a count of
      // 20, start page 90 would reach 110 and is dropped. While the count is still -1, the start
      // page is checked alone.
      if (!empty && pageCount > 0 && value + pageCount > kPageCount) {
        startPage = -1;
        empty = true;
      }
      if (empty) startPageText.clear();
      break;
    case kReadPageCountEdit:
      pageCountText = text;
      pageCount = value >= 1 && value <= kPageCount ? value : -1;
      empty = pageCount < 0;
      // The same test from the other side: of two values that do not fit together, the one entered
      // last is dropped and the earlier one stays.
      if (!empty && startPage >= 0 && startPage + value > kPageCount) {
        pageCount = -1;
        empty = true;
      }
      if (empty) pageCountText.clear();
      break;
    case kReadStartGroupEdit: takeGroup(startGroupText, notepad_.firstGroup); break;
    case kReadEndGroupEdit: takeGroup(endGroupText, notepad_.lastGroup); break;
    default: return;
  }
  if (empty) SetItemText(id, "");
}

void CReadDlg::OnStart() {
  const ReadKind* k = FindReadKind(kind);
  if (!k) {
    log += "Тип не опознан\r\n"_cp;
    ShowLog();
    return;
  }
  log += k->title;
  if (kind == kKindProgram) {
    AppendPagesLine(log, startPage, pageCount);
  } else if (kind == kKindNotepad) {
    AppendGroupsLine(log, notepad_.firstGroup, notepad_.lastGroup);
  }
  const ExchangeSettings& settings = shared_.exchange;
  if (!IsValidPort(settings.port)) {
    log += "Не выбран номер последовательного порта\r\n"_cp;
    ShowLog();
    return;
  }
  if (!IsValidNetworkNumber(settings.network)) {
    log += "Не установлен сетевой номер ZQ\r\n"_cp;
    ShowLog();
    return;
  }
  if (kind == kKindProgram) {
    if (startPage < 0 || startPage > kLastPage) {
      log += "Неверно указан номер начальной страницы\r\n"_cp;
      ShowLog();
      return;
    }
    if (pageCount < 1 || pageCount > kPageCount || startPage + pageCount > kPageCount) {
      log += "Неверно указано количество страниц\r\n"_cp;
      ShowLog();
      return;
    }
  }
  if (kind == kKindNotepad) {
    if (notepad_.firstGroup < 0 || notepad_.firstGroup > kLastGroup) {
      log += "Неверно указан номер начальной группы записи\r\n"_cp;
      ShowLog();
      return;
    }
    if (notepad_.lastGroup < 0 || notepad_.lastGroup > kLastGroup || notepad_.lastGroup < notepad_.firstGroup) {
      log += "Неверно указан номер конечной группы записи\r\n"_cp;
      ShowLog();
      return;
    }
  }

  if (!IdentifyCalculator()) return;

  // What is being read stays fixed until the closing procedure.
  imagePrepared_ = false;
  BeginTransfer(ReadPeriod(settings));
  ShowLog();
}

bool CReadDlg::PrepareImage() {
  const ReadKind& k = *FindReadKind(kind);
  shared_.currentKind = k.imageKind;
  // The image's header goes in first; what follows is written unit by unit.
  bool prepared = true;
  switch (kind) {
    case kKindProgram: {
      const std::uint8_t page[1] = {static_cast<std::uint8_t>(startPage)};
      prepared = image_.Write(0, page) && image_.SetLength(1);
      progressMax = pageCount + k.progressExtra;
      break;
    }
    case kKindNotepad: {
      int first = std::clamp(notepad_.firstGroup, 0, kLastGroup);
      int last = std::clamp(notepad_.lastGroup, 0, kLastGroup);
      if (last < first) last = first;
      notepad_.firstGroup = first;
      notepad_.lastGroup = last;
      const std::uint8_t header[4] = {static_cast<std::uint8_t>(first & 0xFF), static_cast<std::uint8_t>(first >> 8),
                                      static_cast<std::uint8_t>(last & 0xFF), static_cast<std::uint8_t>(last >> 8)};
      prepared = image_.Fill(0, std::min(kNotepadImageBytes, image_.Size()), 0) && image_.Write(0, header) &&
                 image_.SetLength(4);
      progressMax = std::min(last - first + 5, kMaxProgress);
      break;
    }
    case kKindScreen:
    case kKindMainScreen: {
      const std::uint8_t header[4] = {0, 0, ScreenStore::kWidth, ScreenStore::kHeight};
      prepared = image_.Write(0, header) && image_.SetLength(4);
      progressMax = 8 + k.progressExtra;
      break;
    }
    default: {  // D, B, T: every unit of the area
      const AreaInfo* area = AreaForCode(k.area);
      image_.SetLength(0);
      progressMax = (area ? area->units : 0) + k.progressExtra;
      break;
    }
  }
  dataStarted_ = true;
  imagePrepared_ = true;
  SetProgressRange(kReadProgress, 0, progressMax);
  SetProgressPosition(kReadProgress, 0);
  return prepared;
}

void CReadDlg::DataStep() {
  const ReadKind* kp = FindReadKind(kind);
  if (!kp) {  // the kind was checked by "Считать"; a changed list item cannot get here
    outcome = kOutcomeFailed;
    CloseTransfer();
    return;
  }
  const ReadKind& k = *kp;
  const int unit = step;
  // An image too small for the kind's header stores nothing: the first unit fails.
  const bool prepared = unit != 0 || PrepareImage();
  SetProgressPosition(kReadProgress, unit);

  int units = 0;
  int number = unit;
  switch (kind) {
    case kKindProgram:
      units = std::min(pageCount, kPageCount - startPage);
      number = startPage + unit;
      break;
    case kKindNotepad:
      units = notepad_.lastGroup - notepad_.firstGroup + 1;
      number = notepad_.firstGroup + unit;
      break;
    default: {
      const AreaInfo* area = AreaForCode(k.area);
      units = area ? area->units : 0;
      break;
    }
  }
  if (unit >= units) {
    log += k.endLine;
    CloseTransfer();
    return;
  }
  if (!prepared) {
    FailUnit(k.readFailure, number, k.readFailureEnd);
    return;
  }

  const int address = shared_.exchange.network;
  if (RequestSelect(link, address, k.area, number) != 0) {
    FailUnit(k.selectFailure, number, k.selectFailureEnd);
    return;
  }
  int result = k.readSub == kSubMainScreen ? RequestReadMainScreenLine(link, address)
                                           : RequestReadUnit(link, address, k.area);
  // Only a reply of exactly the unit's bytes brings it: a shorter or longer
  // payload is not this unit, and an error reply with code 0 passes for
  // success with its code (and whatever follows it): the unit is not read.
  if (result == 0) result = link.JudgeUnitReply(k.unitBytes);
  if (result != 0) {
    FailUnit(k.readFailure, number, k.readFailureEnd);
    return;
  }

  // The unit's bytes. A unit that would land beyond the image is refused
  // whole: the unit is not read.
  const std::uint8_t* from = link.ReplyPayload();
  const auto size = static_cast<std::size_t>(k.unitBytes);
  const std::size_t at = static_cast<std::size_t>(k.imageBase) + static_cast<std::size_t>(k.imageStride) * unit;
  bool stored = false;
  if (kind == kKindProgram) {
    std::span<std::uint8_t> to = image_.Room(at, 2 * size);
    stored = !to.empty();
    for (std::size_t i = 0; stored && i < size; ++i) {
      to[2 * i] = from[i];
      to[2 * i + 1] = kMarkCommand;
    }
  } else {
    stored = image_.Write(at, {from, size});
  }
  if (!stored || !image_.SetLength(image_.Length() + static_cast<std::size_t>(k.imageStride))) {
    FailUnit(k.readFailure, number, k.readFailureEnd);
    return;
  }
  step = unit + 1;
}

// The image size when the whole area is read, whatever range the user chose: the header plus one
// stride per unit. An unknown kind or area gives 0.
std::size_t CReadDlg::ImageBytes(FileKind kind) {
  const ReadKind* k = FindReadKind(kind);
  const AreaInfo* area = k ? AreaForCode(k->area) : nullptr;
  if (!area) return 0;
  return static_cast<std::size_t>(k->imageBase) + static_cast<std::size_t>(k->imageStride) * area->units;
}

void CReadDlg::NameGroupsHeld() {
  // The header was written for every group asked; a stopped or failed read holds
  // fewer, and the groups it names past them would read as zeros (and be written
  // back so). An image that holds no group still names one, the first: a notepad
  // file cannot name none.
  const int last = notepad_.firstGroup + std::max(step, 1) - 1;
  if (last == notepad_.lastGroup) return;
  notepad_.lastGroup = last;
  const std::uint8_t bytes[2] = {static_cast<std::uint8_t>(last & 0xFF), static_cast<std::uint8_t>(last >> 8)};
  image_.Write(2, bytes);
  // The edit shows the group the store now ends at, which a next "Считать" reads to.
  endGroupText.clear();
  AppendNumber(endGroupText, last);
  SetItemText(kReadEndGroupEdit, endGroupText);
}

void CReadDlg::CloseTransfer() {
  if (kind == kKindNotepad && imagePrepared_) NameGroupsHeld();
  if (outcome == kOutcomeStopped) log += "Считывание остановлено\r\n"_cp;
  if (kind == kKindNotepad) {
    UnlockKeyboard();
    ShowProgress(progressMax - 1);
  }
  SwitchSpeedBack();
  ShowLog();
  if (outcome != kOutcomeStopped) {
    log += outcome == kOutcomeOk ? "Считывание завершено\r\n"_cp : "Ошибка при считывании\r\n"_cp;
    ShowProgress(progressMax);
  }
  EndTransfer();
}

}  // namespace zq
