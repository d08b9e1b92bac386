/*
 * Drives the write dialog through a headless window against a simulated calculator and compares
 * the requests received, the log text and the state left in the calculator. A click on the start
 * button identifies the calculator at once; the rest runs on timer ticks: two to open, one for
 * each data unit and one for all the closing steps. Reading the requests also clears them, so
 * reading them after the identification leaves the transfer's own. Tests that inject a different
 * fault in each case build their own harness inside the loop, which keeps the fault from reaching
 * the next case.
 */
#include "link/CWriteDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <memory>
#include <string>

#include "link/WriteDlgResource.h"
#include "tests/link/CReadDlgTestSupport.h"

namespace zq {
namespace {

using framework::HeadlessWindow;
using testing::kIdentify;
using testing::LinkHarness;
using testing::operator""_s;

const std::string kConnected = "Последовательный порт 1 сетевой номер 5 - ZQ-SIM 5\r\n"_s;
// Holds only for a transfer at 9600. The space before the line break belongs to this opening line;
// the line logged when the speed is switched back has none. It is built from kConnected and must
// stay below it, since the constants of one file are initialised in order.
const std::string kOpening = kConnected + "Скорость 9600 бит/с \r\nБлокировка клавиатуры ZQ\r\n"_s;
// Not expected for notepad data, which is sent without a save.
const std::string kSaved = "Запись в энергонезависимую память\r\nЗапись завершена\r\n"_s;
const std::string kUnlocked = "Блокировка клавиатуры ZQ снята\r\n"_s;

class WriteDlgTest : public ::testing::Test {
 protected:
  WriteDlgTest() {
    // A program of pages 3 and 4 whose cells carry marks the calculator never sees.
    for (int i = 0; i < 10000; ++i) stores->cells.cells[static_cast<std::size_t>(i)] = (i % 251) + 256 * (i % 3);
    stores->cells.startPage = 3;
    stores->cells.pageCount = 2;
    // The odd factors make neighbouring units differ, so a block sent to the wrong place fails the
    // byte comparison. A decimal block has 64 bytes: block 0 starts with 0, block 1 with 64 * 7 =
    // 448, stored as 192.
    for (std::size_t i = 0; i < stores->decimal.bytes.size(); ++i)
      stores->decimal.bytes[i] = static_cast<std::uint8_t>(i * 7);
    for (std::size_t i = 0; i < stores->binary.bytes.size(); ++i)
      stores->binary.bytes[i] = static_cast<std::uint8_t>(i * 3);
    for (std::size_t i = 0; i < stores->text.bytes.size(); ++i)
      stores->text.bytes[i] = static_cast<std::uint8_t>('A' + i % 26);
    for (std::size_t i = 0; i < stores->notepad.bytes.size(); ++i)
      stores->notepad.bytes[i] = static_cast<std::uint8_t>(i * 13);
  }
  /// Opens the dialog on a document of `kind`, its snapshot taken from the stores.
  void Open(FileKind kind, bool compiled = true, bool formatted = true) {
    // Kind and snapshot have to be in place before the host opens the dialog, because opening
    // writes the first log lines and sets the controls by them. The cells are copied here too, so
    // a test changes stores->cells before it calls Open.
    harness.shared.currentKind = kind;
    // Assigning frees the previous dialog, so a test that opens again first destroys or closes the
    // window running on it.
    dialog = std::make_unique<CWriteDlg>(harness.shared, *stores, harness.Opener());
    dialog->snapshot.pathName = "/home/u/prog.zqp";
    dialog->snapshot.compiled = compiled;
    dialog->snapshot.textFormatted = formatted;
    dialog->snapshot.cells = stores->cells;
    w = &harness.host.Open(*dialog);
  }
  const std::string& Log() const { return w->Text(kWriteLog); }
  int Run() { return LinkHarness::RunTimer(*w, kWriteTimerId); }
  /// Starts and runs a whole transfer; the requests after the identification.
  std::string Transfer() {
    EXPECT_TRUE(w->Click(kWriteStartButton));
    // The identification is finished inside the click, before the first tick. Reading it here
    // clears it, so the returned string starts with the speed switch or the lock.
    EXPECT_EQ(harness.Requests(), kIdentify);
    Run();
    return harness.Requests();
  }

