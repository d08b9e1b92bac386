/*
 * Follows the exchange settings from a profile into ExchangeSettings, on into the line's two
 * time-out sets, and back out again. Several tests number the entries of kExchangeSettingKeys from
 * 1 and compare with the same numbering, so a crossed field shows as a wrong number. Time-outs are
 * already limited when LoadSharedSettings returns, while the timer periods keep their raw values
 * until ReadPeriod, WritePeriod or SearchPeriod is asked.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/FileIo.h"
#include "framework/IniProfile.h"
#include "link/ExchangeSettingKeys.h"
#include "link/ExchangeSettings.h"
#include "link/SharedState.h"
#include "tests/link/DialogTestProfile.h"

namespace zq {
namespace {

// Every field set to a value of its own, to see that nothing is crossed.
ExchangeSettings Distinct() {
  ExchangeSettings s;
  int v = 1;
  // Numbers follow the order of the key table: port gets 1, network 2, speed 3. Reordering the
  // table shifts the literal numbers expected by the save and time-out tests.
  for (const auto& k : kExchangeSettingKeys) s.*k.field = v++;
  return s;
}

TEST(ExchangeSettings, AProfileWithoutSectionPortGivesTheDefaults) {
  const std::string path = std::string(ZQ_BINARY_DIR) + "/exchange-settings-test.ini";
  // The file exists and can be parsed, but has another section, so each setting has to come from
  // its default.
  ASSERT_TRUE(framework::WriteFileAtomically(path, "[Font]\r\nHeight=140\r\n"));
  framework::IniProfile profile(path);
  const ExchangeSettings s = LoadExchangeSettings(profile);
  // The list is matched to the fields by declaration order, so moving a field in ExchangeSettings
  // changes what a number here checks.
  const ExchangeSettings expected{-1, -1, 9600, 40, 40, 300, 300, 0, 0, 100, 100, 10, 10, 400, 400, 300, 300, 500};
  EXPECT_EQ(s, expected);
  std::remove(path.c_str());
}

TEST(ExchangeSettings, LoadTakesEveryKeyAsItStands) {
  testing::MemoryProfile profile;
  int v = 1;
  for (const auto& k : kExchangeSettingKeys) {
    // The counter advances for the two replaced keys as well; otherwise the keys after them would
    // no longer match Distinct().
    std::string value = std::to_string(v++);
    if (k.key == "PTest") value = std::to_string(0);      // out of range: kept until the dialog limits it
    if (k.key == "Speed") value = std::to_string(56000);  // not in the list: kept
    profile.values[{"Port", std::string(k.key)}] = std::move(value);
  }
  ExchangeSettings expected = Distinct();
  expected.pTest = 0;
  expected.speed = 56000;
  EXPECT_EQ(LoadExchangeSettings(profile), expected);
}

TEST(ExchangeSettings, HandEditedTimeoutsAreLimitedWhereTheyAreRead) {
  // A per-byte read time-out of 3000000 ms once made a read's wait wrap round
  // and poll for ever; every port time-out is held to the dialog's 0..10000.
  struct Case {
    std::string text;
    int loaded;
  };
  const Case cases[] = {
      {"3000000", 10000}, {"2147483647", 10000}, {"10001", 10000}, {"10000", 10000}, {"0", 0}, {"-1", 0},
      {"-40", 0},         {"250", 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    testing::MemoryProfile profile;
    // The keys are picked by their limit in the table, so a time-out added there is tested without
    // a change here.
    for (const auto& k : kExchangeSettingKeys)
      if (k.limit == SettingLimit::kTimeout) profile.values[{"Port", std::string(k.key)}] = c.text;
    profile.values[{"Port", "PRead"}] = c.text;  // a period stays as it stands until a timer limits it
    SharedState shared;
    LoadSharedSettings(shared, profile);
    for (const auto& k : kExchangeSettingKeys) {
      if (k.limit == SettingLimit::kTimeout) {
        EXPECT_EQ(shared.exchange.*k.field, c.loaded) << k.key;
      }
    }
    // The texts must fit an int, since std::stoi throws beyond that; 2147483647 is the largest
    // that does.
    EXPECT_EQ(shared.exchange.pRead, std::stoi(c.text));
    // One field of each set is enough to show that the limited value, not the raw text, reaches
    // the line.
    EXPECT_EQ(shared.line.timeouts9600.readTotalMultiplier, c.loaded);
    EXPECT_EQ(shared.line.timeoutsGeneral.writeTotalConstant, c.loaded);
  }
}

TEST(ExchangeSettings, SaveWritesTheSixteenInTheDialogsOrder) {
  testing::MemoryProfile profile;
  const ExchangeSettings s = Distinct();
  ASSERT_TRUE(SaveExchangeSettings(s, profile));
  // Comparing whole vectors fixes the order as well as the values. The table alternates general
  // and 9600 keys, while saving groups them, hence 4, 6, 8 for the general set and 5, 7, 9 for the
  // other. Num and ZQ are absent because SaveCurrentCalculator writes them.
  const std::vector<std::string> expected{
      "Port/Speed=3",      "Port/RInter=4",       "Port/RTConst=6",     "Port/RTMult=8",
      "Port/WTConst=10",   "Port/WTMult=12",      "Port/RInter9600=5",  "Port/RTConst9600=7",
      "Port/RTMult9600=9", "Port/WTConst9600=11", "Port/WTMult9600=13", "Port/PTest=18",
      "Port/PWrite=14",    "Port/PRead=16",       "Port/PWrite9600=15", "Port/PRead9600=17"};
  EXPECT_EQ(profile.writes, expected);
  profile.writes.clear();
  ASSERT_TRUE(SaveCurrentCalculator(s, profile));
  EXPECT_EQ(profile.writes, (std::vector<std::string>{"Port/Num=1", "Port/ZQ=2"}));
}

TEST(ExchangeSettings, RestoringTheDefaultsKeepsTheCurrentCalculator) {
  ExchangeSettings s = Distinct();
  RestoreDefaultExchangeSettings(s);
  ExchangeSettings expected;
  expected.port = 1;
  expected.network = 2;
  EXPECT_EQ(s, expected);
}

TEST(ExchangeSettings, TimerPeriodsFollowTheSpeedAndAreLimited) {
  struct Case {
    int speed, pRead, pRead9600, pWrite, pWrite9600, pTest;
    int read, write, search;
  };
  // At 9600 the periods come from the fields ending in 9600, at 19200 and 56000 from the plain
  // ones. Results are held to 1..10000: a write period of -5 becomes 1 and a search period of
  // 20000 becomes 10000.
  const Case cases[] = {
      {9600, 111, 222, 333, 444, 555, 222, 444, 555},
      {19200, 111, 222, 333, 444, 555, 111, 333, 555},
      {56000, 0, 222, -5, 444, 20000, 1, 1, 10000},
      {9600, 1, 10001, 1, 0, 0, 10000, 1, 1},
  };
  for (const Case& c : cases) {
    ExchangeSettings s;
    s.speed = c.speed;
    s.pRead = c.pRead;
    s.pRead9600 = c.pRead9600;
    s.pWrite = c.pWrite;
    s.pWrite9600 = c.pWrite9600;
    s.pTest = c.pTest;
    EXPECT_EQ(ReadPeriod(s), c.read);
    EXPECT_EQ(WritePeriod(s), c.write);
    EXPECT_EQ(SearchPeriod(s), c.search);
  }
}

TEST(ExchangeSettings, TheLineGetsBothTimeoutSets) {
  SharedState shared;
  testing::MemoryProfile profile;
  int v = 1;
  for (const auto& k : kExchangeSettingKeys) profile.values[{"Port", std::string(k.key)}] = std::to_string(v++);
  LoadSharedSettings(shared, profile);
  const framework::SerialTimeouts& t9600 = shared.line.timeouts9600;
  const framework::SerialTimeouts& general = shared.line.timeoutsGeneral;
  // The multiplier is listed before the constant, but the table numbers the constant first, so the
  // expected order is 9, 7 and then 13, 11.
  EXPECT_EQ((std::vector<int>{t9600.readInterval, t9600.readTotalMultiplier, t9600.readTotalConstant,
                              t9600.writeTotalMultiplier, t9600.writeTotalConstant}),
            (std::vector<int>{5, 9, 7, 13, 11}));
  EXPECT_EQ((std::vector<int>{general.readInterval, general.readTotalMultiplier, general.readTotalConstant,
                              general.writeTotalMultiplier, general.writeTotalConstant}),
            (std::vector<int>{4, 8, 6, 12, 10}));
  // Moved away from 9600 first, so that the reset is seen to restore it.
  shared.line.lineSpeed = 19200;
  ResetSharedState(shared);
  EXPECT_EQ(shared.exchange.port, -1);
  EXPECT_EQ(shared.exchange.network, -1);
  EXPECT_EQ(shared.line.lineSpeed, 9600);
}

}  // namespace
}  // namespace zq
