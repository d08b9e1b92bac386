/*
 * Drives the read dialog through a headless window against a simulated calculator and compares the
 * log text, the requests sent, the image bytes and the state the calculator is left in. A typical
 * test opens the dialog, chooses a list item, fills the edits, presses the start button and then
 * ticks the timer by hand until the transfer ends or is cut short. The harness, the image and the
 * notepad store are shared with the dialog, so results are read straight from them. Taking the
 * harness's requests also empties its list, which is why some tests call it just to drop what the
 * identification sent. Tables of faults build a local harness per case, so that one case's faults
 * cannot reach the next.
 */
#include "tests/support/ImageBytes.h"
#include "link/CReadDlg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>
#include <memory>
#include <string>

#include "core/Cp1251.h"
#include "link/ReadDlgResource.h"
#include "tests/link/CReadDlgTestSupport.h"

namespace zq {
namespace {

using framework::HeadlessWindow;
using testing::kIdentify;
using testing::kNet;
using testing::LinkHarness;
using testing::Repeat;
using testing::operator""_s;

// The log lines of a start that succeeds with the harness's default settings: port 1, network
// number 5, 9600 bit/s. The logs are compared byte for byte, so the blank before the line end of
// the speed line counts.
const std::string kConnected = "Последовательный порт 1 сетевой номер 5 - ZQ-SIM 5\r\n"_s;
const std::string kSpeed9600 = "Скорость 9600 бит/с \r\n"_s;

// The dialog works on the harness, the image and the notepad store by reference, so it is declared
// after them and is destroyed before them. The window pointer owns nothing and is valid from Open
// until the host destroys the dialog or Open is called again.
class ReadDlgTest : public ::testing::Test {
 protected:
  // Replaces the dialog with a new one but keeps the image, the notepad store and the harness, so
  // what an earlier dialog left in them is still there. A loop that opens several dialogs destroys
  // or closes the previous window first.
  void Open() {
    dialog = std::make_unique<CReadDlg>(harness.shared, *image, *notepad, harness.Opener());
    w = &harness.host.Open(*dialog);
  }
  /// Chooses the list item, fills the edits as the user would and leaves them.
  void Choose(int item, const char* first = nullptr, const char* second = nullptr) {
    // A failed assertion in this helper returns from the helper and not from the test, which then
    // goes on with the edits half filled.
    ASSERT_TRUE(w->Choose(kReadKindList, item));
    // Item 4, the notepad, takes its range from the group edits; the page edits serve the program
    // item. For the other items both texts are left null and no edit is touched.
    int a = item == 4 ? kReadStartGroupEdit : kReadStartPageEdit;
    int b = item == 4 ? kReadEndGroupEdit : kReadPageCountEdit;
    if (first) {
      // The dialog takes an edit's value when the focus leaves it, so pasting alone would not set
      // the range. The first edit is left before the second is filled because the second value is
      // checked against the first.
      ASSERT_TRUE(w->Paste(a, first) && w->Leave(a));
    }
    if (second) {
      ASSERT_TRUE(w->Paste(b, second) && w->Leave(b));
    }
  }
  const std::string& Log() const { return w->Text(kReadLog); }
  // Runs the transfer to its end and returns the number of ticks it took, which some tests compare
  // with the number of steps they expect.
  int Run() { return LinkHarness::RunTimer(*w, kReadTimerId); }

