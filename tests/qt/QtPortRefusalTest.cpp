// A port the user may not open: the connect, read and write windows keep
// their own log lines, and the main window's status bar says why and how to
// mend it while the window is still up, set on the window's thread although
// the exchange runs on the dialog's worker.
#include <gtest/gtest.h>

#include "link/ConnectDialogResource.h"
#include "link/ReadDlgResource.h"
#include "link/WriteDlgResource.h"
#include "tests/qt/LinkWindowHarness.h"

namespace zq::qt::testing {
namespace {

constexpr const char* kAdvice =
    "permission denied on /dev/ttyUSB0: add your user to the group \"dialout\" that owns it: "
    "sudo usermod -aG dialout tester (then log in again)";

PortOpener RefusingOpener() {
  return [](int) {
    framework::SerialOpenResult refused;
    refused.error = framework::SerialOpenError::kPermissionDenied;
    refused.reason = kAdvice;
    return refused;
  };
}

bool StatusShowsAdvice(const LinkWindowHarness& harness) {
  for (const std::string& s : harness.frame.Status())
    if (s == kAdvice) return true;
  return false;
}

TEST(QtPortRefusal, TheStatusBarSaysWhyWhileTheWindowIsUp) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  LinkWindowHarness harness("port-refusal");
  ASSERT_TRUE(harness.StartSim({}));
  harness.opener = RefusingOpener();
  harness.StartApp("Num=1\r\nZQ=5\r\n");

  ASSERT_TRUE(harness.RunCommand(command::kLinkConnect, [&](QtDriver& d) {
    ASSERT_TRUE(d.Choose(kConnectPortListId, 1));
    ASSERT_TRUE(d.Click(kConnectCheckId));
    // The search's last line comes after "Поиск завершен", from the same handler.
    ASSERT_TRUE(WaitFor([&] { return d.Text(kConnectLogId).find("ZQ отсутствует"_cp) != std::string::npos; }));
    d.Settle();
    EXPECT_EQ(d.Text(kConnectLogId), "Порт COM1 не обнаружен\r\nПоиск завершен\r\nZQ отсутствует\r\n"_cp);
    EXPECT_TRUE(StatusShowsAdvice(harness));
  }));

  harness.app->Shared().exchange.port = 1;
  harness.app->Shared().exchange.network = 5;
  ASSERT_TRUE(harness.RunCommand(command::kLinkRead, [&](QtDriver& d) {
    ASSERT_TRUE(d.Choose(kReadKindList, 1));
    const std::size_t before = harness.frame.Status().size();
    ASSERT_TRUE(d.Click(kReadStartButton));
    EXPECT_EQ(d.Text(kReadLog), "Десятичные данные\r\nПоследовательный порт 1 сетевой номер 5 - нет связи\r\n"_cp);
    EXPECT_GT(harness.frame.Status().size(), before);
    EXPECT_EQ(harness.frame.Status().back(), kAdvice);
  }));

  ASSERT_TRUE(harness.app->OnDropFiles(harness.Put("d.zqd", Pattern(8000, 1))));
  ASSERT_TRUE(harness.RunCommand(command::kLinkWrite, [&](QtDriver& d) {
    const std::size_t before = harness.frame.Status().size();
    ASSERT_TRUE(d.Click(kWriteStartButton));
    EXPECT_TRUE(d.Text(kWriteLog).ends_with("Последовательный порт 1 сетевой номер 5 - нет связи\r\n"_cp));
    EXPECT_GT(harness.frame.Status().size(), before);
    EXPECT_EQ(harness.frame.Status().back(), kAdvice);
  }));
  EXPECT_EQ(harness.frame.OffThread(), 0) << "the status bar was set off the window's thread";
}

}  // namespace
}  // namespace zq::qt::testing
