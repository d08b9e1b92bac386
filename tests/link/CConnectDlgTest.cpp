/*
 * Runs the connect dialog without a window system or real ports: a headless host drives its
 * controls while simulated calculators answer on the ports a test names. A test fills the line,
 * opens the dialog, clicks or types, and ticks the search timer by hand, so no real time passes.
 * It then compares the log, the progress, the shared current calculator and the profile writes.
 * Finding a calculator changes only the shared state; the profile is written when the dialog is
 * left by its exit button.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/Cp1251.h"
#include "framework/HeadlessDialogHost.h"
#include "link/CConnectDlg.h"
#include "link/ConnectDialogResource.h"
#include "sim/SimSerialDevice.h"
#include "tests/link/DialogTestProfile.h"

namespace zq {
namespace {

using framework::HeadlessWindow;
using framework::kIdOk;

class ConnectDlgTest : public ::testing::Test {
 protected:
  // The calculators answer on every port in `ports`; the other ports are missing.
  CConnectDlg& Make(std::set<int> ports) {
    // Assigning a new dialog destroys the one from an earlier call, so references to that one must
    // not be used afterwards.
    dialog_ = std::make_unique<CConnectDlg>(shared, profile, sim::SimPortOpener(line, std::move(ports), &portLog));
    return *dialog_;
  }
  HeadlessWindow& Open(std::set<int> ports) { return host.Open(Make(std::move(ports))); }

  // Ticks the search timer until the search ends; the number of ticks.
  static int RunSearch(HeadlessWindow& w) {
    // The tick that ends the search still counts; the one after it finds no timer and returns
    // false. The limit stops a search that would never end.
    int ticks = 0;
    while (w.Tick(kSearchTimerId) && ticks < 100000) ++ticks;
    return ticks;
  }

  static std::string Found(int port, int number) {
    return "ZQ-SIM " + std::to_string(number) + std::string(" - порт "_cp) + std::to_string(port) +
           std::string(" номер "_cp) + std::to_string(number) + "\r\n\t" + std::string("Симулятор ZQ"_cp) + "\r\n\t" +
           std::string("Версия 1.0"_cp) + "\r\n";
  }

  sim::SimLine line;
  sim::SimPortLog portLog;
  SharedState shared;
  testing::MemoryProfile profile;
  framework::HeadlessDialogHost host;
  // Declared last and so destroyed first, while the line, log, shared state and profile it was
  // given still exist.
  std::unique_ptr<CConnectDlg> dialog_;
};

TEST_F(ConnectDlgTest, OpensOnTheCurrentPortOnlyWhenTheScanFoundIt) {
  struct Case {
    int current;
    std::set<int> ports;
    int selected;
  };
  // Port 3 is selected only when it is among the ports found. A missing port, -1 for none and 21
  // beyond the last all fall back to entry 0, which stands for all ports.
  const Case cases[] = {{3, {1, 3}, 3}, {3, {1, 2}, 0}, {-1, {1}, 0}, {21, {1}, 0}};
  for (const Case& c : cases) {
    shared.exchange.port = c.current;
    CConnectDlg& d = Make(c.ports);
    HeadlessWindow& w = host.Open(d);
    EXPECT_EQ(w.ListSelection(kConnectPortListId), c.selected) << c.current;
    EXPECT_EQ(d.chosenPort, c.selected);
    // Each port found adds 256 steps, one for each number from 0 to 255: ports 1 and 3 give 512.
    EXPECT_EQ(w.ProgressRange(kConnectProgressId), (std::pair<int, int>{0, 256 * static_cast<int>(c.ports.size())}));
  }
  HeadlessWindow& w = *host.WindowOf(*dialog_);
  const auto items = w.ListItems(kConnectPortListId);
  // Entry 0 plus 20 ports, so the index in the list is the port number itself.
  ASSERT_EQ(items.size(), 21u);
  EXPECT_EQ(items[0], "Все"_cp);
  EXPECT_EQ(items[1], "COM1");
  EXPECT_EQ(items[20], "COM20");
  EXPECT_EQ(w.Focus(), kConnectCheckId);
  EXPECT_FALSE(w.IsItemEnabled(kConnectStopId));
  EXPECT_EQ(w.Limit(kConnectNumberId), 3);
  EXPECT_EQ(portLog.written, "");  // a scan sends nothing
}

TEST_F(ConnectDlgTest, SetIsEnabledOnlyForAPortAndANumber) {
  shared.exchange.port = 2;
  shared.exchange.network = 9;
  HeadlessWindow& w = Open({2});
  EXPECT_EQ(w.Text(kConnectNumberId), "9");
  EXPECT_TRUE(w.IsItemEnabled(kConnectSetId));
  // All ports at once cannot become the current one, so the button goes off even though the number
  // is still there.
  w.Choose(kConnectPortListId, 0);
  EXPECT_FALSE(w.IsItemEnabled(kConnectSetId));
  w.Choose(kConnectPortListId, 4);
  EXPECT_TRUE(w.IsItemEnabled(kConnectSetId));
  w.Paste(kConnectNumberId, "");
  EXPECT_FALSE(w.IsItemEnabled(kConnectSetId));
}

TEST_F(ConnectDlgTest, ANumberOutOfRangeEmptiesTheEditAndEmptyMeansAll) {
  CConnectDlg& d = Make({1});
  HeadlessWindow& w = host.Open(d);
  // Three digits fit the limit of the edit, but 300 is above 255. The text is cleared and the
  // number becomes -1, which searches all numbers.
  w.Type(kConnectNumberId, "300");
  EXPECT_EQ(w.Text(kConnectNumberId), "");
  EXPECT_EQ(d.chosenNumber, -1);
  w.Type(kConnectNumberId, "25");
  EXPECT_EQ(d.chosenNumber, 25);
  w.Paste(kConnectNumberId, "");
  w.Leave(kConnectNumberId);
  EXPECT_EQ(d.chosenNumber, -1);
  EXPECT_EQ(d.numberText, "");
}

TEST_F(ConnectDlgTest, SetMakesThePairCurrentAndWritesNothing) {
  HeadlessWindow& w = Open({1});
  w.Choose(kConnectPortListId, 4);
  w.Type(kConnectNumberId, "9");
  w.Click(kConnectSetId);
  EXPECT_EQ(shared.exchange.port, 4);
  EXPECT_EQ(shared.exchange.network, 9);
  // The pair holds for this run only; setting it must not reach the profile.
  EXPECT_TRUE(profile.writes.empty());
  EXPECT_EQ(portLog.written, "");
}

TEST_F(ConnectDlgTest, OnePortAndOneNumberIsOneIdentification) {
  line.Add(7);
  CConnectDlg& d = Make({1, 2});
  HeadlessWindow& w = host.Open(d);
  w.Choose(kConnectPortListId, 2);
  w.Type(kConnectNumberId, "7");
  w.Click(kConnectCheckId);
  EXPECT_EQ(w.TimerPeriod(kSearchTimerId), 500);
  EXPECT_EQ(w.Focus(), kConnectStopId);
  EXPECT_FALSE(w.IsItemEnabled(kConnectCheckId));
  EXPECT_FALSE(w.IsItemEnabled(kConnectPortListId));
  // One tick both identifies number 7 and ends the search, since there is no other port or number
  // to try.
  EXPECT_EQ(RunSearch(w), 1);
  EXPECT_EQ(line.Requests().size(), 6u);  // texts 0 to 5
  EXPECT_EQ(d.log, "COM2\r\n" + Found(2, 7) + std::string("Поиск завершен\r\n"_cp));
  EXPECT_EQ(w.Text(kConnectLogId), d.log);
  EXPECT_EQ(shared.exchange.port, 2);
  EXPECT_EQ(shared.exchange.network, 7);
  EXPECT_EQ(w.Focus(), kConnectCheckId);
  EXPECT_TRUE(w.IsItemEnabled(kConnectCheckId));
  EXPECT_FALSE(w.IsItemEnabled(kConnectStopId));
}

TEST_F(ConnectDlgTest, AChosenPortTheScanMissedIsReportedAndNothingIsSent) {
  HeadlessWindow& w = Open({1});
  // Port 5 can be chosen because the list always shows all 20, whether the scan found them or not.
  w.Choose(kConnectPortListId, 5);
  w.Click(kConnectCheckId);
  EXPECT_EQ(RunSearch(w), 1);
  EXPECT_EQ(dialog_->log, std::string("Порт COM5 не обнаружен\r\nПоиск завершен\r\nZQ отсутствует\r\n"_cp));
  EXPECT_EQ(portLog.written, "");
  // Starting a search clears the current calculator, and nothing was found to replace it.
  EXPECT_EQ(shared.exchange.port, -1);
  EXPECT_EQ(shared.exchange.network, -1);
}

TEST_F(ConnectDlgTest, AllNumbersOnOnePortFindsBothAndExitStoresTheFirst) {
  line.Add(1);
  line.Add(5);
  shared.exchange.port = 4;  // not found by the scan: the list opens on "Все"
  CConnectDlg& d = Make({1});
  HeadlessWindow& w = host.Open(d);
  w.Click(kConnectCheckId);
  EXPECT_EQ(shared.exchange.port, -1);  // no calculator is current while searching
  // This first tick tries number 0, where nobody answers, and moves the progress to 1.
  ASSERT_TRUE(w.Tick(kSearchTimerId));
  EXPECT_EQ(w.ProgressPosition(kConnectProgressId), 1);
  EXPECT_EQ(RunSearch(w), 256);  // numbers 1 to 255, then the tick that finds no port left
  EXPECT_EQ(d.log, "COM1\r\n" + Found(1, 1) + Found(1, 5) + std::string("Поиск завершен\r\n"_cp));
  EXPECT_EQ(d.foundCount, 2);
  // Two calculators were found, and the first one becomes current, not the last.
  EXPECT_EQ(shared.exchange.port, 1);
  EXPECT_EQ(shared.exchange.network, 1);
  EXPECT_EQ(w.ProgressPosition(kConnectProgressId), 256);
  EXPECT_TRUE(profile.writes.empty());
  w.Click(kIdOk);
  EXPECT_FALSE(w.IsOpen());
  // Written only by this click; the check before it shows that the search itself stored nothing.
  EXPECT_EQ(profile.writes, (std::vector<std::string>{"Port/Num=1", "Port/ZQ=1"}));
}

TEST_F(ConnectDlgTest, OnOneChosenPortTheProgressIsThePortsFoundTimesTheNumber) {
  line.Add(9);
  HeadlessWindow& w = Open({1, 2, 3});
  w.Choose(kConnectPortListId, 2);
  w.Click(kConnectCheckId);
  // Pairs of the number reached and the expected progress with three ports found: 1 × 3, 9 × 3 and
  // 255 × 3, out of a range of 768.
  const std::pair<int, int> steps[] = {{1, 3}, {9, 27}, {255, 765}};
  int ticks = 0;
  for (auto [number, position] : steps) {
    // After n ticks the numbers 0 to n - 1 have been tried and n is the current one.
    for (; ticks < number; ++ticks) ASSERT_TRUE(w.Tick(kSearchTimerId)) << ticks;
    EXPECT_EQ(dialog_->currentNumber, number);
    EXPECT_EQ(w.ProgressPosition(kConnectProgressId), position) << number;
  }
  ASSERT_TRUE(w.Tick(kSearchTimerId));  // number 255: the port is done and so is the search
  EXPECT_FALSE(w.IsTimerSet(kSearchTimerId));
  // One past the last port, which marks that none is left.
  EXPECT_EQ(dialog_->currentPort, 21);
  EXPECT_EQ(w.ProgressPosition(kConnectProgressId), 0);  // a negative position shows an empty bar
  EXPECT_EQ(dialog_->log, "COM2\r\n" + Found(2, 9) + std::string("Поиск завершен\r\n"_cp));
}

TEST_F(ConnectDlgTest, AllPortsSkipsThePortsTheScanMissed) {
  line.Add(3);
  CConnectDlg& d = Make({2, 4});
  HeadlessWindow& w = host.Open(d);
  w.Type(kConnectNumberId, "3");
  w.Click(kConnectCheckId);
  EXPECT_EQ(RunSearch(w), 3);  // port 2, port 4, no port left
  EXPECT_EQ(d.log, "COM2\r\n" + Found(2, 3) + "COM4\r\n" + Found(4, 3) + std::string("Поиск завершен\r\n"_cp));
  EXPECT_EQ(d.portsDone, 2);
  // Two ports done at 256 steps each, though only one number was tried on either.
  EXPECT_EQ(w.ProgressPosition(kConnectProgressId), 512);
  EXPECT_EQ(shared.exchange.port, 2);
}

TEST_F(ConnectDlgTest, TheListsKeep256ButEveryFindIsCounted) {
  // Numbers 0 to 128 answer on both ports, which makes 258 finds, two more than the lists hold.
  for (int n = 0; n <= 128; ++n) line.Add(n);  // 129 on each of two ports
  CConnectDlg& d = Make({1, 2});
  HeadlessWindow& w = host.Open(d);
  w.Click(kConnectCheckId);
  RunSearch(w);
  EXPECT_EQ(d.foundCount, 258);
  EXPECT_EQ(d.foundPorts[255], 2);
  // Port 1 fills the places 0 to 128, so number n of port 2 lands at 129 + n, and the last place,
  // 255, holds 126.
  EXPECT_EQ(d.foundNumbers[255], 126);
  EXPECT_EQ(shared.exchange.port, 1);
  EXPECT_EQ(shared.exchange.network, 0);
}

TEST_F(ConnectDlgTest, StopLogsWhereTheSearchWas) {
  CConnectDlg& d = Make({1});
  HeadlessWindow& w = host.Open(d);
  w.Click(kConnectCheckId);
  // These ticks try the numbers 0, 1 and 2, so the stop reports 3, the one that would have come
  // next.
  for (int i = 0; i < 3; ++i) w.Tick(kSearchTimerId);
  w.Click(kConnectStopId);
  EXPECT_FALSE(w.IsTimerSet(kSearchTimerId));
  EXPECT_EQ(d.log, std::string("COM1\r\nПоиск остановлен - порт 1 номер 3\r\nZQ отсутствует\r\n"_cp));
  EXPECT_EQ(w.Focus(), kConnectCheckId);
  EXPECT_TRUE(w.IsItemEnabled(kConnectNumberId));
}

TEST_F(ConnectDlgTest, SilenceAndForeignDevicesAreSkippedSilently) {
  struct Case {
    bool silent;
    bool notZq;
    std::size_t requests;
  };
  for (Case c : {Case{true, false, 1}, Case{false, true, 1}}) {
    // The line outlives the loop, so the calculator and requests of the previous case must go
    // first.
    line.Calculators().clear();
    line.ClearRequests();
    sim::SimCalculator& calc = line.Add(2);
    calc.Faults().silent = c.silent;
    calc.Faults().notZq = c.notZq;
    CConnectDlg& d = Make({1});
    HeadlessWindow& w = host.Open(d);
    w.Type(kConnectNumberId, "2");
    w.Click(kConnectCheckId);
    RunSearch(w);
    EXPECT_EQ(d.log, std::string("COM1\r\nПоиск завершен\r\nZQ отсутствует\r\n"_cp));
    // An identification takes six requests when it succeeds; here it is given up after the first,
    // whether nothing answers or something that is no ZQ does.
    EXPECT_EQ(line.Requests().size(), c.requests);  // only the first identification request
    EXPECT_EQ(shared.exchange.port, -1);
  }
}

TEST_F(ConnectDlgTest, ATimerThatCannotBeCreatedLeavesTheDialogIdle) {
  HeadlessWindow& w = Open({1});
  // Makes the start of the timer fail, so the click must leave the buttons as they were before the
  // search.
  w.SetTimersAvailable(false);
  w.Click(kConnectCheckId);
  EXPECT_EQ(dialog_->log, "Ошибка, таймер не установлен"_cp);
  EXPECT_TRUE(w.IsItemEnabled(kConnectCheckId));
  EXPECT_FALSE(w.IsItemEnabled(kConnectStopId));
}

TEST_F(ConnectDlgTest, EnterActsByTheFocusedControl) {
  struct Case {
    int focused;
    int focusAfter;
  };
  const Case cases[] = {
      {kConnectNumberId, kConnectSetId}, {kConnectPortListId, kConnectSetId},
      {kConnectSetId, kConnectCheckId},  {kConnectLogId, kIdOk},
      {kConnectCheckId, kConnectStopId},  // the search goes on below
  };
  for (const Case& c : cases) {
    shared.exchange.port = 1;
    shared.exchange.network = 6;
    HeadlessWindow& w = Open({1});
    // The dialog has already taken over port 1, so only the set action can bring the 1 back into
    // the shared state.
    shared.exchange.port = -1;  // to see whether the set action runs
    ASSERT_TRUE(w.FocusOn(c.focused));
    w.PressEnter();
    EXPECT_EQ(w.Focus(), c.focusAfter) << c.focused;
    EXPECT_TRUE(w.IsOpen());
    EXPECT_EQ(shared.exchange.port, c.focused == kConnectSetId ? 1 : -1) << c.focused;
    EXPECT_EQ(w.IsTimerSet(kSearchTimerId), c.focused == kConnectCheckId) << c.focused;
  }
  // During the search Enter on "Остановить" stops it; on "Выход" it closes without a find.
  HeadlessWindow& w = *host.WindowOf(*dialog_);
  w.PressEnter();
  EXPECT_FALSE(w.IsTimerSet(kSearchTimerId));
  EXPECT_EQ(w.Focus(), kConnectCheckId);
  ASSERT_TRUE(w.FocusOn(kIdOk));
  w.PressEnter();
  EXPECT_FALSE(w.IsOpen());
  EXPECT_TRUE(profile.writes.empty());
}

TEST_F(ConnectDlgTest, EscapeAfterAFindWritesNothing) {
  line.Add(0);
  HeadlessWindow& w = Open({1});
  // Zero is a valid number and must not be taken for an empty edit.
  w.Type(kConnectNumberId, "0");
  w.Click(kConnectCheckId);
  RunSearch(w);
  // Escape closes without storing, unlike the exit button, even though a calculator was found.
  w.PressEscape();
  EXPECT_FALSE(w.IsOpen());
  EXPECT_EQ(shared.exchange.port, 1);  // current for this run
  EXPECT_TRUE(profile.writes.empty());
}

}  // namespace
}  // namespace zq
