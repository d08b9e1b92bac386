// What every dialog host promises the dialogs' logic, as one typed test suite
// that each host's test program instantiates with an adapter acting as the
// user: handlers fire only for user actions and timers, focus moves raise
// focus-lost from the host itself, a refresh never runs another handler, and
// a log list shows exactly the text given, however it grows; and, for each
// host's own tests, what a modeless window does (ExpectModelessOkOnlyHides).
//
// An adapter provides: DialogWindow& Open(Dialog&); bool Click(id),
// Type(id, text), Paste(id, text), FocusOn(id), Leave(id), Choose(id, index),
// Tick(timerId); void PressEnter(), PressEscape(), Resize(w, h);
// void ClickLater(id) (a click that arrives while a handler runs); bool IsOpen();
// int Result(); int ProgressPosition(id); int BaseX(), BaseY().
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/Cp1251.h"
#include "framework/Dialog.h"

namespace zq::contract {

using namespace zq::framework;

inline constexpr int kEdit = 10, kButton = 11, kList = 12, kProgress = 13, kOff = 14, kLog = 15;

inline constexpr ControlResource kControls[] = {
    {kStaticId, ControlKind::kLabel, "Label", kStyleNone, {4, 4, 40, 8}},
    {kEdit, ControlKind::kEdit, "", kStyleBorder, {4, 14, 40, 12}},
    {kOff, ControlKind::kPushButton, "Off", kStyleDisabled, {4, 30, 40, 14}},
    {kButton, ControlKind::kPushButton, "Go", kStyleNone, {50, 30, 40, 14}},
    {kList, ControlKind::kDropDownList, "", kStyleNone, {4, 50, 60, 60}},
    {kLog, ControlKind::kEdit, "", kStyleMultiLine | kStyleReadOnly | kStyleNoTabStop, {4, 70, 90, 30}},
    {kProgress, ControlKind::kProgress, "", kStyleNone, {4, 104, 90, 8}},
    {kIdOk, ControlKind::kDefaultButton, "OK", kStyleNone, {100, 4, 40, 14}},
};
inline constexpr DialogResource kResource{900, "Test", kDialogResizable, 150, 120, "MS Sans Serif", 8, kControls};

/// Records every handler call as a short line. Handlers may run on another
/// thread than the test; the test reads `calls` only once the host is idle.
class RecordingDialog : public Dialog {
 public:
  RecordingDialog() : Dialog(kResource) {}
  std::vector<std::string> calls;
  bool initResult = true;
  /// The control OnInitDialog gives the focus itself (kStaticId: none).
  int initFocus = kStaticId;
  /// Run inside OnClicked of kButton, before its Refresh.
  std::function<void()> duringClick;