  // Members are destroyed in reverse order, so the dialog goes before the stores and the shared
  // state it was built on.
  LinkHarness harness;
  std::unique_ptr<Stores> stores = std::make_unique<Stores>();
  std::unique_ptr<CWriteDlg> dialog;
  HeadlessWindow* w = nullptr;
};

// Each row opens a new dialog and looks at it before any click. An uncompiled 'L' and an
// unformatted 'T' keep the start button disabled, while an uncompiled 'P' can still be sent. 'P'
// is also the one kind whose start page can be edited; 'L' shows its page 3 but keeps it fixed.
TEST_F(WriteDlgTest, OpensByKindAndRefusesWhatCannotBeSent) {
  struct Case {
    FileKind kind;
    bool compiled, formatted;
    // Expected log after the path line, which is written even for kinds that add nothing, such as
    // 'Y'.
    std::string lines;
    bool start, edit;
    const char* editText;
  };
  const Case cases[] = {
      {'0', true, true, "Тип файла не определен\r\n"_s, false, false, ""},
      {'L', false, true, "Программа ZQ\r\nИсходный текст не компилирован\r\n"_s, false, false, "3"},
      {'L', true, true, "Программа ZQ\r\n"_s, true, false, "3"},
      {'P', false, true, "Программа ZQ\r\n"_s, true, true, "3"},
      {'D', true, true, "Десятичные данные\r\n"_s, true, false, ""},
      {'B', true, true, "Двоичные данные\r\n"_s, true, false, ""},
      {'T', true, false, "Текст\r\nТекст не форматирован\r\n"_s, false, false, ""},
      {'T', true, true, "Текст\r\n"_s, true, false, ""},
      {'N', true, true, "Данные блокнота\r\n"_s, true, false, ""},
      {'I', true, true, "Экран - не записывается\r\n"_s, false, false, ""},
      {'Y', true, true, "", false, false, ""},
      {kKindNone, true, true, "", false, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind));
    Open(c.kind, c.compiled, c.formatted);
    EXPECT_EQ(Log(), "Файл /home/u/prog.zqp\r\n"_s + c.lines);
    EXPECT_EQ(w->IsItemEnabled(kWriteStartButton), c.start);
    EXPECT_FALSE(w->IsItemEnabled(kWriteStopButton));
    EXPECT_EQ(w->IsItemEnabled(kWriteStartPageEdit), c.edit);
    EXPECT_EQ(w->Text(kWriteStartPageEdit), c.editText);
    EXPECT_EQ(w->Limit(kWriteStartPageEdit), 2);
    harness.host.Destroy(*dialog);
  }
  // Port and network number are checked separately: both complaints appear, and 300 counts as no
  // network number.
  harness.shared.exchange.port = 0;
  harness.shared.exchange.network = 300;
  Open('D');
  EXPECT_EQ(Log(),
            "Файл /home/u/prog.zqp\r\nДесятичные данные\r\nНе выбран номер последовательного порта\r\n"
            "Не установлен сетевой номер ZQ\r\n"_s);
  EXPECT_FALSE(w->IsItemEnabled(kWriteStartButton));
  dialog->OnStart();  // even if pressed, nothing is sent without a port
  EXPECT_FALSE(w->IsTimerSet(kWriteTimerId));
  EXPECT_EQ(harness.Requests(), "");
}

TEST_F(WriteDlgTest, TheStartPageEditTakesOnlyAPageTheProgramFitsFrom) {
  // With 30 pages the last start page that fits is 70, which fills pages 70 to 99.
  stores->cells.pageCount = 30;
  Open('P');
  // The rows build on each other: a refused entry empties the edit but keeps the page accepted
  // before it, so "-1" leaves the 10 of the row above.
  const struct {
    const char* pasted;
    const char* shown;
    int startPage;
    // clang-format off
  } steps[] = {
      {"75", "", 3},  // 75 + 30 pages run past page 99
      {"70", "70", 70},
      {"100", "10", 10},  // the edit takes two characters
      {"-1", "", 10},
      {"x", "x", 0},  // no number reads as 0
  };
  // clang-format on
  for (const auto& s : steps) {
    w->Paste(kWriteStartPageEdit, s.pasted);
    SCOPED_TRACE(s.pasted);
    EXPECT_EQ(w->Text(kWriteStartPageEdit), s.shown);
    EXPECT_EQ(dialog->startPage, s.startPage);
  }
  // Typed one character at a time, each change is judged at once.
  w->Paste(kWriteStartPageEdit, "");
  w->Type(kWriteStartPageEdit, "75");
  EXPECT_EQ(w->Text(kWriteStartPageEdit), "");
  // The 7 was accepted by itself, as 7 + 30 stays below 100. Adding the 5 made 75, which emptied
  // the edit and left the 7 in place.
  EXPECT_EQ(dialog->startPage, 7);
}

TEST_F(WriteDlgTest, SendsAProgramToAnotherStartPageAndSavesIt) {
  Open('P');
  w->Paste(kWriteStartPageEdit, "10");
  w->Leave(kWriteStartPageEdit);
  ASSERT_TRUE(w->Click(kWriteStartButton));
  EXPECT_TRUE(w->IsItemEnabled(kWriteStopButton));
  EXPECT_FALSE(w->IsItemEnabled(kWriteStartPageEdit));
  EXPECT_EQ(w->TimerPeriod(kWriteTimerId), 400);
  // Drops the identification, so that the next reading holds the transfer alone.
  harness.Requests();
  // Two opening ticks, one for each of the two pages, and one closing tick that does the save, the
  // unlock and their polls.
  EXPECT_EQ(Run(), 2 + 3);
  EXPECT_EQ(harness.Requests(), "lock poll sel128:10 write128 sel128:11 write128 save128 poll poll unlock poll");
  EXPECT_EQ(Log(), "Файл /home/u/prog.zqp\r\nПрограмма ZQ\r\n"_s + kOpening +
                       "Начальная страница 10, всего страниц 2\r\nНачальная страница изменена, в файле 3\r\n"
                       "Все страницы переданы\r\n"_s +
                       kSaved + kUnlocked + "Передача завершена\r\n"_s);
  const auto& program = harness.calculator.Memory().program;
  // The edit moves the target, not the source: file pages 3 and 4 arrive as pages 10 and 11. Cell
  // 1000 therefore holds the low byte of cell 300, 300 % 251 = 49, without the mark added in
  // multiples of 256.
  for (int i = 0; i < 200; ++i) ASSERT_EQ(program[static_cast<std::size_t>(1000 + i)], (300 + i) % 251) << i;
  EXPECT_EQ(harness.calculator.Saves(128), 1);
  EXPECT_EQ(w->ProgressRange(kWriteProgress), std::make_pair(0, 6));
  EXPECT_EQ(w->ProgressPosition(kWriteProgress), 6);
  EXPECT_TRUE(w->IsItemEnabled(kWriteStartPageEdit));
  EXPECT_TRUE(w->IsItemEnabled(kWriteStartButton));
  EXPECT_FALSE(w->IsItemEnabled(kWriteStopButton));

  // The same dialog sends again from idle, identifying anew.
  EXPECT_EQ(Transfer(), "lock poll sel128:10 write128 sel128:11 write128 save128 poll poll unlock poll");
  EXPECT_EQ(harness.calculator.Saves(128), 2);
}

TEST_F(WriteDlgTest, TheClosingStepsMoveTheProgressToItsEnd) {
  Open('B');
  w->Click(kWriteStartButton);
  // After these 66 ticks the 64 blocks are sent and only the closing tick is left.
  for (int i = 0; i < 2 + 64; ++i) w->Tick(kWriteTimerId);
  // The bar as each refresh of the last tick shows it.
  std::vector<int> shown;
  w->SetObserver([&](int id, const std::string&) {
    if (id == framework::kStaticId) shown.push_back(w->ProgressPosition(kWriteProgress));
  });
  w->Tick(kWriteTimerId);
  // The static text can be refreshed several times at one position. Dropping adjacent repeats
  // keeps the order, so a bar moving backwards would still show.
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
  EXPECT_EQ(shown, (std::vector<int>{65, 66, 67, 68}));  // save, second poll, unlock, end
  // 64 blocks and four closing steps.
  EXPECT_EQ(w->ProgressRange(kWriteProgress), std::make_pair(0, 68));
}

// Each row sends one kind in full and derives the expected requests from its area and unit
// numbers. Notepad data differs from the rest: a poll follows each write, and there is no save.
TEST_F(WriteDlgTest, SendsEveryDataKindFromItsStore) {
  struct Case {
    FileKind kind;
    int area, units;
    std::string title, endLine;
    const std::uint8_t* store;
    const std::uint8_t* calculator;
    std::size_t bytes;
  };
  // Both ends are included, so two groups are sent. At 32 bytes a group, group 100 starts at byte
  // 3200, the offset used in the table below.
  stores->notepad.firstGroup = 100;
  stores->notepad.lastGroup = 101;
  const auto& m = harness.calculator.Memory();
  const Case cases[] = {
      {'D', 129, 125, "Десятичные данные\r\n"_s, "Все блоки переданы\r\n"_s, stores->decimal.bytes.data(),
       m.decimal.data(), 8000},
      {'B', 130, 64, "Двоичные данные\r\n"_s, "Все блоки переданы\r\n"_s, stores->binary.bytes.data(),
       m.binary.data(), 4096},
      {'T', 131, 128, "Текст\r\n"_s, "Все строки переданы\r\n"_s, stores->text.bytes.data(), m.text.data(), 3072},
      {'N', 136, 2, "Данные блокнота\r\n"_s, "Все группы переданы\r\n"_s, stores->notepad.bytes.data() + 3200,
       m.notepad.data() + 3200, 64},
      {'L', 128, 2, "Программа ZQ\r\n"_s, "Все страницы переданы\r\n"_s, nullptr, nullptr, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.kind));
    Open(c.kind);
    const bool notepad = c.kind == 'N';
    std::string data;
    for (int u = 0; u < c.units; ++u) {
      // Blocks and text lines count from 0, notepad groups from firstGroup and pages from the
      // program's start page 3.
      int unit = notepad ? 100 + u : c.kind == 'L' ? 3 + u : u;
      data += " sel" + std::to_string(c.area) + ":" + std::to_string(unit) + " write" + std::to_string(c.area) +
              (notepad ? " poll" : "");
    }
    const std::string save = notepad ? "" : " save" + std::to_string(c.area) + " poll poll";
    EXPECT_EQ(Transfer(), "lock poll" + data + save + " unlock poll");
    const std::string groups = notepad ? "Начальная группа 100, конечная группа 101\r\n"_s : "";
    const std::string pages = c.kind == 'L' ? "Начальная страница 3, всего страниц 2\r\n"_s : "";
    EXPECT_EQ(Log(), "Файл /home/u/prog.zqp\r\n"_s + c.title + kOpening + groups + pages + c.endLine +
                         (notepad ? "" : kSaved) + kUnlocked + "Передача завершена\r\n"_s);
    // The program row has no bytes to compare: its cells are wider than what the calculator
    // stores, so memcmp would not fit them.
    if (c.bytes) {
      EXPECT_EQ(std::memcmp(c.store, c.calculator, c.bytes), 0);
    }
    // The four closing steps count for notepad data as well, although it skips the save: 2 groups
    // end at 6.
    EXPECT_EQ(w->ProgressPosition(kWriteProgress), c.units + 4);
    EXPECT_EQ(harness.calculator.Saves(c.area), notepad ? 0 : 1);
    harness.host.Destroy(*dialog);
  }
}

