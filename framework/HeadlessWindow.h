// One dialog's window held in memory, without a window system: what tests act on as the
// user, step by step, and what zq runs a dialog's timers in by the clock.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/Dialog.h"

namespace zq::framework {

/// One open dialog window held in memory. It keeps every control's state and
/// delivers the user's actions to the dialog as a real window would: an action
/// on a missing, disabled or hidden control does nothing and returns false.
class HeadlessWindow final : public DialogWindow {
 public:
  /// Pixels per dialog unit: the average character of the dialog font
  /// (MS Sans Serif 8 is 6 × 13 pixels).
  static constexpr int kBaseX = 6;
  static constexpr int kBaseY = 13;

  struct Timer {
    int id;
    int periodMs;
    long generation;  // grows on every SetTimer, so a restarted timer is seen as new
  };

  HeadlessWindow(Dialog& dialog, bool modeless);
  ~HeadlessWindow() override;
  HeadlessWindow(const HeadlessWindow&) = delete;
  HeadlessWindow& operator=(const HeadlessWindow&) = delete;

  /// Runs OnInitDialog (and the first focus); done by the host on creation.
  void Initialise();
  /// The dialog this window serves; nullptr once the dialog object is gone.
  Dialog* Owner() const { return dialog_; }

  // ---- The user's actions.
  /// Clicks a button: it takes the focus (the edit that loses it gets
  /// OnFocusLost), then kIdOk calls OnOK, kIdCancel OnCancel, others OnClicked.
  bool Click(int id);
  /// Types characters at the end of an edit's text one by one, with OnChanged
  /// after each; characters beyond the edit's limit are refused. Focuses it first.
  bool Type(int id, std::string_view text);
  /// Replaces an edit's whole text at once (select all, paste), cut to the
  /// limit; one OnChanged. Focuses it first.
  bool Paste(int id, std::string_view text);
  /// Puts the focus on a control, as a click into it does.
  bool FocusOn(int id);
  /// Moves the focus from the control to the next tab stop (Tab), so that it
  /// gets OnFocusLost.
  bool Leave(int id);
  /// Chooses a list item: selects it and calls OnSelectionChanged. Focuses it first.
  bool Choose(int id, int index);
  /// Enter: OnOK, whichever control has the focus.
  void PressEnter();
  /// Escape or the close box: OnCancel.
  void PressEscape();
  /// Delivers one tick of a running timer; false when it is not set.
  bool Tick(int timerId);
  /// Resizes the client area and calls OnSize.
  void Resize(int width, int height);

  // ---- What the window shows.
  const std::string& Text(int id) const;
  int Limit(int id) const;
  std::vector<std::string> ListItems(int id) const;
  std::pair<int, int> ProgressRange(int id) const;
  int ProgressPosition(int id) const;
  std::vector<std::uint8_t> Picture(int id) const;
  bool IsTimerSet(int timerId) const;
  /// The period of a running timer, 0 when it is not set.
  int TimerPeriod(int timerId) const;
  const std::vector<Timer>& Timers() const { return timers_; }
  int Refreshes() const { return refreshes_; }
  /// False once the dialog has ended (modal) or been destroyed.
  bool IsOpen() const { return open_; }
  /// Shown on the screen (a modeless dialog can be hidden).
  bool IsShown() const { return open_ && shown_; }
  void SetShown(bool shown) { shown_ = shown; }
  /// The result given to EndDialog.
  int Result() const { return result_; }
  bool IsModeless() const { return modeless_; }

  /// Refuses every later SetTimer (a system out of timers).
  void SetTimersAvailable(bool available) { timersAvailable_ = available; }
  /// Called whenever a control's text is set or the window is refreshed
  /// (id kStaticId for a refresh), e.g. to print a log as it grows.
  void SetObserver(std::function<void(int id, const std::string& text)> observer) { observer_ = std::move(observer); }
  /// Destroys the window: kills its timers and unbinds the dialog.
  void Destroy();

  // ---- DialogWindow.
  std::string ItemText(int id) const override;
  void SetItemText(int id, std::string_view text) override;
  void EnableItem(int id, bool enable) override;
  bool IsItemEnabled(int id) const override;
  void ShowItem(int id, bool show) override;
  bool IsItemVisible(int id) const override;
  void MoveItem(int id, Rect rect) override;
  Rect ItemRect(int id) const override;
  void SetFocus(int id) override;
  int Focus() const override { return focus_; }
  void ResetList(int id) override;
  int AddListItem(int id, std::string_view text) override;
  bool SelectListItem(int id, int index) override;
  int ListSelection(int id) const override;
  void LimitText(int id, int limit) override;
  void SetEditSelection(int id, int start, int end) override;
  std::pair<int, int> EditSelection(int id) const override;
  void SetProgressRange(int id, int low, int high) override;
  void SetProgressPosition(int id, int position) override;
  void SetPicture(int id, int width, int height, std::span<const std::uint8_t> bits) override;
  bool SetTimer(int timerId, int periodMs) override;
  void KillTimer(int timerId) override;
  void Refresh() override;
  void EndDialog(int result) override;
  Rect ClientRect() const override { return client_; }
  void Detach() override;

 private:
  struct Control;
  Control* Find(int id);
  const Control* Find(int id) const;
  /// The control of an id, or one that stands for a control the window lacks.
  const Control& Shown(int id) const;
  bool Usable(const Control* c) const;
  /// An edit the user can type into: usable and not read-only.
  bool Typable(const Control* c) const;
  bool Focusable(const Control& c) const;
  bool TakesFocus(int id);

  Dialog* dialog_;
  bool modeless_;
  std::vector<Control> controls_;
  mutable std::size_t lastFound_ = 0;  // where Find found a control last
  std::vector<Timer> timers_;
  long nextGeneration_ = 1;
  int focus_ = kStaticId;
  Rect client_;
  bool open_ = true;
  bool shown_ = true;
  int result_ = kIdCancel;
  int refreshes_ = 0;
  bool timersAvailable_ = true;
  std::function<void(int, const std::string&)> observer_;
};

}  // namespace zq::framework
