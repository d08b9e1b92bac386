// "Записать файл..." through its window against zqsim: every writable kind
// sent from an opened file and found in the calculator's memory, a stop in
// the middle of each (no save, unlocked, at 9600), and the read-only box of a
// screen file.
#include <gtest/gtest.h>

#include <QMessageBox>

#include "link/ReadWriteCommands.h"
#include "link/WriteDlgResource.h"
#include "tests/qt/LinkWindowHarness.h"

namespace zq::qt::testing {
namespace {

// A program file of `pages` pages from `startPage`: its command bytes.
std::string ProgramFile(int startPage, int pages, const std::string& commands) {
  // The first byte is the start page, then each of a page's 100 cells takes two bytes, its command
  // and a zero: two pages make 1 + 400 bytes. `commands` must hold at least 100 characters per
  // page; the 90 pages of the stop test take 9000 of the 10000 given.
  std::string file(1, static_cast<char>(startPage));
  for (int i = 0; i < pages * 100; ++i) file += std::string{commands[static_cast<std::size_t>(i)], '\0'};
  return file;
}

struct WriteCase {
  std::string name;
  std::string file;
  std::string extension;  // of zqsim's dump
  int area;
};

// The first test picks the cases by index to compare them with the dumps, so their order matters.
// The notepad header holds two numbers, low byte first: 100 and 110, so 11 groups of 32 bytes
// follow. It needs its explicit length, as a plain literal would end at the first zero.
std::vector<WriteCase> EveryKind(int programPages) {
  return {
      {"p.zqp", ProgramFile(3, programPages, Pattern(10000, 11)), "zqp", kAreaProgram},
      {"d.zqd", Pattern(8000, 12), "zqd", kAreaDecimal},
      {"b.zqb", Pattern(4096, 13), "zqb", kAreaBinary},
      {"t.zqt", Pattern(3072, 14), "zqt", kAreaText},
      {"n.zqn", std::string("\x64\0\x6E\0", 4) + Pattern(11 * 32, 15), "zqn", kAreaNotepad},
  };
}

// Compares beginnings only. Callers end the prefix with a space, so that "c 129 " cannot match a
// longer number such as 1290.
bool Sent(const std::vector<std::string>& log, const std::string& start) {
  for (const std::string& line : log)
    if (line.starts_with(start)) return true;
  return false;
}

// One simulator takes all five kinds in turn, and the dumps are compared only after the last, so a
// write that spoils an area filled before it shows too.
TEST(QtWriteWindow, WritesEveryKindIntoTheCalculator) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  LinkWindowHarness harness("write-window");
  ASSERT_TRUE(harness.StartSim({"--net", std::to_string(kNet)}));
  harness.StartApp("Num=1\r\nZQ=5\r\nPWrite9600=1\r\n");
  const std::vector<WriteCase> cases = EveryKind(2);
  for (const WriteCase& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(harness.app->OnDropFiles(harness.Put(c.name, c.file)));
    ASSERT_TRUE(harness.RunCommand(command::kLinkWrite, [&](QtDriver& d) {
      if (c.area == kAreaProgram) {
        ASSERT_TRUE(d.Paste(kWriteStartPageEdit, "10"));  // pages 3, 4 to 10, 11
      }
      ASSERT_TRUE(d.Click(kWriteStartButton)) << d.Text(kWriteLog);
      ASSERT_TRUE(WaitFor([&] { return d.Text(kWriteLog).ends_with("Передача завершена\r\n"_cp); }))
          << d.Text(kWriteLog);
      d.Settle();  // the tick that wrote it has the buttons still to set
      if (c.area == kAreaProgram) {
        EXPECT_NE(d.Text(kWriteLog).find("Начальная страница изменена, в файле 3\r\n"_cp), std::string::npos);
      }
      ASSERT_TRUE(d.Click(kWriteExitButton));
    }));
  }
  const std::vector<std::string> log = harness.SimLog();
  for (int area : {kAreaProgram, kAreaDecimal, kAreaBinary, kAreaText})
    EXPECT_TRUE(Sent(log, "net 5 cmd 48 b " + std::to_string(area) + " c 129 ")) << "no save of area " << area;
  // Area 136 is the notepad: its write ends without the save request that the other four kinds
  // need.
  EXPECT_FALSE(Sent(log, "net 5 cmd 48 b 136 c 129 "));