TEST_F(WriteDlgTest, SwitchesSpeedForTheDataAndBackAfterTheUnlock) {
  harness.shared.exchange.speed = 57600;
  harness.shared.exchange.pWrite = 0;  // limited to 1 ms when the timer starts
  Open('B');
  w->Click(kWriteStartButton);
  EXPECT_EQ(w->TimerPeriod(kWriteTimerId), 1);
  harness.Requests();
  Run();
  // The switch itself goes at 9600, everything after it at the new speed.
  const auto& received = harness.line.Requests();
  ASSERT_GT(received.size(), 2u);
  EXPECT_EQ(received.front().lineSpeed, 9600);
  // The closing speed9 is among these. It still goes out at 57600, and both sides drop to 9600
  // after it.
  for (std::size_t i = 1; i < received.size(); ++i) EXPECT_EQ(received[i].lineSpeed, 57600) << i;
  // This call clears the line's list of requests, so the speeds had to be checked before it.
  std::string requests = harness.Requests();
  EXPECT_TRUE(requests.starts_with("speed13 lock poll sel130:0 write130")) << requests;
  EXPECT_TRUE(requests.ends_with("save130 poll poll unlock poll speed9")) << requests;
  EXPECT_TRUE(Log().ends_with(kSaved + kUnlocked + "Скорость 9600 бит/с\r\nПередача завершена\r\n"_s));
  EXPECT_EQ(harness.calculator.LineSpeed(), 9600);
  EXPECT_EQ(harness.shared.line.lineSpeed, 9600);
}

