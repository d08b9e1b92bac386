/*
 * Drives the port settings dialog through a headless window and checks three places where a value
 * can live: the edit text, the shared settings and the profile. Leaving an edit or choosing a
 * speed changes the shared settings at once, while the profile is written only when the dialog is
 * left with OK or Enter. Escape therefore keeps the values for the running program but not for the
 * next start. Each test opens the dialog on the fixture's settings, acts as a user would, then
 * compares the three places.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Cp1251.h"
#include "framework/HeadlessDialogHost.h"
#include "framework/HeadlessPrompts.h"
#include "link/CExchangeParamsDlg.h"
#include "link/ExchangeParamsDialogResource.h"
#include "tests/link/DialogTestProfile.h"

namespace zq {
namespace {

using framework::HeadlessWindow;

// Edits that are enabled only while the speed is other than 9600. 1053 and 1056 stay out of the
// list because they remain enabled at 9600.
constexpr int kGeneralEdits[] = {1046, 1047, 1048, 1049, 1051, 1054, 1055};

class ExchangeParamsDlgTest : public ::testing::Test {
 protected:
  HeadlessWindow& Open() { return host.Open(dialog); }

  SharedState shared;
  testing::MemoryProfile profile;
  framework::HeadlessPrompts prompts;
  framework::HeadlessDialogHost host;
  // Declared last because it is built from shared, profile and prompts, and members are
  // constructed in declaration order.
  CExchangeParamsDlg dialog{shared, profile, prompts};
};

TEST_F(ExchangeParamsDlgTest, TheListOpensOnTheSpeedOr9600) {
  struct Case {
    int speed;
    int index;
  };
  // 600 to 57600 have items of their own, 57600 being the last of the nine. 56000 and 12345 have
  // none, so the list falls back to index 4, the 9600 item, while the stored speed stays as it
  // was.
  for (Case c : {Case{600, 0}, Case{4800, 3}, Case{9600, 4}, Case{57600, 8}, Case{56000, 4}, Case{12345, 4}}) {
    shared.exchange.speed = c.speed;
    HeadlessWindow& w = Open();
    EXPECT_EQ(w.ListSelection(kSpeedListId), c.index) << c.speed;
    EXPECT_EQ(w.ListItems(kSpeedListId).size(), 9u);
    EXPECT_EQ(shared.exchange.speed, c.speed);  // opening changes nothing
    w.PressEscape();
  }
}

TEST_F(ExchangeParamsDlgTest, At9600TheGeneralSetIsDisabledUntilAnotherSpeedIsChosen) {
  HeadlessWindow& w = Open();
  for (int id : kGeneralEdits) EXPECT_FALSE(w.IsItemEnabled(id)) << id;
  EXPECT_TRUE(w.IsItemEnabled(1056));
  EXPECT_TRUE(w.IsItemEnabled(1053));
  EXPECT_EQ(w.Text(1048), "300");
  EXPECT_EQ(w.Limit(1046), 3);
  EXPECT_EQ(w.Limit(1048), 4);
  EXPECT_EQ(w.Limit(1056), 0);
  EXPECT_EQ(w.Limit(1053), 4);
  // Item 6 is 19200. The choice reaches the shared settings and enables the edits at once, yet the
  // profile stays unwritten until the dialog is left.
  ASSERT_TRUE(w.Choose(kSpeedListId, 6));
  EXPECT_EQ(shared.exchange.speed, 19200);
  for (int id : kGeneralEdits) EXPECT_TRUE(w.IsItemEnabled(id)) << id;
  EXPECT_TRUE(profile.writes.empty());
  w.Choose(kSpeedListId, 4);
  EXPECT_EQ(shared.exchange.speed, 9600);
  EXPECT_FALSE(w.IsItemEnabled(1046));
}

TEST_F(ExchangeParamsDlgTest, LeavingAnEditStoresTheLimitedValueAndKeepsTheText) {
  struct Case {
    int id;
    const char* typed;
    // A pointer to member lets one loop check a different setting in each row.
    int ExchangeSettings::*field;
    int stored;
    const char* shown;
  };
  // The stored number is clamped to the range of its field while the text stays as typed: "20000"
  // stores 10000 and "-7" stores 0. Text without a number counts as 0 and is then raised to the
  // minimum, which is 1 for pWrite9600 and 0 for wTConst9600.
  const Case cases[] = {
      {1053, "0", &ExchangeSettings::pTest, 1, "0"},
      {1063, "20000", &ExchangeSettings::pRead9600, 10000, "20000"},
      {1046, "5000", &ExchangeSettings::rInter, 500, "500"},  // three characters at most
      {1056, "-7", &ExchangeSettings::rInter9600, 0, "-7"},
      {1058, "12345", &ExchangeSettings::rTConst9600, 10000, "12345"},
      {1062, "abc", &ExchangeSettings::pWrite9600, 1, "abc"},
      {1060, "abc", &ExchangeSettings::wTConst9600, 0, "abc"},
      {1048, "", &ExchangeSettings::rTConst, 0, ""},
  };
  // Any speed but 9600 will do; at 9600 the edits 1046 and 1048 would be disabled.
  shared.exchange.speed = 38400;
  HeadlessWindow& w = Open();
  for (const Case& c : cases) {
    const int before = shared.exchange.*c.field;
    // Emptying the edit first makes the typed characters its whole text.
    ASSERT_TRUE(w.Paste(c.id, ""));
    ASSERT_TRUE(w.Type(c.id, c.typed));
    EXPECT_EQ(shared.exchange.*c.field, before) << c.id;  // typing alone stores nothing
    w.Leave(c.id);
    EXPECT_EQ(shared.exchange.*c.field, c.stored) << c.id;
    EXPECT_EQ(w.Text(c.id), c.shown) << c.id;
  }
  EXPECT_EQ(shared.line.timeouts9600.readInterval, 0);  // the line uses the new values at once
  EXPECT_TRUE(profile.writes.empty());
}

TEST_F(ExchangeParamsDlgTest, RestoreActsOnlyOnYesAndWritesOnlyOnExit) {
  // Port 3 and network 7 have to survive the restore; the 1s are there to be replaced, as pTest is
  // by 500.
  shared.exchange = {3, 7, 19200, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  HeadlessWindow& w = Open();
  // The prompts hand out these answers in order, one for each click on the restore button.
  prompts.answers = {framework::Answer::No, framework::Answer::Cancel, framework::Answer::Yes};
  w.Click(kRestoreDefaultsId);
  w.Click(kRestoreDefaultsId);
  EXPECT_EQ(shared.exchange.pTest, 1);
  EXPECT_EQ(w.Text(1053), "1");
  ASSERT_EQ(prompts.messages.size(), 2u);
  const framework::MessageRequest& box = prompts.messages[0];
  EXPECT_EQ(box.text, "Ранее установленные параметры будут перезаписаны.\r\nВосстановить значения?"_cp);
  EXPECT_EQ(box.caption, "Запись параметров последовательного интерфейса"_cp);
  EXPECT_EQ(box.buttons, framework::Buttons::YesNoCancel);
  EXPECT_EQ(box.icon, framework::Icon::Question);
  // The third of Yes, No and Cancel is Cancel, so confirming by reflex changes nothing.
  EXPECT_EQ(box.defaultButton, 3);
  EXPECT_TRUE(box.taskModal);

  w.Click(kRestoreDefaultsId);
  ExchangeSettings defaults;
  // Restoring covers everything but the port and the network number, so these two are carried into
  // the expected value.
  defaults.port = 3;
  defaults.network = 7;
  EXPECT_EQ(shared.exchange, defaults);
  EXPECT_EQ(w.Text(1053), "500");
  EXPECT_EQ(w.ListSelection(kSpeedListId), 4);
  EXPECT_FALSE(w.IsItemEnabled(1046));
  EXPECT_TRUE(profile.writes.empty());

  w.Click(framework::kIdOk);
  EXPECT_FALSE(w.IsOpen());
  ASSERT_EQ(profile.writes.size(), 16u);
  EXPECT_EQ(profile.writes.front(), "Port/Speed=9600");
  EXPECT_EQ(profile.writes.back(), "Port/PRead9600=300");
}

TEST_F(ExchangeParamsDlgTest, EnterInAnEditStoresItsValueBeforeWriting) {
  HeadlessWindow& w = Open();
  // No Leave follows, so Enter itself has to take over the pending text before the profile is
  // written.
  w.Paste(1053, "20");
  w.PressEnter();
  EXPECT_FALSE(w.IsOpen());
  EXPECT_EQ(shared.exchange.pTest, 20);
  const std::pair<std::string, std::string> key{"Port", "PTest"};
  // A missing key would be created here as an empty string and fail the comparison.
  EXPECT_EQ(profile.values[key], "20");
}

TEST_F(ExchangeParamsDlgTest, EscapeKeepsTheValuesForThisRunButWritesNothing) {
  HeadlessWindow& w = Open();
  w.Paste(1063, "700");
  w.Leave(1063);
  w.PressEscape();
  EXPECT_FALSE(w.IsOpen());
  EXPECT_EQ(shared.exchange.pRead9600, 700);
  EXPECT_TRUE(profile.writes.empty());
  // The second run fills its edits from the shared settings, where leaving the edit had put 700.
  EXPECT_EQ(host.Open(dialog).Text(1063), "700");  // the next run shows it
}

}  // namespace
}  // namespace zq
