/*
 * Drives a transfer from timer ticks, with step choosing what a tick does: -2 switches the speed,
 * -1 locks the keyboard, and from 0 on the derived dialog's DataStep runs. IdentifyCalculator
 * takes the port and BeginTransfer starts the timer; EndTransfer undoes both. Failure and stop
 * alike go through CloseTransfer, with outcome, trouble and left holding the result.
 */
#include "link/TransferDialog.h"

#include <utility>

#include "core/Cp1251.h"

namespace zq {

// link is declared before shared_ and so is built first; it has to take the line state from the
// parameter, as shared_ is not bound yet.
TransferDialog::TransferDialog(const framework::DialogResource& resource, SharedState& shared, PortOpener opener,
                               Ids ids)
    : framework::Dialog(resource), link(shared.line, std::move(opener)), shared_(shared), ids_(ids) {}

void TransferDialog::OnClicked(int id) {
  if (id == ids_.startButton) OnStart();
  else if (id == ids_.stopButton) OnStop();
}

void TransferDialog::OnTimer(int timerId) {
  // A tick that arrives while another is still in its step is dropped, so two steps never
  // interleave on the link.
  if (busy) return;
  busy = 1;
  if (timerId != ids_.timer) {
    busy = 0;
    return;
  }
  TransferLine t = Line();
  if (step <= kStepSpeed) {
    // Advanced whatever the switch brings, since a failed one leaves the transfer running at 9600.
    step = kStepKeyboard;
    RunSpeedStep(t, shared_.exchange.speed);
  } else if (step == kStepKeyboard) {
    // A dialog that does not lock the keyboard sends nothing on this tick; its data starts on the
    // next one.
    step = 0;
    if (LocksKeyboard() && !RunLockStep(t)) {
      trouble = link.Failure();
      outcome = kOutcomeFailed;
      CloseTransfer();
    }
  } else {
    DataStep();
  }
  ShowLog();
  busy = 0;
}

void TransferDialog::OnStop() {
  outcome = kOutcomeStopped;
  CloseTransfer();
}

void TransferDialog::OnOK() {
  if (transferring_) OnStop();
  EndDialog(framework::kIdOk);
}

void TransferDialog::OnCancel() {
  if (transferring_) OnStop();
  EndDialog(framework::kIdCancel);
}

void TransferDialog::ShowLog() {
  SetItemText(ids_.log, log);
  Refresh();
}

void TransferDialog::ShowProgress(int position) {
  SetProgressPosition(ids_.progress, position);
  ShowLog();
}

void TransferDialog::FailUnit(std::string_view before, int number, std::string_view after) {
  log += before;
  AppendNumber(log, number);
  log += after;
  // Read before CloseTransfer, whose closing steps use the same link again.
  trouble = link.Failure();
  outcome = kOutcomeFailed;
  CloseTransfer();
}

void TransferDialog::UnlockKeyboard() {
  if (RunUnlockStep(Line())) return;
  left.keyboardLocked = true;
  // Replaces kOutcomeStopped too, so a stopped transfer whose unlock fails ends as failed.
  outcome = kOutcomeFailed;
}

void TransferDialog::SwitchSpeedBack() {
  // Saved first because RunSpeedBackStep sets the line speed to 9600 even when it fails; reading
  // it afterwards would lose, say, 57600.
  const int speed = shared_.line.lineSpeed;
  if (RunSpeedBackStep(Line())) return;
  left.lineSpeed = speed;
  outcome = kOutcomeFailed;
}

bool TransferDialog::IdentifyCalculator() {
  const ExchangeSettings& settings = shared_.exchange;
  log += "Последовательный порт "_cp;
  AppendNumber(log, settings.port);
  log += " сетевой номер "_cp;
  AppendNumber(log, settings.network);
  log += " - ";
  ShowLog();
  trouble.clear();
  left = {};
  // From here to the last closing step the port is this program's: another
  // one is refused before it sends anything (and so is this one, if another
  // program holds it: the identification fails without a byte sent).
  link.HoldPort(settings.port);
  if (link.Identify(settings.port, settings.network) != 0) {
    trouble = link.Failure();
    // No transfer follows a failed identification, so EndTransfer will not release the port. On
    // success it stays held.
    link.ReleasePort();
    log += "нет связи\r\n"_cp;
    ShowLog();
    return false;
  }
  log += link.Text(0);
  log += "\r\n";
  return true;
}

void TransferDialog::BeginTransfer(int periodMs) {
  step = kStepSpeed;
  outcome = kOutcomeOk;
  busy = 0;
  SetTimer(ids_.timer, periodMs);
  transferring_ = true;
  EnableChoices(false);
  EnableItem(ids_.startButton, false);
  EnableItem(ids_.stopButton, true);
}

void TransferDialog::EndTransfer() {
  KillTimer(ids_.timer);
  link.ReleasePort();
  busy = 0;
  transferring_ = false;
  EnableChoices(true);
  EnableItem(ids_.startButton, true);
  EnableItem(ids_.stopButton, false);
  ShowLog();
}

}  // namespace zq
