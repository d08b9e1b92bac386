// What the read and write dialogs share: the link and the transfer's state,
// the log shown in its control, the identification line, the timer's steps
// before the data, the controls while a transfer runs, and the exit that
// stops a running transfer first.
#pragma once

#include <string>
#include <string_view>

#include "framework/Dialog.h"
#include "link/CSerialLink.h"
#include "link/SharedState.h"
#include "link/TransferSteps.h"

namespace zq {

class TransferDialog : public framework::Dialog {
 public:
  /// The controls and the timer of one dialog.
  struct Ids {
    int log;
    int progress;
    int startButton;
    int stopButton;
    int timer;
  };

  void OnClicked(int id) override;
  /// Speed switch, keyboard lock (where LocksKeyboard), then one data step a tick.
  void OnTimer(int timerId) override;
  /// "Выход", Enter, Escape and the close box: a transfer still running is
  /// stopped first, so the calculator gets its keyboard and 9600 back.
  void OnOK() override;
  void OnCancel() override;

  /// The start button: the checks, the identification, then the timer.
  virtual void OnStart() = 0;
  /// The stop button: the closing procedure of a stopped transfer.
  void OnStop();

  /// From a started timer to the end of the closing procedure.
  bool Transferring() const { return transferring_; }

  CSerialLink link;
  int step = kStepSpeed;
  int progressMax = 100;
  int busy = 0;
  int outcome = kOutcomeOk;
  std::string log;
  /// Why the calculator could not be reached or the transfer could not go on,
  /// in words, for the line beside the log (stderr in zq, the status bar in
  /// the window); empty when nothing failed. The log itself keeps its lines.
  std::string trouble;
  /// What this transfer's closing steps could not undo (nothing until they
  /// run): the keyboard left locked, the line left at the transfer's speed.
  CalculatorLeft left;

 protected:
  TransferDialog(const framework::DialogResource& resource, SharedState& shared, PortOpener opener, Ids ids);

  virtual bool LocksKeyboard() const = 0;
  virtual void DataStep() = 0;
  /// The closing procedure; ends with EndTransfer.
  virtual void CloseTransfer() = 0;
  /// The choices of what to transfer; off while a transfer runs.
  virtual void EnableChoices(bool enable) = 0;

  void ShowLog();
  /// Moves the progress bar to `position` and shows the log.
  void ShowProgress(int position);
  /// A unit that failed: its log line (`before` NUMBER `after`), and the
  /// closing procedure of a failed transfer.
  void FailUnit(std::string_view before, int number, std::string_view after);
  /// The closing steps: the keyboard unlock, and the switch back to 9600 (none
  /// when the line runs at 9600). A step that fails marks the transfer failed
  /// and is kept in `left`.
  void UnlockKeyboard();
  void SwitchSpeedBack();
  /// The calculator the transfer talks to, and the log.
  TransferLine Line() { return {link, shared_.line, shared_.exchange.network, log}; }
  /// Logs the port and network number, takes the port for this program and
  /// identifies the calculator there; false, after "нет связи", when the port
  /// is another program's or the calculator did not answer.
  bool IdentifyCalculator();
  /// Starts the timer with `periodMs` and sets the controls for a transfer.
  void BeginTransfer(int periodMs);
  /// Stops the timer, lets the port go and gives the controls back.
  void EndTransfer();

  SharedState& shared_;
  bool transferring_ = false;

 private:
  Ids ids_;
};

}  // namespace zq
