// "Параметры обмена..." through its window: the speed list enabling the
// general set, limits taken on leaving an edit, the restore question answered
// No and Yes, and Enter storing the values in the profile.
#include <gtest/gtest.h>

#include <QMessageBox>

#include "link/ExchangeParamsDialogResource.h"
#include "tests/qt/LinkWindowHarness.h"

namespace zq::qt::testing {
namespace {

// Answers the next message box with `button` as soon as it is up; its text.
// It polls by timer: the box runs its own event loop, inside whichever wait
// happens to be running.
void AnswerNextBox(QMessageBox::StandardButton button, QString* text, int triesLeft = 500) {
  QTimer::singleShot(10, [button, text, triesLeft] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); box && box->isVisible()) {
      *text = box->text();
      box->button(button)->click();
    } else if (triesLeft > 0) {
      AnswerNextBox(button, text, triesLeft - 1);
    }
  });
}

TEST(QtExchangeParamsWindow, ChangesTheSettingsAndStoresThemOnEnter) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
  LinkWindowHarness harness("exchange-window");
  ASSERT_TRUE(harness.StartSim({}));
  harness.StartApp("");
  const ExchangeSettings& s = harness.app->Shared().exchange;
  constexpr int kRInter = 1046, kRTConst9600 = 1058, kPRead9600 = 1063, kPTest = 1053;
  ASSERT_TRUE(harness.RunCommand(command::kLinkExchangeParams, [&](QtDriver& d) {
    EXPECT_FALSE(d.Usable(kRInter));
    ASSERT_TRUE(d.Choose(kSpeedListId, 6));
    EXPECT_EQ(s.speed, 19200);
    EXPECT_TRUE(d.Usable(kRInter));

    ASSERT_TRUE(d.Paste(kPTest, "0"));
    ASSERT_TRUE(d.Leave(kPTest));
    EXPECT_EQ(s.pTest, 1);
    EXPECT_EQ(d.Text(kPTest), "0");
    ASSERT_TRUE(d.Paste(kPRead9600, "20000"));
    ASSERT_TRUE(d.Leave(kPRead9600));
    EXPECT_EQ(s.pRead9600, 10000);

    QString question;
    AnswerNextBox(QMessageBox::No, &question);
    ASSERT_TRUE(d.Click(kRestoreDefaultsId));
    d.Reactivate();
    EXPECT_EQ(ToCp1251(question),
              CrLfToLf("Ранее установленные параметры будут перезаписаны.\r\nВосстановить значения?"_cp));
    EXPECT_EQ(s.speed, 19200);
    AnswerNextBox(QMessageBox::Yes, &question);
    ASSERT_TRUE(d.Click(kRestoreDefaultsId));
    d.Reactivate();
    EXPECT_EQ(s.speed, 9600);
    EXPECT_EQ(d.Text(kPTest), "500");
    EXPECT_FALSE(d.Usable(kRInter));
    EXPECT_EQ(harness.profile.ReadInt("Port", "Speed", 0), 0) << "restored values reach the profile only on Выход";

    ASSERT_TRUE(d.Paste(kRTConst9600, "250"));
    ASSERT_TRUE(d.Leave(kRTConst9600));
    // Enter in an edit is the dialog's OK action: store and close.
    ASSERT_TRUE(d.FocusOn(kRTConst9600));
    d.PressEnter();
    EXPECT_FALSE(d.IsOpen());
  }));
  EXPECT_EQ(harness.profile.ReadInt("Port", "RTConst9600", 0), 250);
  EXPECT_EQ(harness.profile.ReadInt("Port", "Speed", 0), 9600);
  EXPECT_EQ(harness.profile.ReadInt("Port", "PTest", 0), 500);
  EXPECT_EQ(harness.app->Shared().line.timeouts9600.readTotalConstant, 250);
}

}  // namespace
}  // namespace zq::qt::testing
