// One open dialog as a Qt window: its controls built from the resource table,
// the user's actions and the timers delivered to the dialog's handlers, and
// the DialogWindow calls the handlers make.
//
// Handlers never run beside one another. A window whose handlers run on its
// worker thread (the modal exchange dialogs) keeps painting and taking input
// while a handler waits for the calculator: the handler's window calls are
// carried out on the window's thread, and what the user does meanwhile waits
// in a queue, delivered as soon as the handler returns, input before timer
// ticks, one pending tick per timer at most. A window without a worker runs
// its handlers on the window's thread directly (the modeless dialogs that
// drive the main view and the document).
#pragma once

#include <QDialog>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/Dialog.h"
#include "platform/qt/QtDialogLayout.h"

class QThread;
class QTimer;

namespace zq::qt {

class QtDialogWindow final : public QDialog, public framework::DialogWindow {
  Q_OBJECT

 public:
  enum class Handlers { kOnWindowThread, kOnWorker };

  /// Builds the window of `dialog` and binds it; `modeless` makes EndDialog only hide it.
  QtDialogWindow(framework::Dialog& dialog, bool modeless, Handlers handlers, QWidget* parent);
  ~QtDialogWindow() override;

  /// Runs OnInitDialog and gives the first tab stop the focus unless the dialog did.
  void Initialise();
  /// The dialog served; nullptr once it went away.
  framework::Dialog* Owner() const { return dialog_.load(); }
  bool IsModeless() const { return modeless_; }
  /// EndDialog was called on a modal dialog, or it was detached.
  bool IsEnded() const { return ended_; }
  int Result() const { return result_; }
  /// A handler runs or user actions wait for one.
  bool IsBusy() const { return running_ || !queue_.empty() || !pendingTicks_.empty(); }
  /// Lets the event loop run until no handler runs and none waits.
  void WaitIdle();
  /// Lets the event loop run until the handler running now and the user actions queued behind it
  /// have run. Ticks that come due meanwhile are not waited for: while a transfer's ticks take longer
  /// than its timer's period, each starts as the last one ends and the window is never idle.
  void WaitHandled();

  /// The widget of a control (nullptr for an unknown id) and the font's units.
  QWidget* Widget(int id) const;
  const DialogFont& Font() const { return font_; }
  /// A timer of this id runs.
  bool IsTimerSet(int timerId) const;
  /// Timer ticks delivered to the dialog so far.
  long TicksDelivered() const { return ticksDelivered_; }
  /// Repaints asked for by the dialog so far.
  int Refreshes() const { return refreshes_; }

  // ---- DialogWindow.
  std::string ItemText(int id) const override;
  void SetItemText(int id, std::string_view text) override;
  void EnableItem(int id, bool enable) override;
  bool IsItemEnabled(int id) const override;
  void ShowItem(int id, bool show) override;
  bool IsItemVisible(int id) const override;
  void MoveItem(int id, framework::Rect rect) override;
  framework::Rect ItemRect(int id) const override;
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
  framework::Rect ClientRect() const override;
  void Detach() override;

 signals:
  /// A modal dialog ended (EndDialog, or its dialog went away).
  void Ended();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void reject() override;
  void accept() override;

 private:
  struct Control {
    int id;
    framework::ControlKind kind;
    unsigned style;
    QWidget* widget;
    std::string log;  // a read-only multi-line edit: the cp1251 text it shows
  };
  enum class ActionKind { kFocus, kClick, kChange, kSelect, kOk, kCancel, kTimer, kSize };
  struct Action {
    ActionKind kind;
    int id = framework::kStaticId;
    int width = 0;
    int height = 0;
  };

  void Build();
  /// The window cannot be made smaller than the dialog's layout needs to keep its controls apart.
  void KeepControlsApart();
  Control* Find(int id);
  const Control* Find(int id) const;
  /// Runs `work` on the window's thread as the program's own change: the
  /// widget signals it causes are no user actions.
  template <class Work>
  void AsProgram(Work&& work) const;
  void Deliver(Action action);
  void DispatchNext();
  void Run(const Action& action);
  void Execute(const Action& action);
  /// The tracked focus moves to `id`; an edit or list losing it is told.
  void MoveFocus(int id);
  bool UsableNow(int id) const;
  /// No control of this dialog has the focus, nor a popup opened over one.
  bool FocusLeftControls() const;

  std::atomic<framework::Dialog*> dialog_;
  const framework::DialogResource& resource_;
  bool modeless_;
  Handlers handlers_;
  DialogFont font_;
  std::vector<Control> controls_;
  std::unordered_map<int, std::size_t> index_;
  std::unordered_map<QObject*, int> widgetIds_;
  std::unordered_map<int, QTimer*> timers_;
  std::atomic<int> focus_{framework::kStaticId};
  std::deque<Action> queue_;
  std::vector<int> pendingTicks_;
  bool running_ = false;
  // Handlers started and finished (GUI thread): what WaitHandled waits for.
  std::uint64_t handlersStarted_ = 0;
  std::uint64_t handlersDone_ = 0;
  bool initialised_ = false;
  mutable int programDepth_ = 0;
  std::atomic<bool> ended_{false};
  int result_ = framework::kIdCancel;
  std::atomic<long> ticksDelivered_{0};
  int refreshes_ = 0;
  QSize lastSize_;
  QThread* worker_ = nullptr;
  QObject* workerContext_ = nullptr;
};

}  // namespace zq::qt
