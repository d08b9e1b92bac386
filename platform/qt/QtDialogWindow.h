// One open dialog as a Qt window: the user's actions and the timers delivered to the dialog's
// handlers, and the DialogWindow calls the handlers make. The widgets come from
// QtDialogControls, the order the handlers run in from framework::HandlerScheduler.
//
// Handlers never run beside one another. A window whose handlers run on its worker thread (the
// modal exchange dialogs) keeps painting and taking input while a handler waits for the
// calculator: the handler's window calls are carried out on the window's thread, and what the
// user does meanwhile waits in the scheduler until the handler returns. A window without a
// worker runs its handlers on the window's thread directly (the modeless dialogs that drive the
// main view and the document).
//
// Which thread touches what: the widgets, the timers and the scheduler belong to the window's
// thread; a handler runs on the worker and reaches them only through the DialogWindow calls,
// each of which runs its work on the window's thread and waits for it. What the two threads
// share is atomic (the dialog, the focus, the end, the ticks counted) or fixed at construction
// (the resource, which controls there are and their kinds).
#pragma once

#include <QDialog>
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "framework/Dialog.h"
#include "framework/HandlerScheduler.h"
#include "platform/qt/QtDialogControls.h"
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

  // ---- The window's thread: the host and the tests.
  /// Runs OnInitDialog and gives the first tab stop the focus unless the dialog did.
  void Initialise();
  int Result() const { return result_; }
  /// A handler runs or user actions wait for one.
  bool IsBusy() const { return scheduler_.IsBusy(); }
  /// Lets the event loop run until no handler runs and none waits.
  void WaitIdle();
  /// Lets the event loop run until the handler running now and the user actions queued behind it
  /// have run. Ticks that come due meanwhile are not waited for: while a transfer's ticks take longer
  /// than its timer's period, each starts as the last one ends and the window is never idle.
  void WaitHandled();
  /// Repaints asked for by the dialog so far.
  int Refreshes() const { return refreshes_; }

  // ---- Any thread.
  bool IsModeless() const { return modeless_; }
  /// A timer of this id runs.
  bool IsTimerSet(int timerId) const;
  /// The dialog served; nullptr once it went away.
  framework::Dialog* Owner() const { return dialog_.load(); }
  /// EndDialog was called on a modal dialog, or it was detached.
  bool IsEnded() const { return ended_; }
  /// The widget of a control (nullptr for an unknown id), to be touched on the window's thread.
  QWidget* Widget(int id) const { return controls_.Widget(id); }
  /// The font's units.
  const DialogFont& Font() const { return font_; }
  /// Timer ticks delivered to the dialog so far.
  long TicksDelivered() const { return ticksDelivered_; }

  // ---- DialogWindow: called by the handlers on any thread, each carried out on the window's thread.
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
  // ---- Qt's events (the window's thread): each becomes an action for the scheduler.
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void reject() override;
  void accept() override;

 private:
  using Action = framework::DialogAction;
  using ActionKind = framework::DialogAction::Kind;

  // ---- The window's thread.
  /// The widgets' signals that are the user's actions.
  void ConnectUserActions();
  /// The window cannot be made smaller than the dialog's layout needs to keep its controls apart.
  void KeepControlsApart();
  /// Runs `work` on the window's thread as the program's own change: the
  /// widget signals it causes are no user actions.
  template <class Work>
  void AsProgram(Work&& work) const;
  void Deliver(Action action);
  /// Starts an action's handler: here at once (true), or on the worker, which tells the
  /// scheduler on this thread when it has returned (false).
  bool Start(const Action& action);
  bool TimerRuns(int timerId) const;
  /// No control of this dialog has the focus, nor a popup opened over one.
  bool FocusLeftControls() const;
  /// Stops the timers and drops what waits: the dialog ended or is going away.
  void Close();
  /// Lets the event loop run until `done` holds, which only a handler's return on the worker makes so.
  template <class Done>
  void WaitForWorker(Done&& done);

  // ---- The handlers' thread (the worker's, or the window's when there is none).
  void Execute(const Action& action);
  /// The tracked focus moves to `id`; an edit or list losing it is told.
  void MoveFocus(int id);
  bool UsableNow(int id) const;

  // Shared by both threads.
  std::atomic<framework::Dialog*> dialog_;
  std::atomic<int> focus_{framework::kStaticId};
  std::atomic<bool> ended_{false};
  std::atomic<long> ticksDelivered_{0};
  // Fixed at construction, read on both threads.
  const framework::DialogResource& resource_;
  const bool modeless_;
  const Handlers handlers_;
  const DialogFont font_;
  const QSize clientSize_;  // as the resource gives it; the frame is set up before the controls take its font
  QtDialogControls controls_;
  // The window's thread only.
  framework::HandlerScheduler scheduler_;
  std::unordered_map<int, QTimer*> timers_;
  bool initialised_ = false;
  mutable int programDepth_ = 0;
  int waits_ = 0;  // WaitForWorker calls under way, nested ones included
  int result_ = framework::kIdCancel;
  int refreshes_ = 0;
  QSize lastSize_;
  QThread* worker_ = nullptr;
  QObject* workerContext_ = nullptr;  // lives on the worker: what runs the handlers there
};

}  // namespace zq::qt
