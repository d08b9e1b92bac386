// What only the headless host does (the pixels of its fixed font, scripted
// modal runs, refused timers, the observer); what every host does is in
// DialogHostContractTest.cpp.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/HeadlessDialogHost.h"

namespace zq::framework {
namespace {

constexpr int kEdit = 10, kButton = 11, kList = 12, kProgress = 13, kOff = 14, kLog = 15;

constexpr ControlResource kControls[] = {
    {kStaticId, ControlKind::kLabel, "Label", kStyleNone, {4, 4, 40, 8}},
    {kEdit, ControlKind::kEdit, "", kStyleBorder, {4, 14, 40, 12}},
    {kOff, ControlKind::kPushButton, "Off", kStyleDisabled, {4, 30, 40, 14}},
    {kButton, ControlKind::kPushButton, "Go", kStyleNone, {50, 30, 40, 14}},
    {kList, ControlKind::kDropDownList, "", kStyleNone, {4, 50, 60, 60}},
    {kLog, ControlKind::kEdit, "", kStyleMultiLine | kStyleReadOnly | kStyleNoTabStop, {4, 70, 90, 30}},
    {kProgress, ControlKind::kProgress, "", kStyleNone, {4, 104, 90, 8}},
    {kIdOk, ControlKind::kDefaultButton, "OK", kStyleNone, {100, 4, 40, 14}},
};
constexpr DialogResource kResource{900, "Test", kDialogModalFrame, 150, 120, "MS Sans Serif", 8, kControls};

// Records every handler call as a short line.
class RecordingDialog : public Dialog {
 public:
  RecordingDialog() : Dialog(kResource) {}
  std::vector<std::string> calls;
  bool initResult = true;

  bool OnInitDialog() override {
    calls.push_back("init");
    AddListItem(kList, "a");
    AddListItem(kList, "b");
    return initResult;
  }
  void OnClicked(int id) override { calls.push_back("clicked " + std::to_string(id)); }
  void OnChanged(int id) override { calls.push_back("changed " + std::to_string(id) + " " + ItemText(id)); }
  void OnFocusLost(int id) override { calls.push_back("lost " + std::to_string(id)); }
  void OnSelectionChanged(int id) override {
    calls.push_back("selected " + std::to_string(id) + " " + std::to_string(ListSelection(id)));
  }
  void OnTimer(int id) override { calls.push_back("timer " + std::to_string(id)); }
  void OnSize(int w, int h) override { calls.push_back("size " + std::to_string(w) + "x" + std::to_string(h)); }
};

TEST(HeadlessDialogHost, InitFocusesTheFirstTabStopUnlessTheDialogDidIt) {
  HeadlessDialogHost host;
  RecordingDialog d;
  HeadlessWindow& w = host.Open(d);
  EXPECT_EQ(d.calls, std::vector<std::string>{"init"});
  EXPECT_EQ(w.Focus(), kEdit);  // the label is skipped, the edit is the first tab stop
  EXPECT_EQ(w.ItemRect(kEdit), (Rect{6, 22, 60, 19}));  // dialog units in pixels of MS Sans Serif 8

  RecordingDialog own;
  own.initResult = false;
  EXPECT_EQ(host.Open(own).Focus(), kStaticId);
}

TEST(HeadlessDialogHost, ModelessOkOnlyHidesAndTheWindowStays) {
  HeadlessDialogHost host;
  RecordingDialog d;
  ASSERT_TRUE(host.CreateModeless(d));
  EXPECT_TRUE(host.IsVisible(d));
  host.WindowOf(d)->Click(kIdOk);
  EXPECT_FALSE(host.IsVisible(d));
  EXPECT_TRUE(d.IsOpen());
  ASSERT_TRUE(host.CreateModeless(d));  // already there: not created anew
  host.Show(d, true);
  EXPECT_TRUE(host.IsVisible(d));
  EXPECT_EQ(host.Created(), 1);
  host.Destroy(d);
  EXPECT_FALSE(d.IsOpen());
  EXPECT_EQ(host.WindowOf(d), nullptr);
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
      {"", 0},           {"abc", 0},          {"42", 42},           {"  7x", 7},
      {"-5", -5},        {"+12", 12},         {"300", 300},         {"0012", 12},
      {"- 3", 0},        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"1 2", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(LeadingDecimal(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace zq::framework