  const std::string program = harness.Dump("zqp");
  ASSERT_GE(program.size(), 1u + 2 * 1200);
  std::string pages;
  // Behind the start page byte each cell has two bytes with the command first, so cell 1000 lies
  // at 2001 and cell 1199 at 2399. Pages 10 and 11 are these 200 cells.
  for (int cell = 1000; cell < 1200; ++cell) pages += program[1 + 2 * static_cast<std::size_t>(cell)];
  EXPECT_EQ(pages, Pattern(10000, 11).substr(0, 200));
  EXPECT_EQ(harness.Dump("zqd"), cases[1].file);
  EXPECT_EQ(harness.Dump("zqb"), cases[2].file);
  EXPECT_EQ(harness.Dump("zqt"), cases[3].file);
  const std::string notepad = harness.Dump("zqn");
  ASSERT_GE(notepad.size(), 4u + 111 * 32);
  // Group 100 starts at 4 + 3200 = 3204 in the dump. The file's own header is cut off, since the
  // dump has a different one in front of the whole area.
  EXPECT_EQ(notepad.substr(4 + 100 * 32, 11 * 32), cases[4].file.substr(4));
}

TEST(QtWriteWindow, AStopInTheMiddleOfEachKindSavesNothingUnlocksAndReturnsTo9600) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  LinkWindowHarness harness("write-stop");
  ASSERT_TRUE(harness.StartSim({"--net", std::to_string(kNet)}));
  harness.StartApp("Num=1\r\nZQ=5\r\nSpeed=57600\r\nPWrite=15\r\n");
  for (const WriteCase& c : EveryKind(90)) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(harness.app->OnDropFiles(harness.Put(c.name, c.file)));
    // The log keeps growing over the kinds, so only the lines from this point on belong to the
    // current write.
    const std::size_t before = harness.SimLog().size();
    ASSERT_TRUE(harness.RunCommand(command::kLinkWrite, [&](QtDriver& d) {
      ASSERT_TRUE(d.Click(kWriteStartButton)) << d.Text(kWriteLog);
      // Waits until some of the data has gone out, so that the stop falls inside the transfer and
      // not before it.
      ASSERT_TRUE(WaitFor([&] { return d.ProgressPosition(kWriteProgress) >= 3; })) << d.Text(kWriteLog);
      ASSERT_TRUE(d.Click(kWriteStopButton));
      // The start button comes back once the stop is dealt with; only then are the closing log
      // lines complete.
      ASSERT_TRUE(WaitFor([&] { return d.Usable(kWriteStartButton); }));
      EXPECT_TRUE(d.Text(kWriteLog).ends_with(
          "Передача остановлена\r\nБлокировка клавиатуры ZQ снята\r\nСкорость 9600 бит/с\r\n"_cp))
          << d.Text(kWriteLog);
      ASSERT_TRUE(d.Click(kWriteExitButton));
    }));
    const std::vector<std::string> log = harness.SimLog();
    EXPECT_FALSE(Sent({log.begin() + static_cast<long>(before), log.end()},
                      "net 5 cmd 48 b " + std::to_string(c.area) + " c 129 "));
    ExpectUnlockedAt9600(harness, true);
  }
}

TEST(QtWriteWindow, AScreenFileGetsTheReadOnlyBoxAndNoWindow) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  LinkWindowHarness harness("write-screen");
  ASSERT_TRUE(harness.StartSim({"--net", std::to_string(kNet)}));
  harness.StartApp("Num=1\r\nZQ=5\r\n");
  ASSERT_TRUE(harness.app->OnDropFiles(harness.Put("s.zqi", std::string("\0\0\x80\x40", 4) + Pattern(1024, 16))));
  const int windowsBefore = harness.host.Created();
  QString shown;
  // The function captures itself by reference to arm the next timer, so it has to outlive the
  // command below. `triesLeft` is captured by value, because the call that set the timer has
  // returned when it fires. 500 tries 10 ms apart give the box about five seconds.
  std::function<void(int)> answer = [&](int triesLeft) {
    QTimer::singleShot(10, [&, triesLeft] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
        shown = box->text();
        EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
        box->button(QMessageBox::Ok)->click();
      } else if (triesLeft > 0) {
        answer(triesLeft - 1);
      }
    });
  };
  // Armed before the command, which does not return while the box is up; the timer fires in the
  // box's own event loop.
  answer(500);
  harness.app->OnCommand(command::kLinkWrite);
  EXPECT_EQ(ToCp1251(shown), CrLfToLf(std::string(kScreenReadOnlyText))) << shown.toStdString();
  EXPECT_EQ(harness.host.Created(), windowsBefore);
  // An empty log shows that not even a status request went out to the calculator.
  EXPECT_TRUE(harness.SimLog().empty());
}

}  // namespace
}  // namespace zq::qt::testing
