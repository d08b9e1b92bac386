// The read dialog's window against zqsim taking as long as a real line at
// 9600 bit/s: the window keeps running its events while a tick waits for the
// calculator, and a stop clicked meanwhile is taken as soon as the tick ends.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <mutex>
#include <vector>

#include "core/Cp1251.h"
#include "core/FileImage.h"
#include "link/CReadDlg.h"
#include "link/ReadDlgResource.h"
#include "tests/qt/QtTestDriver.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/ZqsimProcess.h"

namespace zq::qt {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kNet = 5;

// The read dialog with the times of its ticks and of the stop it was given.
class TimedReadDlg final : public CReadDlg {
 public:
  using CReadDlg::CReadDlg;
  std::atomic<bool> inTick{false};
  std::mutex mutex;
  std::vector<Clock::time_point> tickEnds;
  Clock::time_point stopTaken{};

  void OnTimer(int id) override {
    inTick = true;
    CReadDlg::OnTimer(id);
    {
      std::lock_guard lock(mutex);
      tickEnds.push_back(Clock::now());
    }
    inTick = false;
  }
  void OnClicked(int id) override {
    if (id == kReadStopButton) stopTaken = Clock::now();
    CReadDlg::OnClicked(id);
  }
};

// Lets events run until `done` or the time is up.
template <class Done>
bool WaitFor(Done done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto until = Clock::now() + limit;
  while (!done() && Clock::now() < until) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
  return done();
}

struct ExchangeHarness {
  ZqsimProcess sim{{"--net", std::to_string(kNet), "--line-time"}};
  SharedState shared;
  FileImage image;
  NotepadStore notepad;
  TimedReadDlg dialog{shared, image, notepad, DevicePathOpener(sim.Path())};
  testing::QtDriver driver;
  int firedDuringTick = 0;
  QTimer probe;

  ExchangeHarness() {
    shared.exchange.port = 1;
    shared.exchange.network = kNet;
    shared.exchange.pRead9600 = 10;
    // A loaded machine (the sanitizers, a parallel run) may answer late; only a silent port waits it out.
    shared.exchange.rTConst9600 = 2000;
    ApplyLineTimeouts(shared);
    probe.setInterval(10);
    QObject::connect(&probe, &QTimer::timeout, [this] {
      if (dialog.inTick) ++firedDuringTick;
    });
  }

  // Chooses all 100 pages (0..99) in the window, a read longer than any test waits, and starts the read.
  void StartProgramRead() {
    driver.Open(dialog);
    ASSERT_TRUE(driver.Type(kReadStartPageEdit, "0"));
    ASSERT_TRUE(driver.Leave(kReadStartPageEdit));
    ASSERT_TRUE(driver.Type(kReadPageCountEdit, "100"));
    ASSERT_TRUE(driver.Leave(kReadPageCountEdit));
    probe.start();
    ASSERT_TRUE(driver.Click(kReadStartButton));
    // The click returns when its handler (the identification) has run; the read's ticks go on.
    ASSERT_TRUE(dialog.Transferring())
        << driver.Window()->Widget(kReadLog)->property("plainText").toString().toStdString();
  }
};

TEST(QtExchangeWindow, ATimerFiresWhileATickWaitsAndAStopIsTakenWhenItEnds) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  ExchangeHarness harness;
  ASSERT_FALSE(harness.sim.Path().empty());
  harness.StartProgramRead();
  const int progressBefore = harness.driver.ProgressPosition(kReadProgress);
  ASSERT_TRUE(WaitFor([&] { return harness.firedDuringTick >= 3; })) << "the window stood still during a tick";
  ASSERT_TRUE(WaitFor([&] { return harness.driver.ProgressPosition(kReadProgress) > progressBefore; }));

  // Click "Останов" while a tick waits for the calculator.
  ASSERT_TRUE(WaitFor([&] { return harness.dialog.inTick.load(); }));
  const Clock::time_point clicked = Clock::now();
  QTest::mouseClick(harness.driver.Window()->Widget(kReadStopButton), Qt::LeftButton);
  ASSERT_TRUE(WaitFor([&] { return !harness.dialog.Transferring(); }));
  harness.driver.Settle();

  // The stop is the very next thing the dialog does after the tick it interrupted: no further
  // tick runs in between (the click is queued ahead of the timer), however busy the machine is.
  Clock::time_point tickEnd{};
  int ticksBeforeStop = 0;
  {
    std::lock_guard lock(harness.dialog.mutex);
    for (Clock::time_point t : harness.dialog.tickEnds) {
      if (t >= clicked && tickEnd == Clock::time_point{}) tickEnd = t;
      else if (tickEnd != Clock::time_point{} && t <= harness.dialog.stopTaken) ++ticksBeforeStop;
    }
  }
  ASSERT_NE(tickEnd, Clock::time_point{}) << "the click came between ticks";
  EXPECT_GE(harness.dialog.stopTaken, tickEnd);
  EXPECT_EQ(ticksBeforeStop, 0) << "a tick ran between the click and the stop";
  EXPECT_TRUE(harness.dialog.log.ends_with("Считывание остановлено\r\n"_cp)) << harness.dialog.log;
  EXPECT_FALSE(harness.driver.Window()->Widget(kReadStopButton)->isEnabled());
  EXPECT_TRUE(harness.driver.Window()->Widget(kReadStartButton)->isEnabled());
  EXPECT_EQ(harness.driver.Window()->Widget(kReadLog)->property("plainText").toString().toStdString(),
            Cp1251ToUtf8(CrLfToLf(harness.dialog.log)));
}

TEST(QtExchangeWindow, ACalculatorGoneMidTransferLeavesAWindowThatStillAnswers) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  ExchangeHarness harness;
  ASSERT_FALSE(harness.sim.Path().empty());
  harness.StartProgramRead();
  ASSERT_TRUE(WaitFor([&] { return harness.firedDuringTick >= 1; }));
  harness.sim.Stop();  // the port vanishes under the transfer
  ASSERT_TRUE(WaitFor([&] { return !harness.dialog.Transferring(); }, std::chrono::seconds(20)));
  // The window still takes the user: "Выход" ends it.
  ASSERT_TRUE(harness.driver.Click(kReadExitButton));
  EXPECT_FALSE(harness.driver.IsOpen());
}

}  // namespace
}  // namespace zq::qt
