// "Подключить ZQ..." through its window against zqsim: one port and number,
// then a search over every number of the ports the profile names, what
// "Выход" stores, and Enter by the focused control.
#include <gtest/gtest.h>

#include "link/ConnectDialogResource.h"
#include "tests/qt/LinkWindowHarness.h"

namespace zq::qt::testing {
namespace {

bool SearchOver(QtDriver& d) {
  const bool over = WaitFor([&] { return d.Text(kConnectLogId).find("Поиск завершен\r\n"_cp) != std::string::npos; });
  d.Settle();  // the handler that wrote it may still have lines and the progress to set
  return over;
}

TEST(QtConnectWindow, OnePortAndNumberThenASearchOverAllNumbers) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  LinkWindowHarness harness("connect-window");
  ASSERT_TRUE(harness.StartSim({"--net", "1,5"}));
  harness.StartApp("RTConst9600=100\r\nPTest=1\r\n");

  ASSERT_TRUE(harness.RunCommand(command::kLinkConnect, [&](QtDriver& d) {
    ASSERT_TRUE(d.Choose(kConnectPortListId, 1));  // "COM1"
    ASSERT_TRUE(d.Type(kConnectNumberId, "5"));
    ASSERT_TRUE(d.Leave(kConnectNumberId));
    ASSERT_TRUE(d.Click(kConnectCheckId));
    ASSERT_TRUE(SearchOver(d)) << d.Text(kConnectLogId);
    const std::string log = d.Text(kConnectLogId);
    EXPECT_TRUE(log.starts_with("COM1\r\nZQ-SIM"_cp)) << log;
    EXPECT_NE(log.find(" - порт 1 номер 5\r\n\t"_cp), std::string::npos) << log;
    EXPECT_EQ(log.find("ZQ отсутствует"_cp), std::string::npos);
    ASSERT_TRUE(d.Click(framework::kIdOk));
  }));
  EXPECT_EQ(harness.profile.ReadInt("Port", "Num", 0), 1);
  EXPECT_EQ(harness.profile.ReadInt("Port", "ZQ", 0), 5);

  // Silent numbers cost only a short wait in the search over all of them.
  harness.app->Shared().exchange.rTConst9600 = 20;
  ApplyLineTimeouts(harness.app->Shared());

  ASSERT_TRUE(harness.RunCommand(command::kLinkConnect, [&](QtDriver& d) {
    ASSERT_TRUE(d.Choose(kConnectPortListId, 0));  // "Все"
    ASSERT_TRUE(d.Paste(kConnectNumberId, ""));
    ASSERT_TRUE(d.Leave(kConnectNumberId));
    ASSERT_TRUE(d.Click(kConnectCheckId));
    ASSERT_TRUE(SearchOver(d)) << d.Text(kConnectLogId);
    const std::string log = d.Text(kConnectLogId);
    EXPECT_LT(log.find(" - порт 1 номер 1\r\n\t"_cp), log.find(" - порт 1 номер 5\r\n\t"_cp)) << log;
    EXPECT_EQ(log.find("COM2"), std::string::npos) << "ports the profile names without a device are skipped";
    EXPECT_EQ(d.ProgressPosition(kConnectProgressId), 256);
    // Enter on "Выход" stores the first calculator found.
    ASSERT_TRUE(d.FocusOn(framework::kIdOk));
    d.PressEnter();
    EXPECT_FALSE(d.IsOpen());
  }));
  EXPECT_EQ(harness.profile.ReadInt("Port", "Num", 0), 1);
  EXPECT_EQ(harness.profile.ReadInt("Port", "ZQ", 0), 1);
  EXPECT_EQ(harness.app->Shared().exchange.network, 1);
}

TEST(QtConnectWindow, EnterActsByTheFocusedControl) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  LinkWindowHarness harness("connect-enter");
  ASSERT_TRUE(harness.StartSim({"--net", "7"}));
  // A slow search timer, so that a search started by Enter is still running.
  harness.StartApp("RTConst9600=5\r\nPTest=300\r\n");
  ASSERT_TRUE(harness.RunCommand(command::kLinkConnect, [&](QtDriver& d) {
    auto enterOn = [&](int id) {
      EXPECT_TRUE(d.FocusOn(id)) << id;
      d.PressEnter();
      return d.Window()->Focus();
    };
    // The edit and the list hand the focus to "Установить" (enabled once a port and number are chosen).
    ASSERT_TRUE(d.Choose(kConnectPortListId, 1));
    ASSERT_TRUE(d.Type(kConnectNumberId, "7"));
    EXPECT_EQ(enterOn(kConnectNumberId), kConnectSetId);
    EXPECT_EQ(enterOn(kConnectPortListId), kConnectSetId);
    // "Установить": the chosen pair becomes current, the focus goes to "Проверить".
    EXPECT_EQ(enterOn(kConnectSetId), kConnectCheckId);
    EXPECT_EQ(harness.app->Shared().exchange.port, 1);
    EXPECT_EQ(harness.app->Shared().exchange.network, 7);
    // "Проверить": a search starts and "Остановить" has the focus.
    EXPECT_EQ(enterOn(kConnectCheckId), kConnectStopId);
    EXPECT_TRUE(d.Usable(kConnectStopId));
    // "Остановить": the search stops, the focus back on "Проверить".
    EXPECT_EQ(enterOn(kConnectStopId), kConnectCheckId);
    EXPECT_FALSE(d.Usable(kConnectStopId));
    EXPECT_NE(d.Text(kConnectLogId).find("Поиск остановлен - порт "_cp), std::string::npos) << d.Text(kConnectLogId);
    // Any other control: the focus to "Выход"; the window stays.
    EXPECT_EQ(enterOn(kConnectLogId), framework::kIdOk);
    EXPECT_TRUE(d.IsOpen());
    // Escape leaves without storing.
    d.PressEscape();
    EXPECT_FALSE(d.IsOpen());
  }));
  EXPECT_EQ(harness.profile.ReadInt("Port", "Num", -1), -1);
}

}  // namespace
}  // namespace zq::qt::testing