  LinkHarness harness;
  std::unique_ptr<FileImage> image = std::make_unique<FileImage>();
  std::unique_ptr<NotepadStore> notepad = std::make_unique<NotepadStore>();
  std::unique_ptr<CReadDlg> dialog;
  HeadlessWindow* w = nullptr;
};

TEST_F(ReadDlgTest, OpensOnTheProgramItemAndNamesAMissingPortOrNumber) {
  struct Case {
    int port, net;
    std::string log;
    bool start;
  };
  // The values sit on both sides of the limits: port 20 passes while 0 and 21 are refused, and the
  // network numbers -1 and 256 are refused. With both wrong, both lines are logged, the port
  // first, and a single wrong value is enough to disable the start button.
  const Case cases[] = {
      {1, 5, "", true},
      {0, 5, "Не выбран номер последовательного порта\r\n"_s, false},
      {21, 256, "Не выбран номер последовательного порта\r\nНе установлен сетевой номер ZQ\r\n"_s, false},
      {20, -1, "Не установлен сетевой номер ZQ\r\n"_s, false},
  };
  for (const Case& c : cases) {
    harness.shared.exchange.port = c.port;
    harness.shared.exchange.network = c.net;
    Open();
    SCOPED_TRACE(c.port);
    EXPECT_EQ(Log(), c.log);
    EXPECT_EQ(w->IsItemEnabled(kReadStartButton), c.start);
    EXPECT_FALSE(w->IsItemEnabled(kReadStopButton));
    ASSERT_EQ(w->ListItems(kReadKindList).size(), 7u);
    EXPECT_EQ(w->ListItems(kReadKindList)[6], "Основной экран (*.zqi)"_s);
    EXPECT_EQ(w->ListSelection(kReadKindList), 0);
    EXPECT_TRUE(w->IsItemEnabled(kReadStartPageEdit));
    EXPECT_FALSE(w->IsItemEnabled(kReadStartGroupEdit));
    // Three characters are enough for the largest page count, 100, and five for the largest group,
    // 16383.
    EXPECT_EQ(w->Limit(kReadPageCountEdit), 3);
    EXPECT_EQ(w->Limit(kReadEndGroupEdit), 5);
    EXPECT_EQ(w->ProgressRange(kReadProgress), std::make_pair(0, 100));
    harness.host.Destroy(*dialog);
  }
  // Checked once after the loop, so it covers the four dialogs together: opening one sends
  // nothing, whether its settings are good or bad.
  EXPECT_EQ(harness.Requests(), "");
}

TEST_F(ReadDlgTest, ListItemsSwitchTheEditPairs) {
  Open();
  const bool pages[] = {true, false, false, false, false, false, false};
  for (int item = 0; item < 7; ++item) {
    w->Choose(kReadKindList, item);
    EXPECT_EQ(w->IsItemEnabled(kReadPageCountEdit), pages[item]) << item;
    EXPECT_EQ(w->IsItemEnabled(kReadEndGroupEdit), item == 4) << item;
  }
  // The loop ends on item 6, so the kind must be that of the last choice. Choosing an item sets it
  // at once, before any start.
  EXPECT_EQ(dialog->kind, kKindMainScreen);
}

TEST_F(ReadDlgTest, LeavingAnEditKeepsOnlyAValueThatFits) {
  // The steps of both tables run on one dialog, so each row starts from the values the row before
  // it left. The pages must satisfy start + count <= 100: 98 + 2 fits, 99 + 2 does not and clears
  // the start page, 7 + 100 clears the count, and 0 + 100 fits again. A refused page value empties
  // the edit and is stored as -1.
  Open();
  struct Step {
    int edit;
    const char* typed;
    const char* shown;  // after leaving
    int startPage, pageCount;
  };
  // clang-format off
  const Step steps[] = {
      {kReadStartPageEdit, "98", "98", 98, -1},
      {kReadPageCountEdit, "3", "", 98, -1},  // 98 + 3 runs past page 99
      {kReadPageCountEdit, "2", "2", 98, 2},
      {kReadStartPageEdit, "99", "", -1, 2},
      {kReadStartPageEdit, "7x", "7x", 7, 2},  // the number at the start counts
      {kReadPageCountEdit, "0", "", 7, -1},
      {kReadPageCountEdit, "100", "", 7, -1},
      {kReadStartPageEdit, "", "", 0, -1},  // no number reads as 0
      {kReadPageCountEdit, "100", "100", 0, 100},
  };
  // clang-format on
  for (const Step& s : steps) {
    ASSERT_TRUE(w->Paste(s.edit, s.typed));
    ASSERT_TRUE(w->Leave(s.edit));
    SCOPED_TRACE(s.typed);
    EXPECT_EQ(w->Text(s.edit), s.shown);
    EXPECT_EQ(dialog->startPage, s.startPage);
    EXPECT_EQ(dialog->pageCount, s.pageCount);
  }

  // The group edits follow a different rule from the page edits: a refused value empties the edit
  // but is stored as group 0, not as -1. The results go into the notepad store itself, so they are
  // read from there and not from the dialog.
  w->Choose(kReadKindList, 4);
  const struct {
    int edit;
    const char* typed;
    const char* shown;
    int first, last;
  } groups[] = {
      // The notepad starts as the whole range 0..16383.
      {kReadStartGroupEdit, "16383", "16383", 16383, 16383},
      // Leaving the start edit put the focus on the empty end edit; typing into
      // the start edit again leaves that one, which makes the end group 0.
      {kReadStartGroupEdit, "16384", "", 0, 0},
      {kReadEndGroupEdit, "12", "12", 0, 12},
      {kReadEndGroupEdit, "", "", 0, 0},
      {kReadEndGroupEdit, "-3", "", 0, 0},
  };
  for (const auto& g : groups) {
    w->Paste(g.edit, g.typed);
    w->Leave(g.edit);
    SCOPED_TRACE(g.typed);
    EXPECT_EQ(w->Text(g.edit), g.shown);
    EXPECT_EQ(notepad->firstGroup, g.first);
    EXPECT_EQ(notepad->lastGroup, g.last);
  }
}

TEST_F(ReadDlgTest, RefusesBadChoicesBeforeSendingAnything) {
  struct Case {
    int item;
    const char* first;
    const char* second;
    int firstGroup, lastGroup;  // set directly for the notepad cases
    std::string log;
  };
  // One line of complaint per case shows that the checks stop at the first failure. In the first
  // case both page values are -1, yet the start page alone is named; the second case gives a valid
  // start page to get as far as the count. An end group below the start group, 5 after 20, is
  // refused as a wrong end.
  const Case cases[] = {
      {0, nullptr, nullptr, 0, 0,
       "Программа ZQ\r\nНачальная страница -1, всего страниц -1\r\n"
       "Неверно указан номер начальной страницы\r\n"_s},
      {0, "98", nullptr, 0, 0,
       "Программа ZQ\r\nНачальная страница 98, всего страниц -1\r\nНеверно указано количество страниц\r\n"_s},
      {4, nullptr, nullptr, 20, 5,
       "Блокнот ZQ\r\nНачальная группа 20, конечная группа 5\r\n"
       "Неверно указан номер конечной группы записи\r\n"_s},
      {4, nullptr, nullptr, -1, 5,
       "Блокнот ZQ\r\nНачальная группа -1, конечная группа 5\r\n"
       "Неверно указан номер начальной группы записи\r\n"_s},
  };
  for (const Case& c : cases) {
    Open();
    // Written into the store after the dialog is open and before the start button is pressed,
    // because typing does not lead to these states: the edits turn a refused group into 0, so a
    // start group of -1 has to be planted.
    notepad->firstGroup = c.firstGroup;
    notepad->lastGroup = c.lastGroup;
    Choose(c.item, c.first, c.second);
    ASSERT_TRUE(w->Click(kReadStartButton));
    EXPECT_EQ(Log(), c.log);
    // No timer means that the refusal happened before the transfer began; the dialog can be
    // corrected and started again.
    EXPECT_FALSE(w->IsTimerSet(kReadTimerId));
    harness.host.Destroy(*dialog);
  }
  // A missing port is named again by "Считать" when it is pressed anyway.
  harness.shared.exchange.port = -1;
  Open();
  // Called directly because the start button is disabled when the port is missing, so a click
  // would not get here. The first log line comes from opening the dialog and the last from this
  // call. The pages are unset as well, but the port is checked before them, so they bring no line.
  dialog->OnStart();
  EXPECT_EQ(Log(),
            "Не выбран номер последовательного порта\r\nПрограмма ZQ\r\n"
            "Начальная страница -1, всего страниц -1\r\nНе выбран номер последовательного порта\r\n"_s);
  EXPECT_EQ(harness.Requests(), "");
}

// The expected image of a complete read, from the calculator's memory.
std::string ExpectedImage(const sim::SimMemory& m, FileKind kind, int first, int count) {
  // Copies n bytes out of one memory area. The cast comes before the addition, so the offset
  // counts bytes whatever the element type of the area.
  auto view = [](const auto& a, std::size_t from, std::size_t n) {
    return std::string(reinterpret_cast<const char*>(a.data()) + from, n);
  };
  std::string out;
  switch (kind) {
    case 'P':
      // A program image is one byte with the first page, then two bytes per step: the step's value
      // and a zero. A page has 100 steps and takes 200 bytes, so pages 5 and 6 give 1 + 2 * 200 =
      // 401 bytes, and step 500 is at byte 1.
      out.push_back(static_cast<char>(first));
      for (int i = 0; i < 100 * count; ++i) {
        out.push_back(static_cast<char>(m.program[static_cast<std::size_t>(100 * first + i)]));
        out.push_back('\0');
      }
      return out;
    case 'D': return view(m.decimal, 0, m.decimal.size());
    case 'B': return view(m.binary, 0, m.binary.size());
    case 'T': return view(m.text, 0, m.text.size());
    case 'N':
      // The notepad header holds the first and the last group, each as two bytes with the low one
      // first, followed by 32 bytes per group. Groups 10 to 12 give the header bytes 10, 0, 12, 0.
      // With a count of 0 the last group computed here would be one below the first, so callers
      // with nothing read must not compare the header.
      out = {static_cast<char>(first & 0xFF), static_cast<char>(first >> 8),
             static_cast<char>((first + count - 1) & 0xFF), static_cast<char>((first + count - 1) >> 8)};
      return out + view(m.notepad, 32u * static_cast<std::size_t>(first), 32u * static_cast<std::size_t>(count));
    // The length 4 must be given, because the literal begins with a zero byte and would otherwise
    // make an empty string. The two screens share this header and differ in the memory the 1024
    // bytes come from; the main screen is the default branch.
    case 'I': return std::string("\0\0\x80\x40", 4) + view(m.screen, 0, 1024);
    default: return std::string("\0\0\x80\x40", 4) + view(m.mainScreen, 0, 1024);
  }
}

TEST_F(ReadDlgTest, ReadsEveryKindUnitByUnit) {
  struct Case {
    int item;
    const char* first;
    const char* second;
    FileKind imageKind;
    int firstUnit, units;
    std::string title, endLine, data;  // data: the request words of one unit
    int progressMax;
  };
  // The progress maximum is the number of units plus 2, or plus 4 for the notepad, whose keyboard
  // lock and unlock count as steps too: 2 pages give 4, 3 groups give 7. The main screen ends up
  // with the same image kind as the graphic screen, and its requests differ in the word that reads
  // the data.
  const Case cases[] = {
      {0, "5", "2", 'P', 5, 2, "Программа ZQ\r\nНачальная страница 5, всего страниц 2\r\n"_s,
       "Все страницы считаны\r\n"_s, "sel128:# read128", 4},
      {1, nullptr, nullptr, 'D', 0, 125, "Десятичные данные\r\n"_s, "Данные считаны\r\n"_s, "sel129:# read129", 127},
      {2, nullptr, nullptr, 'B', 0, 64, "Двоичные данные\r\n"_s, "Данные считаны\r\n"_s, "sel130:# read130", 66},
      {3, nullptr, nullptr, 'T', 0, 128, "Текст ZQ\r\n"_s, "Текст считан\r\n"_s, "sel131:# read131", 130},
      {4, "10", "12", 'N', 10, 3, "Блокнот ZQ\r\nНачальная группа 10, конечная группа 12\r\n"_s,
       "Все группы считаны\r\n"_s, "sel136:# read136", 7},
      {5, nullptr, nullptr, 'I', 0, 8, "Графический экран\r\n"_s, "Данные считаны\r\n"_s, "sel132:# read132", 10},
      {6, nullptr, nullptr, 'I', 0, 8, "Основной экран\r\n"_s, "Данные считаны\r\n"_s, "sel132:# main", 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // A kind that none of the cases produces, so that the check after the read proves the dialog
    // set the kind and did not find it there from the case before.
    harness.shared.currentKind = 'L';
    Open();
    Choose(c.item, c.first, c.second);
    ASSERT_TRUE(w->Click(kReadStartButton));
    // Pressing the start button identifies the calculator at once, before the first tick. Taking
    // the requests here leaves just those of the timer steps for the comparison after the run.
    EXPECT_EQ(harness.Requests(), kIdentify);
    EXPECT_TRUE(w->IsTimerSet(kReadTimerId));
    EXPECT_EQ(w->TimerPeriod(kReadTimerId), 300);
    EXPECT_FALSE(w->IsItemEnabled(kReadStartButton));
    EXPECT_TRUE(w->IsItemEnabled(kReadStopButton));
    EXPECT_FALSE(w->IsItemEnabled(kReadKindList));
    // What is being read stays fixed while it is read.
    for (int id : {kReadStartPageEdit, kReadPageCountEdit, kReadStartGroupEdit, kReadEndGroupEdit})
      EXPECT_FALSE(w->IsItemEnabled(id)) << id;

    // Three ticks come on top of the units, for every kind. For groups 10 to 12 that makes six:
    // the speed, the keyboard lock, three groups, and one tick that does all the closing work. The
    // other kinds take the same number although they send nothing for the keyboard.
    EXPECT_EQ(Run(), c.units + 3);
    std::string data;
    for (int u = 0; u < c.units; ++u) {
      std::string words = c.data;
      // Puts the unit's own number in place of the mark. Pages 5 and 6 become "sel128:5 read128
      // sel128:6 read128": a unit is selected and read before the next one is selected.
      words.replace(words.find('#'), 1, std::to_string(c.firstUnit + u));
      data += (data.empty() ? "" : " ") + words;
    }
    bool notepadRead = c.imageKind == 'N';
    // The speed does not appear because the line is already at 9600 and nothing is sent for it.
    // Only the notepad read is enclosed in a lock and an unlock, each followed by a poll for the
    // calculator to be ready.
    EXPECT_EQ(harness.Requests(), notepadRead ? "lock poll " + data + " unlock poll" : data);
    EXPECT_EQ(Log(), c.title + kConnected + kSpeed9600 + (notepadRead ? "Блокировка клавиатуры ZQ\r\n"_s : "") +
                         c.endLine + (notepadRead ? "Блокировка клавиатуры ZQ снята\r\n"_s : "") +
                         "Считывание завершено\r\n"_s);
    // The main screen's image carries kind 'I' like the graphic screen's, so 'E' is passed here to
    // make the expected bytes come from the main screen's memory.
    EXPECT_EQ(std::string(image->View()),
              ExpectedImage(harness.calculator.Memory(), c.item == 6 ? 'E' : c.imageKind, c.firstUnit, c.units));
    EXPECT_EQ(harness.shared.currentKind, c.imageKind);
    EXPECT_EQ(w->ProgressRange(kReadProgress), std::make_pair(0, c.progressMax));
    EXPECT_EQ(w->ProgressPosition(kReadProgress), c.progressMax);
    EXPECT_TRUE(w->IsItemEnabled(kReadStartButton));
    EXPECT_FALSE(w->IsItemEnabled(kReadStopButton));
    EXPECT_TRUE(w->IsItemEnabled(kReadKindList));
    // After the read the edits come back according to the chosen item, not all of them: the page
    // edits for the program, the group edits for the notepad.
    EXPECT_EQ(w->IsItemEnabled(kReadPageCountEdit), c.item == 0);
    EXPECT_EQ(w->IsItemEnabled(kReadStartGroupEdit), c.item == 4);
    EXPECT_FALSE(harness.calculator.KeyboardLocked());
    harness.host.Destroy(*dialog);
  }
}

TEST_F(ReadDlgTest, SwitchesTheLineSpeedForTheTransferAndBack) {
  harness.shared.exchange.speed = 57600;
  harness.shared.exchange.pRead = 20000;  // limited when the timer starts
  Open();
  Choose(0, "0", "1");
  w->Click(kReadStartButton);
  // The period of 20000 in the settings is cut to 10000 when the timer is set, while the setting
  // itself is left for this to act on at the start.
  EXPECT_EQ(w->TimerPeriod(kReadTimerId), 10000);
  harness.Requests();
  // One tick must move both ends. If the calculator changed its speed and the line did not, or the
  // other way round, the select that follows would not be understood.
  w->Tick(kReadTimerId);
  EXPECT_EQ(harness.shared.line.lineSpeed, 57600);
  EXPECT_EQ(harness.calculator.LineSpeed(), 57600);
  Run();
  // The switch back is sent after the last unit and still at the high speed, since the calculator
  // listens at 57600 until it has taken that request.
  EXPECT_EQ(harness.Requests(), "speed13 sel128:0 read128 speed9");
  EXPECT_EQ(Log(), "Программа ZQ\r\nНачальная страница 0, всего страниц 1\r\n"_s + kConnected +
                       "Скорость 57600 бит/с \r\nВсе страницы считаны\r\nСкорость 9600 бит/с\r\n"
                       "Считывание завершено\r\n"_s);
  EXPECT_EQ(harness.shared.line.lineSpeed, 9600);
  EXPECT_EQ(harness.calculator.LineSpeed(), 9600);
}

TEST_F(ReadDlgTest, ASpeedWithoutACodeOfItsOwnKeepsBothSidesAt9600) {
  // 56000 (only a hand-edited profile holds it) is sent as code 9, so the
  // calculator stays at 9600; the line must stay there too, or every later
  // request of the transfer would go unheard.
  harness.shared.exchange.speed = 56000;
  Open();
  Choose(0, "0", "1");
  w->Click(kReadStartButton);
  harness.Requests();
  Run();
  // No second "speed9" follows the data: both sides stayed at 9600, so there is nothing to switch
  // back.
  EXPECT_EQ(harness.Requests(), "speed9 sel128:0 read128");
  EXPECT_EQ(Log(), "Программа ZQ\r\nНачальная страница 0, всего страниц 1\r\n"_s + kConnected +
                       "Скорость 56000 бит/с \r\nВсе страницы считаны\r\nСчитывание завершено\r\n"_s);
  EXPECT_EQ(harness.shared.line.lineSpeed, 9600);
}

TEST_F(ReadDlgTest, AFailedSpeedSwitchOnlySlowsTheTransfer) {
  harness.shared.exchange.speed = 19200;
  harness.calculator.Faults().failSpeed = true;
  Open();
  Choose(0, "3", "1");
  w->Click(kReadStartButton);
  Run();
  // The refused speed request is followed by the data requests, and no switch back comes at the
  // end because the speed did not change. The identification is part of this list as it was not
  // taken after the click.
  EXPECT_EQ(harness.Requests(), kIdentify + " speed11 sel128:3 read128");
  EXPECT_EQ(Log(), "Программа ZQ\r\nНачальная страница 3, всего страниц 1\r\n"_s + kConnected +
                       "Скорость 19200 бит/с не установлена\r\nОшибка 5 \r\nCкорость 9600 бит/с\r\n"
                       "Все страницы считаны\r\nСчитывание завершено\r\n"_s);
}

TEST_F(ReadDlgTest, ACalculatorThatDoesNotAnswerStartsNoTimer) {
  struct Case {
    const char* name;
    void (*fault)(LinkHarness&);
    std::string requests;
  };
  // The faulty replies end after a single request, so the identification is not repeated. With
  // port 2 nothing goes out at all, because the harness has no such port to open. The log line is
  // the same in each case and names the port from the settings.
  const Case cases[] = {
      {"silent", [](LinkHarness& b) { b.calculator.Faults().silent = true; }, "id"},
      {"not ZQ", [](LinkHarness& b) { b.calculator.Faults().notZq = true; }, "id"},
      {"other number", [](LinkHarness& b) { b.calculator.Faults().replyAddress = 6; }, "id"},
      {"bad checksum", [](LinkHarness& b) { b.calculator.Faults().badChecksum = true; }, "id"},
      {"missing port", [](LinkHarness& b) { b.shared.exchange.port = 2; }, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkHarness local;
    c.fault(local);
    CReadDlg read(local.shared, *image, *notepad, local.Opener());
    HeadlessWindow& win = local.host.Open(read);
    // The decimal item needs no range, so the start gets as far as the connection without any edit
    // being filled.
    win.Choose(kReadKindList, 1);
    win.Click(kReadStartButton);
    std::string port = std::to_string(local.shared.exchange.port);
    EXPECT_EQ(win.Text(kReadLog),
              "Десятичные данные\r\nПоследовательный порт "_s + port + " сетевой номер 5 - нет связи\r\n"_s);
    EXPECT_FALSE(win.IsTimerSet(kReadTimerId));
    // The start button stays enabled, so the user can try again once the calculator is connected.
    EXPECT_TRUE(win.IsItemEnabled(kReadStartButton));
    EXPECT_EQ(local.Requests(), c.requests);
  }
}

TEST_F(ReadDlgTest, AFailedUnitEndsTheReadAndKeepsTheUnitsBeforeIt) {
  struct Case {
    const char* name;
    int item;
    void (*fault)(sim::SimFaults&);
    int unitsRead;
    std::string failureLine;
  };
  // The units kept are those before the failing one: pages 10 and 11 when the select of page 12
  // fails, group 300 when that of 301 fails. For the silence, 6 requests of the identification and
  // 2 for each of blocks 0 to 2 are answered, so the first one lost is the select of block 3. The
  // failure line tells a failed select from a failed read.
  const Case cases[] = {
      {"select", 0, [](sim::SimFaults& f) { f.failSelectArea = 128, f.failSelectUnit = 12; }, 2,
       "Страница 12 не установлена\r\n"_s},
      {"silence", 2, [](sim::SimFaults& f) { f.silentAfter = 6 + 2 * 3; }, 3, "Номер блока 3 не установлен\r\n"_s},
      {"error reply", 3,
       [](sim::SimFaults& f) { f.errorCommand = 16, f.errorB = 131, f.errorC = 17, f.errorCode = 9; }, 0,
       "Строка 0 не считана\r\n"_s},
      {"select screen", 5, [](sim::SimFaults& f) { f.failSelectArea = 132, f.failSelectUnit = 7; }, 7,
       "Номер строки экрана 7 не установлен\r\n"_s},
      {"select group", 4, [](sim::SimFaults& f) { f.failSelectArea = 136, f.failSelectUnit = 301; }, 1,
       "Номер группы 301 не установлен\r\n"_s},
      {"main screen", 6,
       [](sim::SimFaults& f) { f.errorCommand = 16, f.errorB = 132, f.errorC = 33, f.errorCode = 2; }, 0,
       "Строка экрана 0 не считана\r\n"_s},
      // An error reply with code 0 passes for success but brings no unit: the
      // block is not read, not filled from an empty buffer.
      {"error code 0", 1,
       [](sim::SimFaults& f) { f.errorCommand = 16, f.errorB = 129, f.errorC = 17, f.errorCode = 0; }, 0,
       "Блок данных 0 не считан\r\n"_s},
      // Nor does it when zeros follow its code, past the unit's size or up to it.
      {"error code 0, padded past a line", 3,
       [](sim::SimFaults& f) {
         // The code byte and 239 zeros make 240 bytes, far more than the 24 of a text line, so a
         // check for enough bytes would accept this reply.
         f.errorCommand = 16, f.errorB = 131, f.errorC = 17, f.errorCode = 0, f.padReplies = 239;
       },
       0, "Строка 0 не считана\r\n"_s},
      {"error code 0, padded to a group", 4,
       [](sim::SimFaults& f) {
         // The code byte and 31 zeros make exactly the 32 bytes of a group, so the length alone
         // cannot tell this reply from a good one.
         f.errorCommand = 16, f.errorB = 136, f.errorC = 17, f.errorCode = 0, f.padReplies = 31;
       },
       0, "Группа 300 не считана\r\n"_s},
      // A good reply longer than the unit is not the unit either.
      {"longer reply", 2, [](sim::SimFaults& f) { f.padReplies = 1; }, 0, "Блок данных 0 не считан\r\n"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkHarness local;  // a calculator that has counted no request yet
    CReadDlg read(local.shared, *image, *notepad, local.Opener());
    HeadlessWindow& win = local.host.Open(read);
    win.Choose(kReadKindList, c.item);
    auto fill = [&win](int edit, const char* text) { ASSERT_TRUE(win.Paste(edit, text) && win.Leave(edit)); };
    if (c.item == 0) fill(kReadStartPageEdit, "10"), fill(kReadPageCountEdit, "5");
    if (c.item == 4) fill(kReadStartGroupEdit, "300"), fill(kReadEndGroupEdit, "310");
    // Set before the click, since the identification already counts towards the number of requests
    // after which the simulator falls silent.
    c.fault(local.calculator.Faults());
    win.Click(kReadStartButton);
    LinkHarness::RunTimer(win, kReadTimerId);
    const std::string& log = win.Text(kReadLog);
    // A notepad read that fails has locked the keyboard, so the unlock line comes between the
    // failure and the closing line.
    const std::string tail = c.failureLine + (c.item == 4 ? "Блокировка клавиатуры ZQ снята\r\n"_s : "") +
                             "Ошибка при считывании\r\n"_s;
    EXPECT_TRUE(log.ends_with(tail)) << log;
    int stride = c.item == 0 ? 200 : c.item == 2 ? 64 : c.item == 3 ? 24 : c.item == 4 ? 32 : 128;
    int header = c.item == 0 ? 1 : c.item >= 4 ? 4 : 0;
    EXPECT_EQ(image->Length(), static_cast<std::size_t>(header + stride * c.unitsRead));
    if (c.item == 0) {
      // Byte 1 follows the page header and holds the first step of page 10, which is step 1000 of
      // the program memory.
      EXPECT_EQ(zq::test::ImageByte(*image, 1), local.calculator.Memory().program[1000]);
    }
    EXPECT_EQ(read.outcome, kOutcomeFailed);
    EXPECT_FALSE(win.IsTimerSet(kReadTimerId));
    EXPECT_FALSE(local.calculator.KeyboardLocked());
  }
}

// ImageBytes is just what a read of all of an area fills: such an image takes
// the whole read, one byte less refuses its last unit.
TEST_F(ReadDlgTest, AnImageOfTheKindsImageBytesHoldsTheWholeArea) {
  struct Case {
    int item;
    const char* first;
    const char* second;
    FileKind kind;  // as ImageBytes and ExpectedImage name it
    int units;
  };
  const Case cases[] = {
      {0, "0", "100", 'P', 100},       {1, nullptr, nullptr, 'D', 125}, {2, nullptr, nullptr, 'B', 64},
      {3, nullptr, nullptr, 'T', 128}, {4, "0", "16383", 'N', 16384},   {5, nullptr, nullptr, 'I', 8},
      {6, nullptr, nullptr, 'E', 8},
  };
  for (const Case& c : cases) {
    for (std::size_t less : {0, 1}) {
      SCOPED_TRACE(std::string(1, c.kind) + (less ? " one byte less" : ""));
      LinkHarness local;
      FileImage lean = FileImage::Lean();
      // Gives the image exactly the room of the whole area, or one byte less. For the program that
      // is 1 + 100 * 200 = 20001 bytes, for the notepad 4 + 16384 * 32 = 524292. The missing byte
      // belongs to the last unit, so the read gets that far before it fails.
      lean.MakeRoom(CReadDlg::ImageBytes(c.kind) - less);
      CReadDlg read(local.shared, lean, *notepad, local.Opener());
      HeadlessWindow& win = local.host.Open(read);
      win.Choose(kReadKindList, c.item);
      int a = c.item == 4 ? kReadStartGroupEdit : kReadStartPageEdit;
      int b = c.item == 4 ? kReadEndGroupEdit : kReadPageCountEdit;
      if (c.first) {
        ASSERT_TRUE(win.Paste(a, c.first) && win.Leave(a));
        ASSERT_TRUE(win.Paste(b, c.second) && win.Leave(b));
      }
      win.Click(kReadStartButton);
      LinkHarness::RunTimer(win, kReadTimerId);
      EXPECT_EQ(read.outcome == kOutcomeFailed, less == 1) << win.Text(kReadLog);
      if (less == 0) {
        EXPECT_EQ(std::string(lean.View()), ExpectedImage(local.calculator.Memory(), c.kind, 0, c.units));
      }
      EXPECT_EQ(lean.Size(), CReadDlg::ImageBytes(c.kind) - less);  // the image did not grow
    }
  }
  // A kind that the dialog does not read needs no room.
  EXPECT_EQ(CReadDlg::ImageBytes(kKindSource), 0u);
}

TEST_F(ReadDlgTest, AUnitThatWouldLandBeyondTheImageIsRefusedWhole) {
  struct Case {
    const char* name;
    int item;
    std::size_t size;  // bytes the image holds
    std::size_t kept;  // bytes the read may write: header and whole units
    std::string failureLine;
  };
  // In the first case the header and page 10 take 201 bytes, and the 150 left are too few for the
  // 200 of page 11. In the second, 191 bytes hold two blocks of 64 and miss the third by one. In
  // the last, 3 bytes cannot take the header of 4, so nothing is written and the first line is the
  // one reported.
  const Case cases[] = {
      {"second page half out", 0, 1 + 200 + 150, 1 + 200, "Страница 11 не считана\r\n"_s},
      {"third block one byte out", 2, 3 * 64 - 1, 2 * 64, "Блок данных 2 не считан\r\n"_s},
      {"no room for the header", 5, 3, 0, "Строка экрана 0 не считана\r\n"_s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkHarness local;
    // The filling makes a partial write visible: a byte past the kept part that no longer has this
    // value was touched by a unit that should have been refused.
    FileImage lean = FileImage::Lean(std::string(c.size, '\xEE'));
    CReadDlg read(local.shared, lean, *notepad, local.Opener());
    HeadlessWindow& win = local.host.Open(read);
    win.Choose(kReadKindList, c.item);
    if (c.item == 0) {
      ASSERT_TRUE(win.Paste(kReadStartPageEdit, "10") && win.Leave(kReadStartPageEdit));
      ASSERT_TRUE(win.Paste(kReadPageCountEdit, "3") && win.Leave(kReadPageCountEdit));
    }
    win.Click(kReadStartButton);
    LinkHarness::RunTimer(win, kReadTimerId);
    EXPECT_TRUE(win.Text(kReadLog).ends_with(c.failureLine + "Ошибка при считывании\r\n"_s)) << win.Text(kReadLog);
    EXPECT_EQ(read.outcome, kOutcomeFailed);
    ASSERT_EQ(lean.Size(), c.size);  // the image did not grow
    auto rest = lean.Read(c.kept, c.size - c.kept);
    EXPECT_TRUE(std::all_of(rest.begin(), rest.end(), [](std::uint8_t b) { return b == 0xEE; }));
    if (c.item == 0) {
      // The length is what the read has filled, 201 bytes here, while the size is the room the
      // image holds, still 351.
      EXPECT_EQ(lean.Length(), c.kept);
      EXPECT_EQ(zq::test::ImageByte(lean, 0), 10);
      // Step 99 of page 10 is at byte 1 + 2 * 99 = 199 of the image, so the page before the
      // refused one is complete.
      EXPECT_EQ(zq::test::ImageByte(lean, 199), local.calculator.Memory().program[1099]);
    }
  }
}

TEST_F(ReadDlgTest, NotepadReadLocksTheKeyboardAndAFailedLockEndsIt) {
  harness.calculator.Faults().failLock = true;
  Open();
  Choose(4, "0", "1");
  w->Click(kReadStartButton);
  harness.Requests();
  // The speed tick and the lock tick; the second also closes the transfer. The unlock is sent
  // although the lock failed.
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(harness.Requests(), "lock poll unlock poll");
  EXPECT_EQ(Log(), "Блокнот ZQ\r\nНачальная группа 0, конечная группа 1\r\n"_s + kConnected + kSpeed9600 +
                       "Блокировка клавиатуры ZQ не выполнена\r\nБлокировка клавиатуры ZQ снята\r\n"
                       "Ошибка при считывании\r\n"_s);
  EXPECT_FALSE(dialog->DataStarted());
}

TEST_F(ReadDlgTest, BusyPollsRepeatUntilTheCalculatorIsReady) {
  harness.calculator.Faults().busyPolls = 3;
  Open();
  Choose(4, "7", "7");
  w->Click(kReadStartButton);
  harness.Requests();
  Run();
  // The busy count applies to the lock and to the unlock alike: three busy answers and one ready
  // one make four polls after each. No data request goes out before the ready answer.
  EXPECT_EQ(harness.Requests(), "lock poll poll poll poll sel136:7 read136 unlock poll poll poll poll");
  EXPECT_TRUE(Log().ends_with("Считывание завершено\r\n"_s));
}

TEST_F(ReadDlgTest, TheClosingStepsOfANotepadReadMoveTheProgressToItsEnd) {
  Open();
  Choose(4, "3", "4");
  w->Click(kReadStartButton);
  // Speed, lock and groups 3 and 4, so that the next tick is the closing one.
  for (int i = 0; i < 4; ++i) w->Tick(kReadTimerId);
  std::vector<int> shown;
  // The observer runs inside the tick and catches the positions between its steps, which are gone
  // when the tick returns. Repeated calls at the same position are reduced to one entry below.
  w->SetObserver([&](int id, const std::string&) {
    if (id == framework::kStaticId) shown.push_back(w->ProgressPosition(kReadProgress));
  });
  w->Tick(kReadTimerId);
  shown.erase(std::unique(shown.begin(), shown.end()), shown.end());
  EXPECT_EQ(shown, (std::vector<int>{5, 6}));  // after the unlock, after the final line
  EXPECT_EQ(w->ProgressRange(kReadProgress), std::make_pair(0, 6));
}

TEST_F(ReadDlgTest, StoppingANotepadReadUnlocksWithoutTheEndLine) {
  Open();
  Choose(4, "0", "99");
  w->Click(kReadStartButton);
  // Speed, lock and groups 0 to 2, which is where the three groups in the length check come from.
  for (int i = 0; i < 5; ++i) w->Tick(kReadTimerId);
  harness.Requests();
  ASSERT_TRUE(w->Click(kReadStopButton));
  EXPECT_EQ(harness.Requests(), "unlock poll");
  EXPECT_TRUE(
      Log().ends_with("Блокировка клавиатуры ZQ\r\nСчитывание остановлено\r\n"
                      "Блокировка клавиатуры ZQ снята\r\n"_s));
  EXPECT_EQ(dialog->outcome, kOutcomeStopped);
  // One short of the maximum: the unlock is counted, but the final line that would bring the last
  // step is not written after a stop.
  EXPECT_EQ(w->ProgressPosition(kReadProgress), dialog->progressMax - 1);
  EXPECT_FALSE(w->IsTimerSet(kReadTimerId));
  EXPECT_EQ(image->Length(), 4u + 3 * 32);  // three groups read before the stop
}

// A notepad read cut short is a smaller notepad file: its header and the store
// name the groups it holds, not those asked for (which would read as zeros).
TEST_F(ReadDlgTest, ANotepadReadCutShortNamesTheGroupsItHolds) {
  struct Case {
    const char* name;
    int dataTicks;     // before the stop; -1: run until the fault ends it
    int failingGroup;  // the select of this group fails; -1: none
    int groupsRead;
  };
  // Two ticks for speed and lock come before the data ticks. The "left" case ends with the exit
  // button and the other timed one with the stop button. A failing group of 302 leaves 300 and
  // 301, one of 300 leaves none.
  const Case cases[] = {
      {"stopped", 3, -1, 3},    {"left", 2, -1, 2}, {"failed", -1, 302, 2}, {"failed at the first group", -1, 300, 0},
      {"complete", -1, -1, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkHarness local;
    CReadDlg read(local.shared, *image, *notepad, local.Opener());
    HeadlessWindow& win = local.host.Open(read);
    win.Choose(kReadKindList, 4);
    ASSERT_TRUE(win.Paste(kReadStartGroupEdit, "300") && win.Leave(kReadStartGroupEdit));
    ASSERT_TRUE(win.Paste(kReadEndGroupEdit, "310") && win.Leave(kReadEndGroupEdit));
    if (c.failingGroup >= 0)
      local.calculator.Faults().failSelectArea = 136, local.calculator.Faults().failSelectUnit = c.failingGroup;
    win.Click(kReadStartButton);
    if (c.dataTicks < 0) {
      LinkHarness::RunTimer(win, kReadTimerId);
    } else {
      for (int i = 0; i < 2 + c.dataTicks; ++i) win.Tick(kReadTimerId);
      // Made a string view so that the characters are compared; comparing the two pointers would
      // say nothing about the text.
      win.Click(std::string_view(c.name) == "left" ? kReadExitButton : kReadStopButton);
    }
    EXPECT_FALSE(local.calculator.KeyboardLocked());
    // Three groups read give 302, eleven give 310. With none read the header still names 300 while
    // the image ends after its 4 header bytes.
    const int last = 300 + std::max(c.groupsRead, 1) - 1;  // an image names one group at least
    EXPECT_EQ(image->Length(), 4u + 32u * static_cast<std::size_t>(c.groupsRead));
    EXPECT_EQ(zq::test::ImageByte(*image, 0) + 256 * zq::test::ImageByte(*image, 1), 300);
    EXPECT_EQ(zq::test::ImageByte(*image, 2) + 256 * zq::test::ImageByte(*image, 3), last);
    EXPECT_EQ(notepad->firstGroup, 300);
    EXPECT_EQ(notepad->lastGroup, last);
    EXPECT_EQ(read.endGroupText, std::to_string(last));
    // The exit button has closed the window in the "left" case, so the edit is read only while the
    // window is open; the dialog's own text is checked in both situations.
    if (win.IsOpen()) {
      EXPECT_EQ(win.Text(kReadEndGroupEdit), std::to_string(last));  // what a next "Считать" reads to
    }
    // The header is cut off on both sides, because for 0 groups the expected one would name 299 as
    // the last group while the dialog keeps 300.
    EXPECT_EQ(std::string(image->View().substr(4)),
              ExpectedImage(local.calculator.Memory(), kKindNotepad, 300, c.groupsRead).substr(4));
  }
}

TEST_F(ReadDlgTest, AStoppedReadWhoseUnlockFailsEndsAsFailed) {
  Open();
  Choose(4, "0", "99");
  w->Click(kReadStartButton);
  for (int i = 0; i < 4; ++i) w->Tick(kReadTimerId);
  sim::SimFaults& f = harness.calculator.Faults();
  // Set after the lock and two groups have gone through, so the fault meets the unlock that the
  // stop sends.
  f.errorCommand = 48, f.errorB = 160, f.errorC = 129, f.errorCode = 3;  // unlock keyboard
  ASSERT_TRUE(w->Click(kReadStopButton));
  EXPECT_TRUE(
      Log().ends_with("Считывание остановлено\r\nБлокировка клавиатуры ZQ не снята\r\n"
                      "Ошибка при считывании\r\n"_s))
      << Log();
  // The failed unlock overrides the stop: the outcome becomes failed, the closing failure line is
  // written, and with it the progress reaches its maximum instead of ending one short.
  EXPECT_EQ(dialog->outcome, kOutcomeFailed);
  EXPECT_EQ(w->ProgressPosition(kReadProgress), dialog->progressMax);
}

TEST_F(ReadDlgTest, AFailedUnlockOrSwitchBackIsKeptAsWhatTheCalculatorWasLeftIn) {
  struct Case {
    const char* name;
    int item;  // 4 the notepad (groups 0 and 1), 3 the text
    int failUnlock, failSpeedBack;
    bool locked;
    int speed;
  };
  // In the first case the speed is back at 9600, so a failed unlock does not keep the switch back
  // from being tried. The text read does not lock the keyboard, so there only the speed can be
  // left behind.
  const Case cases[] = {
      {"notepad, unlock", 4, 1, 0, true, 9600},
      {"notepad, both", 4, 1, 1, true, 19200},
      {"text, switch back", 3, 0, 1, false, 19200},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LinkHarness local;
    local.shared.exchange.speed = 19200;
    local.calculator.Faults().failUnlock = c.failUnlock;
    local.calculator.Faults().failSpeedBack = c.failSpeedBack;
    CReadDlg read(local.shared, *image, *notepad, local.Opener());
    HeadlessWindow& win = local.host.Open(read);
    ASSERT_TRUE(win.Choose(kReadKindList, c.item));
    if (c.item == 4) {
      ASSERT_TRUE(win.Paste(kReadEndGroupEdit, "1") && win.Leave(kReadEndGroupEdit));
    }
    win.Click(kReadStartButton);
    LinkHarness::RunTimer(win, kReadTimerId);
    EXPECT_TRUE(win.Text(kReadLog).ends_with("Ошибка при считывании\r\n"_s)) << win.Text(kReadLog);
    // What the dialog remembers is compared with the expected state, and then the simulator
    // itself, so the record cannot drift from what really happened.
    EXPECT_EQ(read.left.keyboardLocked, c.locked);
    EXPECT_EQ(read.left.lineSpeed, c.speed);
    EXPECT_EQ(local.calculator.KeyboardLocked(), c.locked);
    EXPECT_EQ(local.calculator.LineSpeed(), c.speed);
  }
}

TEST_F(ReadDlgTest, LeavingDuringATransferGivesTheCalculatorItsKeyboardAndSpeedBack) {
  for (int exitId : {kReadExitButton, framework::kIdCancel}) {
    harness.shared.exchange.speed = 38400;
    Open();
    Choose(4, "0", "50");
    w->Click(kReadStartButton);
    for (int i = 0; i < 4; ++i) w->Tick(kReadTimerId);
    ASSERT_TRUE(harness.calculator.KeyboardLocked());
    harness.Requests();
    if (exitId == kReadExitButton) w->Click(kReadExitButton);
    else w->PressEscape();
    // The unlock goes out before the switch back, while both sides are still at 38400.
    EXPECT_EQ(harness.Requests(), "unlock poll speed9");
    EXPECT_FALSE(w->IsOpen());
    EXPECT_FALSE(harness.calculator.KeyboardLocked());
    EXPECT_EQ(harness.calculator.LineSpeed(), 9600);
    EXPECT_EQ(harness.shared.line.lineSpeed, 9600);
    // Read from the dialog and not from the window, which is closed by now; the dialog object
    // lives on until the next Open.
    EXPECT_TRUE(
        dialog->log.ends_with("Считывание остановлено\r\nБлокировка клавиатуры ZQ снята\r\n"
                              "Скорость 9600 бит/с\r\n"_s));
  }
  // Leaving an idle dialog sends nothing.
  Open();
  w->Click(kReadExitButton);
  EXPECT_EQ(harness.Requests(), "");
}

TEST_F(ReadDlgTest, ATickWhileBusyOrOfAnotherTimerDoesNothing) {
  Open();
  Choose(1);
  w->Click(kReadStartButton);
  harness.Requests();
  // Stands for a tick that arrives while an earlier one is still at work. It must not advance the
  // step or send anything, or two exchanges would mix on the line.
  dialog->busy = 1;
  w->Tick(kReadTimerId);
  EXPECT_EQ(dialog->step, kStepSpeed);
  dialog->busy = 0;
  // An unknown timer number is ignored even when the dialog is idle, and it must leave the busy
  // mark at 0, or the dialog's own ticks would be refused afterwards.
  dialog->OnTimer(7);
  EXPECT_EQ(dialog->step, kStepSpeed);
  EXPECT_EQ(dialog->busy, 0);
  EXPECT_EQ(harness.Requests(), "");
}

}  // namespace
}  // namespace zq