// Whatever step fails, the requests end with the same save, two polls, unlock and poll; a failure
// cuts short only the data steps. When the select of page 4 is refused, page 3 is already written
// and gets saved, and page 4 is not written.
TEST_F(WriteDlgTest, FailuresStillSaveAndUnlockAndEndWithTheErrorLine) {
  struct Case {
    const char* name;
    void (*fault)(sim::SimFaults&);
    std::string requests;  // after the identification
    std::string tail;
  };
  const std::string failed = "Ошибка при передаче\r\n"_s;
  // The error triples match RequestName: 48, 128, 17 is write128, 48, 128, 129 is save128 and 48,
  // 160, 129 is unlock. For "silence" the sum counts the answered requests: six for the
  // identification, lock and poll, then the select, so write128 is the first without an answer.
  // Without an answer a wait ends after one poll, while a busy calculator is polled 101 times.
  const Case cases[] = {
      {"lock", [](sim::SimFaults& f) { f.failLock = true; }, "lock poll save128 poll poll unlock poll",
       "Блокировка клавиатуры ZQ не выполнена\r\n"_s + kSaved + kUnlocked + failed},
      {"select", [](sim::SimFaults& f) { f.failSelectArea = 128, f.failSelectUnit = 4; },
       "lock poll sel128:3 write128 sel128:4 save128 poll poll unlock poll",
       "Страница 4 не установлена\r\n"_s + kSaved + kUnlocked + failed},
      {"write", [](sim::SimFaults& f) { f.errorCommand = 48, f.errorB = 128, f.errorC = 17, f.errorCode = 3; },
       "lock poll sel128:3 write128 save128 poll poll unlock poll",
       "Страница 3 не записана\r\n"_s + kSaved + kUnlocked + failed},
      {"save", [](sim::SimFaults& f) { f.errorCommand = 48, f.errorB = 128, f.errorC = 129, f.errorCode = 3; },
       "lock poll sel128:3 write128 sel128:4 write128 save128 poll poll unlock poll",
       "Все страницы переданы\r\nЗапись в энергонезависимую память не выполнена\r\nЗапись завершена\r\n"_s +
           kUnlocked + failed},
      {"unlock", [](sim::SimFaults& f) { f.errorCommand = 48, f.errorB = 160, f.errorC = 129, f.errorCode = 3; },
       "lock poll sel128:3 write128 sel128:4 write128 save128 poll poll unlock poll",
       "Все страницы переданы\r\n"_s + kSaved + "Блокировка клавиатуры ZQ не снята\r\n"_s + failed},
      {"silence", [](sim::SimFaults& f) { f.silentAfter = 6 + 2 + 1; },
       "lock poll sel128:3 write128 save128 poll poll unlock poll",
       "Страница 3 не записана\r\nЗапись в энергонезависимую память не выполнена\r\nЗапись не завершена\r\n"
       "Блокировка клавиатуры ZQ не снята\r\n"_s +
           failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkHarness local;
    c.fault(local.calculator.Faults());
    local.shared.currentKind = 'P';
    CWriteDlg write(local.shared, *stores, local.Opener());
    // The program's pages are sent from the snapshot, not from the stores, so it has to be filled
    // by hand here. The path can stay unset because only the end of the log is compared.
    write.snapshot.cells = stores->cells;
    HeadlessWindow& win = local.host.Open(write);
    win.Click(kWriteStartButton);
    EXPECT_EQ(local.Requests(), kIdentify);
    LinkHarness::RunTimer(win, kWriteTimerId);
    EXPECT_EQ(local.Requests(), c.requests);
    EXPECT_TRUE(win.Text(kWriteLog).ends_with(c.tail)) << win.Text(kWriteLog);
    EXPECT_EQ(write.outcome, kOutcomeFailed);
    EXPECT_FALSE(win.IsTimerSet(kWriteTimerId));
    EXPECT_TRUE(win.IsItemEnabled(kWriteStartButton));
  }
}

// The closing steps are independent: a refused unlock does not prevent the switch back to 9600.
// What remains undone is recorded in `left` and has to agree with the calculator's own state.
TEST_F(WriteDlgTest, WhatTheClosingStepsCouldNotUndoIsKeptForTheNextProgram) {
  struct Case {
    const char* name;
    int failUnlock, failSpeedBack;
    bool stop;  // "Остановить" during the data steps
    bool locked;
    int speed;
    // End of the log. After a stop, the stop line comes before the closing lines and no error line
    // follows, even if both closing steps fail.
    std::string tail;
  };
  const std::string back = "Скорость 9600 бит/с\r\n"_s, notBack = "Скорость 9600 бит/с не установлена\r\n"_s;
  const std::string notUnlocked = "Блокировка клавиатуры ZQ не снята\r\n"_s;
  const std::string failed = "Ошибка при передаче\r\n"_s;
  const Case cases[] = {
      {"none", 0, 0, false, false, 9600, kUnlocked + back + "Передача завершена\r\n"_s},
      {"unlock", 1, 0, false, true, 9600, notUnlocked + back + failed},
      {"speed back", 0, 1, false, false, 19200, kUnlocked + notBack + failed},
      {"both", 1, 1, false, true, 19200, notUnlocked + notBack + failed},
      {"both after a stop", 1, 1, true, true, 19200, "Передача остановлена\r\n"_s + notUnlocked + notBack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkHarness local;
    local.shared.exchange.speed = 19200;
    local.calculator.Faults().failUnlock = c.failUnlock;
    local.calculator.Faults().failSpeedBack = c.failSpeedBack;
    local.shared.currentKind = 'B';
    CWriteDlg write(local.shared, *stores, local.Opener());
    HeadlessWindow& win = local.host.Open(write);
    win.Click(kWriteStartButton);
    if (c.stop) {
      // Two opening ticks and three blocks, so the stop falls among the 64 data steps.
      for (int i = 0; i < 5; ++i) win.Tick(kWriteTimerId);
      win.Click(kWriteStopButton);
    }
    LinkHarness::RunTimer(win, kWriteTimerId);
    EXPECT_TRUE(win.Text(kWriteLog).ends_with(c.tail)) << win.Text(kWriteLog);
    EXPECT_EQ(write.left.keyboardLocked, c.locked);
    EXPECT_EQ(write.left.lineSpeed, c.speed);
    // Either remainder is enough. In the "speed back" row the keyboard is free, and the 19200
    // alone makes Any() true.
    EXPECT_EQ(write.left.Any(), c.locked || c.speed != 9600);
    // As the calculator has it; this side's line is back at 9600 for the next identification.
    EXPECT_EQ(local.calculator.KeyboardLocked(), c.locked);
    EXPECT_EQ(local.calculator.LineSpeed(), c.speed);
    EXPECT_EQ(local.shared.line.lineSpeed, 9600);
  }
  // The next transfer starts with nothing left over.
  LinkHarness local;
  // The single refusal is used up by the first transfer, so the second can unlock. `left` has to
  // be cleared by then, or it would still report the old lock.
  local.calculator.Faults().failUnlock = 1;
  local.shared.currentKind = 'B';
  CWriteDlg write(local.shared, *stores, local.Opener());
  HeadlessWindow& win = local.host.Open(write);
  win.Click(kWriteStartButton);
  LinkHarness::RunTimer(win, kWriteTimerId);
  ASSERT_TRUE(write.left.keyboardLocked);
  win.Click(kWriteStartButton);
  LinkHarness::RunTimer(win, kWriteTimerId);
  EXPECT_FALSE(write.left.Any());
  EXPECT_TRUE(win.Text(kWriteLog).ends_with("Передача завершена\r\n"_s));
}

TEST_F(WriteDlgTest, ACalculatorStillBusyAfterTheSaveIsReportedAfter101Polls) {
  Open('D');
  w->Click(kWriteStartButton);
  for (int i = 0; i < 2 + 125; ++i) w->Tick(kWriteTimerId);
  harness.Requests();
  // Set only now, with the lock and the 125 blocks done, so that the poll after the lock is not
  // held up.
  harness.calculator.Faults().busyPolls = 1000;
  w->Tick(kWriteTimerId);
  std::string expected = "save129";
  // Each wait gives up after 101 busy answers. Two waits follow the save and one the unlock, 303
  // polls in all, so the 1000 set above do not run out.
  for (int i = 0; i < 2 * 101; ++i) expected += " poll";
  expected += " unlock";
  for (int i = 0; i < 101; ++i) expected += " poll";
  EXPECT_EQ(harness.Requests(), expected);
  // Only the save is reported as unfinished. The unlock itself was accepted and is logged as done,
  // although the polls after it stay busy too.
  EXPECT_TRUE(Log().ends_with("Все блоки переданы\r\nЗапись в энергонезависимую память\r\nЗапись не завершена\r\n"_s +
                              kUnlocked + "Ошибка при передаче\r\n"_s));
}

TEST_F(WriteDlgTest, ACalculatorThatDoesNotIdentifyStartsNoTimer) {
  struct Case {
    const char* name;
    void (*fault)(LinkHarness&);
    std::string port, requests;
  };
  // One bad or absent answer ends the identification, hence a single "id" instead of six. The
  // opener knows only port 1, so with port 7 nothing reaches the line at all.
  const Case cases[] = {
      {"not ZQ", [](LinkHarness& b) { b.calculator.Faults().notZq = true; }, "1", "id"},
      {"silent", [](LinkHarness& b) { b.calculator.Faults().silent = true; }, "1", "id"},
      {"missing port", [](LinkHarness& b) { b.shared.exchange.port = 7; }, "7", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkHarness local;
    c.fault(local);
    local.shared.currentKind = 'N';
    CWriteDlg write(local.shared, *stores, local.Opener());
    write.snapshot.pathName = "n.zqn";
    HeadlessWindow& win = local.host.Open(write);
    win.Click(kWriteStartButton);
    EXPECT_EQ(win.Text(kWriteLog), "Файл n.zqn\r\nДанные блокнота\r\nПоследовательный порт "_s + c.port +
                                       " сетевой номер 5 - нет связи\r\n"_s);
    // The value is 1 after a failed identification, so it must not be read as success.
    EXPECT_EQ(write.identified, 1);
    EXPECT_FALSE(win.IsTimerSet(kWriteTimerId));
    EXPECT_TRUE(win.IsItemEnabled(kWriteStartButton));
    EXPECT_EQ(local.Requests(), c.requests);
  }
}

TEST_F(WriteDlgTest, AFailedSpeedSwitchSendsEverythingAt9600) {
  harness.shared.exchange.speed = 19200;
  harness.calculator.Faults().failSpeed = true;
  Open('T');
  std::string requests = Transfer();
  EXPECT_TRUE(requests.starts_with("speed11 lock poll sel131:0")) << requests;
  EXPECT_TRUE(requests.ends_with("save131 poll poll unlock poll")) << requests;
  // A refused speed switch does not fail the transfer: the log gives the error, goes on at 9600
  // and ends with the completed line. No speed9 follows the unlock, since there is no switch to
  // undo.
  EXPECT_EQ(Log(), "Файл /home/u/prog.zqp\r\nТекст\r\n"_s + kConnected +
                       "Скорость 19200 бит/с не установлена\r\nОшибка 5 \r\nCкорость 9600 бит/с\r\n"
                       "Блокировка клавиатуры ZQ\r\nВсе строки переданы\r\n"_s +
                       kSaved + kUnlocked + "Передача завершена\r\n"_s);
}

TEST_F(WriteDlgTest, StoppingSendsNoSaveAndLeavingStopsFirst) {
  for (int how = 0; how < 3; ++how) {  // "Остановить", "Выход", Escape
    SCOPED_TRACE(how);
    harness.shared.exchange.speed = 14400;
    Open('D');
    w->Click(kWriteStartButton);
    // Two opening ticks and three of the 125 blocks: speed and lock are both in effect and have to
    // be undone by the stop.
    for (int i = 0; i < 5; ++i) w->Tick(kWriteTimerId);
    ASSERT_TRUE(harness.calculator.KeyboardLocked());
    harness.Requests();
    if (how == 0) w->Click(kWriteStopButton);
    else if (how == 1) w->Click(kWriteExitButton);
    else w->PressEscape();
    // The three ways out share the same closing requests, with no save among them.
    EXPECT_EQ(harness.Requests(), "unlock poll speed9");
    // Read from the dialog, not from the window, which is already closed after the exit button or
    // Escape.
    EXPECT_TRUE(dialog->log.ends_with("Передача остановлена\r\n"_s + kUnlocked + "Скорость 9600 бит/с\r\n"_s));
    EXPECT_EQ(dialog->outcome, kOutcomeStopped);
    EXPECT_FALSE(harness.calculator.KeyboardLocked());
    EXPECT_EQ(harness.calculator.LineSpeed(), 9600);
    EXPECT_EQ(harness.calculator.Saves(129), 0);
    EXPECT_EQ(w->IsOpen(), how == 0);
    if (how == 0) {
      EXPECT_FALSE(w->IsTimerSet(kWriteTimerId));
      EXPECT_TRUE(w->IsItemEnabled(kWriteStartButton));
      EXPECT_FALSE(w->IsItemEnabled(kWriteStopButton));
      // Needed only after a plain stop, which leaves the window open.
      harness.host.Destroy(*dialog);
    }
  }
}

}  // namespace
}  // namespace zq
