// What only the headless host does (the pixels of its fixed font, scripted
// modal runs, refused timers, the observer); what every host does is in
// tests/support/DialogHostContract.h, run here by DialogHostContractTest.cpp
// and by the modeless test below.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/HeadlessDialogHost.h"
#include "tests/support/DialogHostContract.h"

namespace zq::framework {
namespace {

// The contract suite's control table and recording dialog, so that these
// headless-only tests exercise the very dialog every host is held to.
using contract::kEdit;
using contract::kLog;
using contract::RecordingDialog;

TEST(HeadlessDialogHost, InitFocusesTheFirstTabStopUnlessTheDialogDidIt) {
  HeadlessDialogHost host;
  RecordingDialog d;
  HeadlessWindow& w = host.Open(d);
  EXPECT_EQ(d.calls, std::vector<std::string>{"init"});
  EXPECT_EQ(w.Focus(), kEdit);                          // the label is skipped, the edit is the first tab stop
  EXPECT_EQ(w.ItemRect(kEdit), (Rect{6, 22, 60, 19}));  // dialog units in pixels of MS Sans Serif 8

  RecordingDialog own;
  own.initResult = false;
  EXPECT_EQ(host.Open(own).Focus(), kStaticId);
}

TEST(HeadlessDialogHost, ModelessOkOnlyHidesAndTheWindowStays) {
  HeadlessDialogHost host;
  contract::ExpectModelessOkOnlyHides<HeadlessDialogHost>(
      host, [](HeadlessDialogHost& h, Dialog& d) { h.WindowOf(d)->Click(kIdOk); });
}

TEST(HeadlessDialogHost, RunModalRunsTheScriptAndClosesWhatItLeavesOpen) {
  HeadlessDialogHost host;
  RecordingDialog d;
  int runs = 0;
  host.SetModalScript([&](HeadlessWindow& w) {
    ++runs;
    if (runs == 1) w.Click(kIdOk);
  });
  EXPECT_EQ(host.RunModal(d), kIdOk);
  EXPECT_EQ(host.RunModal(d), kIdCancel);  // the script left it open: Escape
  EXPECT_EQ(runs, 2);
  EXPECT_EQ(host.Created(), 2);  // each run creates its window anew
  EXPECT_FALSE(d.IsOpen());
  EXPECT_EQ(d.calls.front(), "init");
}

TEST(HeadlessDialogHost, TimersKeepTheirPeriodAndCanBeRefused) {
  HeadlessDialogHost host;
  RecordingDialog d;
  HeadlessWindow& w = host.Open(d);
  ASSERT_TRUE(w.SetTimer(1, 500));
  EXPECT_EQ(w.TimerPeriod(1), 500);
  w.KillTimer(1);
  EXPECT_EQ(w.TimerPeriod(1), 0);
  w.SetTimersAvailable(false);
  EXPECT_FALSE(w.SetTimer(1, 500));
}

TEST(HeadlessDialogHost, ObserverSeesTextsAndRefreshes) {
  HeadlessDialogHost host;
  RecordingDialog d;
  HeadlessWindow& w = host.Open(d);
  std::vector<std::string> seen;
  w.SetObserver([&](int id, const std::string& text) { seen.push_back(std::to_string(id) + ":" + text); });
  w.SetItemText(kLog, "line");
  w.Refresh();
  EXPECT_EQ(seen, (std::vector<std::string>{"15:line", "-1:"}));
  EXPECT_EQ(w.Refreshes(), 1);
}

}  // namespace
}  // namespace zq::framework

namespace zq::framework {
namespace {

TEST(LeadingDecimal, ReadsTheNumberAtTheStartOfAText) {
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {
      {"", 0},
      {"abc", 0},
      {"42", 42},
      {"  7x", 7},
      {"-5", -5},
      {"+12", 12},
      {"300", 300},
      {"0012", 12},
      {"- 3", 0},
      {"99999999999", INT_MAX},
      {"-99999999999", INT_MIN},
      {"1 2", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingDecimal(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace zq::framework