  bool OnInitDialog() override {
    calls.push_back("init");
    AddListItem(kList, "a");
    AddListItem(kList, "b");
    if (initFocus != kStaticId) SetFocus(initFocus);
    return initResult;
  }
  void OnClicked(int id) override {
    calls.push_back("clicked " + std::to_string(id));
    if (id == kButton && duringClick) {
      duringClick();
      Refresh();
      calls.push_back("refreshed");
    }
  }
  void OnChanged(int id) override { calls.push_back("changed " + std::to_string(id) + " " + ItemText(id)); }
  void OnFocusLost(int id) override { calls.push_back("lost " + std::to_string(id)); }
  void OnSelectionChanged(int id) override {
    calls.push_back("selected " + std::to_string(id) + " " + std::to_string(ListSelection(id)));
  }
  void OnTimer(int id) override { calls.push_back("timer " + std::to_string(id)); }
  void OnSize(int w, int h) override { calls.push_back("size " + std::to_string(w) + "x" + std::to_string(h)); }
  void OnOK() override {
    calls.push_back("ok");
    Dialog::OnOK();
  }
  void OnCancel() override {
    calls.push_back("cancel");
    Dialog::OnCancel();
  }
};

using Calls = std::vector<std::string>;

/// What every host does with a modeless dialog: OK only hides its window, a
/// second create finds the window there, and Destroy ends it. `clickOk`
/// presses the dialog's OK as a user would on that host.
template <class Host>
void ExpectModelessOkOnlyHides(Host& host, const std::function<void(Host&, Dialog&)>& clickOk) {
  RecordingDialog d;
  ASSERT_TRUE(host.CreateModeless(d));
  EXPECT_TRUE(host.IsVisible(d));
  clickOk(host, d);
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

template <class Adapter>
class DialogHostContract : public ::testing::Test {
 protected:
  Adapter host;
};

TYPED_TEST_SUITE_P(DialogHostContract);

TYPED_TEST_P(DialogHostContract, InitFocusesTheFirstTabStopUnlessTheDialogDidIt) {
  RecordingDialog d;
  DialogWindow& w = this->host.Open(d);
  EXPECT_EQ(d.calls, Calls{"init"});
  EXPECT_EQ(w.Focus(), kEdit);  // the label is skipped, the edit is the first tab stop
  EXPECT_EQ(w.ItemRect(kEdit), DialogUnitsToPixels({4, 14, 40, 12}, this->host.BaseX(), this->host.BaseY()));
  EXPECT_EQ(w.ClientRect(), DialogUnitsToPixels({0, 0, 150, 120}, this->host.BaseX(), this->host.BaseY()));
}

TYPED_TEST_P(DialogHostContract, ADialogThatSetsTheFocusItselfKeepsIt) {
  RecordingDialog own;
  own.initResult = false;
  own.initFocus = kButton;
  EXPECT_EQ(this->host.Open(own).Focus(), kButton);
}

TYPED_TEST_P(DialogHostContract, ProgramChangesFireNoHandler) {
  RecordingDialog d;
  DialogWindow& w = this->host.Open(d);
  d.calls.clear();
  w.SetItemText(kEdit, "abc");
  w.LimitText(kEdit, 2);
  w.SetItemText(kEdit, "abcdef");  // the program may set more than the user may type
  w.SelectListItem(kList, 1);
  w.ResetList(kList);
  w.AddListItem(kList, "c");
  w.EnableItem(kButton, false);
  w.EnableItem(kButton, true);
  w.SetEditSelection(kEdit, 0, 2);
  w.SetProgressRange(kProgress, 0, 10);
  w.SetProgressPosition(kProgress, 5);
  w.SetItemText(kLog, "line\r\n");
  EXPECT_TRUE(d.calls.empty()) << d.calls.front();
  EXPECT_EQ(w.ItemText(kEdit), "abcdef");
  EXPECT_EQ(w.ListSelection(kList), -1);  // a new item chooses nothing
}

TYPED_TEST_P(DialogHostContract, ActionsOnUnusableControlsDoNothing) {
  RecordingDialog d;
  DialogWindow& w = this->host.Open(d);
  d.calls.clear();
  w.ShowItem(kButton, false);
  EXPECT_FALSE(this->host.Click(kOff));       // disabled
  EXPECT_FALSE(this->host.Click(kButton));    // hidden
  EXPECT_FALSE(this->host.Click(999));        // missing
  EXPECT_FALSE(this->host.Type(kLog, "x"));   // read-only
  EXPECT_FALSE(this->host.Choose(kList, 2));  // no such item
  w.EnableItem(kEdit, false);
  EXPECT_FALSE(this->host.Type(kEdit, "x"));
  EXPECT_TRUE(d.calls.empty());
  EXPECT_EQ(w.Focus(), kEdit);
}

TYPED_TEST_P(DialogHostContract, ClickTakesTheFocusSoTheEditLosesItFirst) {
  RecordingDialog d;
  DialogWindow& w = this->host.Open(d);
  d.calls.clear();
  EXPECT_TRUE(this->host.Click(kButton));
  EXPECT_TRUE(this->host.Click(kButton));  // a button losing the focus tells nothing
  EXPECT_EQ(d.calls, (Calls{"lost 10", "clicked 11", "clicked 11"}));
  EXPECT_EQ(w.Focus(), kButton);
}

TYPED_TEST_P(DialogHostContract, TheProgramMovingTheFocusRaisesFocusLost) {
  RecordingDialog d;
  DialogWindow& w = this->host.Open(d);
  d.calls.clear();
  w.SetFocus(kButton);
  EXPECT_EQ(w.Focus(), kButton);
  w.SetFocus(kOff);  // disabled: the focus stays
  EXPECT_EQ(w.Focus(), kButton);
  w.SetFocus(kList);
  w.SetFocus(kIdOk);
  EXPECT_EQ(d.calls, (Calls{"lost 10", "lost 12"}));
}

TYPED_TEST_P(DialogHostContract, TypingIsKeystrokesWithinTheLimitPastingIsOneChange) {
  RecordingDialog d;
  DialogWindow& w = this->host.Open(d);
  w.LimitText(kEdit, 3);
  d.calls.clear();
  EXPECT_TRUE(this->host.Type(kEdit, "1234"));
  EXPECT_EQ(d.calls, (Calls{"changed 10 1", "changed 10 12", "changed 10 123"}));
  EXPECT_EQ(w.ItemText(kEdit), "123");
  d.calls.clear();
  EXPECT_TRUE(this->host.Paste(kEdit, "98765"));
  EXPECT_EQ(d.calls, Calls{"changed 10 987"});
}

TYPED_TEST_P(DialogHostContract, LeaveMovesToTheNextEnabledTabStop) {
  RecordingDialog d;
  DialogWindow& w = this->host.Open(d);
  d.calls.clear();
  EXPECT_TRUE(this->host.Leave(kEdit));
  EXPECT_EQ(w.Focus(), kButton);         // kOff is disabled
  EXPECT_TRUE(this->host.Leave(kList));  // focusing the list first, then on to OK (the log is no tab stop)
  EXPECT_EQ(w.Focus(), kIdOk);
  EXPECT_TRUE(this->host.Leave(kIdOk));  // wraps round
  EXPECT_EQ(w.Focus(), kEdit);
  EXPECT_EQ(d.calls, (Calls{"lost 10", "lost 12"}));
}

TYPED_TEST_P(DialogHostContract, ChooseSelectsAndNotifies) {
  RecordingDialog d;
  DialogWindow& w = this->host.Open(d);
  d.calls.clear();
  EXPECT_TRUE(this->host.Choose(kList, 1));
  EXPECT_EQ(d.calls, (Calls{"lost 10", "selected 12 1"}));
  EXPECT_EQ(w.ItemText(kList), "b");
  EXPECT_FALSE(w.SelectListItem(kList, 5));
  EXPECT_EQ(w.ListSelection(kList), -1);
}

TYPED_TEST_P(DialogHostContract, EnterAndEscapeGoToTheDialogWhereverTheFocusIs) {
  struct Case {
    bool enter;
    int focus;
    int result;
    const char* call;
  };
  for (Case c : {Case{true, kEdit, kIdOk, "ok"}, Case{true, kButton, kIdOk, "ok"},
                 Case{false, kEdit, kIdCancel, "cancel"}, Case{false, kList, kIdCancel, "cancel"}}) {
    RecordingDialog d;
    DialogWindow& w = this->host.Open(d);
    ASSERT_TRUE(this->host.FocusOn(c.focus));
    ASSERT_TRUE(w.SetTimer(3, 50));
    d.calls.clear();
    c.enter ? this->host.PressEnter() : this->host.PressEscape();
    EXPECT_EQ(d.calls, Calls{c.call}) << c.focus;
    EXPECT_FALSE(this->host.IsOpen());
    EXPECT_EQ(this->host.Result(), c.result);
    EXPECT_FALSE(this->host.Tick(3));
    EXPECT_FALSE(this->host.Click(kButton));
  }
}

TYPED_TEST_P(DialogHostContract, ADialogObjectGoneBeforeItsWindowClosesIt) {
  {
    RecordingDialog gone;
    DialogWindow& w = this->host.Open(gone);
    ASSERT_TRUE(w.SetTimer(1, 10));
  }
  EXPECT_FALSE(this->host.IsOpen());
  EXPECT_FALSE(this->host.Tick(1));
  EXPECT_FALSE(this->host.Click(kButton));
  RecordingDialog next;  // may take the same address: gets a window of its own
  this->host.Open(next);
  EXPECT_TRUE(this->host.IsOpen());
}

TYPED_TEST_P(DialogHostContract, TimersTickOnlyWhileSet) {
  RecordingDialog d;
  DialogWindow& w = this->host.Open(d);
  d.calls.clear();
  EXPECT_FALSE(this->host.Tick(1));
  // A period long enough that a busy machine delivers no second tick before the kill.
  ASSERT_TRUE(w.SetTimer(1, 1000));
  EXPECT_TRUE(this->host.Tick(1));
  w.KillTimer(1);
  EXPECT_FALSE(this->host.Tick(1));
  EXPECT_EQ(d.calls, Calls{"timer 1"});
}

TYPED_TEST_P(DialogHostContract, ARefreshRunsNoOtherHandler) {
  RecordingDialog d;
  this->host.Open(d);
  d.duringClick = [this] { this->host.ClickLater(kIdOk); };
  ASSERT_TRUE(this->host.Click(kButton));
  EXPECT_EQ(d.calls, (Calls{"init", "lost 10", "clicked 11", "refreshed", "ok"}));
  EXPECT_FALSE(this->host.IsOpen());
}

TYPED_TEST_P(DialogHostContract, ProgressStaysInItsRangeAndResizeReportsTheSize) {
  RecordingDialog d;
  DialogWindow& w = this->host.Open(d);
  w.SetProgressRange(kProgress, 0, 512);
  w.SetProgressPosition(kProgress, -3);
  EXPECT_EQ(this->host.ProgressPosition(kProgress), 0);
  w.SetProgressPosition(kProgress, 600);
  EXPECT_EQ(this->host.ProgressPosition(kProgress), 512);
  d.calls.clear();
  this->host.Resize(300, 200);
  EXPECT_EQ(w.ClientRect(), (Rect{0, 0, 300, 200}));
  EXPECT_EQ(d.calls, Calls{"size 300x200"});
}

TYPED_TEST_P(DialogHostContract, ALogShowsExactlyTheTextItIsGiven) {
  RecordingDialog d;
  DialogWindow& w = this->host.Open(d);
  std::string first;
  first = "Порт 1 - \r\n"_cp;
  const std::string grown = first + "ZQ\r\n\tline\r\n";
  w.SetItemText(kLog, first);
  w.SetItemText(kLog, grown);  // grows: only the tail is new
  EXPECT_EQ(w.ItemText(kLog), grown);
  const int end = static_cast<int>(grown.size());
  w.SetEditSelection(kLog, end, end);
  EXPECT_EQ(w.EditSelection(kLog), (std::pair{end, end}));
  w.SetEditSelection(kLog, 0, static_cast<int>(first.size()));  // positions count CR and LF
  EXPECT_EQ(w.EditSelection(kLog), (std::pair{0, static_cast<int>(first.size())}));
  w.SetItemText(kLog, "other\r\n");  // not a continuation: replaced
  EXPECT_EQ(w.ItemText(kLog), "other\r\n");
  w.SetItemText(kLog, "");
  EXPECT_EQ(w.ItemText(kLog), "");
}

REGISTER_TYPED_TEST_SUITE_P(DialogHostContract, InitFocusesTheFirstTabStopUnlessTheDialogDidIt,
                            ADialogThatSetsTheFocusItselfKeepsIt, ProgramChangesFireNoHandler,
                            ActionsOnUnusableControlsDoNothing, ClickTakesTheFocusSoTheEditLosesItFirst,
                            TheProgramMovingTheFocusRaisesFocusLost,
                            TypingIsKeystrokesWithinTheLimitPastingIsOneChange, LeaveMovesToTheNextEnabledTabStop,
                            ChooseSelectsAndNotifies, EnterAndEscapeGoToTheDialogWhereverTheFocusIs,
                            ADialogObjectGoneBeforeItsWindowClosesIt, TimersTickOnlyWhileSet,
                            ARefreshRunsNoOtherHandler, ProgressStaysInItsRangeAndResizeReportsTheSize,
                            ALogShowsExactlyTheTextItIsGiven);

}  // namespace zq::contract
