/*
 * Searches the serial ports for ZQ calculators, one identification per timer tick so that the
 * dialog can handle input between ticks. StartSearch resets the counters and sets the timer,
 * OnTimer advances currentPort and currentNumber, and EndSearch or StopSearch kills the timer,
 * frees the port and goes back to idle through RestoreIdle. A chosenPort of 0 stands for all ports
 * and a chosenNumber of -1 for all network numbers. The first calculator found goes into the
 * shared exchange settings, and OnOK saves it to the profile.
 */
#include "link/CConnectDlg.h"

#include "core/Cp1251.h"
#include "link/ConnectDialogResource.h"

namespace zq {

namespace {

// One above the highest port, so the end test at the bottom of OnTimer holds for it once
// currentNumber is -1 as well.
constexpr int kNoPortLeft = framework::kMaxPortNumber + 1;

}  // namespace

CConnectDlg::CConnectDlg(SharedState& shared, framework::Profile& profile, PortOpener opener)
    : framework::Dialog(kConnectDialogResource),
      link(shared.line, std::move(opener)),
      shared_(shared),
      profile_(profile) {}

void CConnectDlg::Append(std::string_view text) {
  log += text;
  SetItemText(kConnectLogId, log);
  const int end = static_cast<int>(log.size());
  SetEditSelection(kConnectLogId, end, end);  // keeps the newest line in sight
}

void CConnectDlg::EnableSetButton() {
  EnableItem(kConnectSetId, IsValidPort(chosenPort) && IsValidNetworkNumber(chosenNumber));
}

bool CConnectDlg::OnInitDialog() {
  searching_ = false;
  link.ScanPorts();

  ResetList(kConnectPortListId);
  AddListItem(kConnectPortListId, "Все"_cp);
  // The ports follow "Все" in order, so a list index is the port number itself: COM3 is item 3.
  // Selecting and reading the list both rely on this.
  for (int port = 1; port <= framework::kMaxPortNumber; ++port)
    AddListItem(kConnectPortListId, "COM" + std::to_string(port));

  const int current = shared_.exchange.port;
  // PortFound answers from the scan, so ScanPorts has to come first. A stored port that was not
  // found falls back to all ports.
  if (IsValidPort(current) && link.PortFound(current)) {
    SelectListItem(kConnectPortListId, current);
    chosenPort = current;
  } else {
    SelectListItem(kConnectPortListId, 0);
    chosenPort = 0;
  }

  LimitText(kConnectNumberId, 3);
  if (IsValidNetworkNumber(shared_.exchange.network)) {
    chosenNumber = shared_.exchange.network;
    numberText = std::to_string(chosenNumber);
  } else {
    chosenNumber = -1;
    numberText.clear();
  }
  SetItemText(kConnectNumberId, numberText);
  SetItemText(kConnectLogId, log);  // the members outlive the window: the last log shows again

  // The full range is one step per network number on each port found.
  SetProgressRange(kConnectProgressId, 0, kNetworkNumbers * link.PortsFound());
  SetProgressPosition(kConnectProgressId, 0);

  RestoreIdle();  // the controls of a dialog not searching, the focus on "Проверить"
  // Finds from an earlier opening no longer count, so OK saves nothing until a new search
  // succeeds.
  foundCount = 0;
  return false;  // the focus is set
}

void CConnectDlg::OnSelectionChanged(int id) {
  if (id != kConnectPortListId) return;
  const int index = ListSelection(kConnectPortListId);
  // No selection, or an index out of range, means all ports.
  chosenPort = index >= 0 && index <= framework::kMaxPortNumber ? index : 0;
  EnableSetButton();
}

// Empty text gives -1, all numbers. Text that yields no valid number is erased from the field too,
// so the field shows what will be searched.
void CConnectDlg::TakeNumber() {
  numberText = ItemText(kConnectNumberId);
  if (numberText.empty()) {
    chosenNumber = -1;
  } else {
    const int value = framework::LeadingDecimal(numberText);
    if (IsValidNetworkNumber(value)) {
      chosenNumber = value;
    } else {
      numberText.clear();
      SetItemText(kConnectNumberId, numberText);
      chosenNumber = -1;
    }
  }
  EnableSetButton();
}

void CConnectDlg::OnChanged(int id) {
  if (id == kConnectNumberId) TakeNumber();
}

void CConnectDlg::OnFocusLost(int id) {
  if (id == kConnectNumberId) TakeNumber();
}

void CConnectDlg::OnClicked(int id) {
  switch (id) {
    case kConnectSetId: SetCurrent(); break;
    case kConnectCheckId: StartSearch(); break;
    case kConnectStopId: StopSearch(); break;
    default: break;
  }
}

void CConnectDlg::SetCurrent() {
  // An invalid half of the choice leaves the shared value as it was. The profile is not written
  // here.
  if (IsValidPort(chosenPort)) shared_.exchange.port = chosenPort;
  if (IsValidNetworkNumber(chosenNumber)) shared_.exchange.network = chosenNumber;
}

void CConnectDlg::StartSearch() {
  log.clear();
  SetItemText(kConnectLogId, log);
  link.ScanPorts();

  currentPort = 0;
  portsToSearch = link.PortsFound();
  portsDone = 0;
  currentNumber = -1;
  foundCount = 0;
  // The current calculator is forgotten until the first find fills it in again; a search without
  // finds leaves -1 in both.
  shared_.exchange.port = -1;
  shared_.exchange.network = -1;

  shared_.line.lineSpeed = kBaseSpeed;
  ApplyLineTimeouts(shared_);

  // Without a timer the method leaves before any control changes, so the dialog stays idle and can
  // be tried again.
  if (!SetTimer(kSearchTimerId, SearchPeriod(shared_.exchange))) {
    Append("Ошибка, таймер не установлен"_cp);
    Refresh();
    return;
  }
  searching_ = true;
  SetProgressPosition(kConnectProgressId, 0);
  // Stop is enabled and focused before Check is disabled, so the focus does not stay on a disabled
  // button.
  EnableItem(kConnectStopId, true);
  SetFocus(kConnectStopId);
  EnableItem(kConnectSetId, false);
  EnableItem(kConnectCheckId, false);
  EnableItem(kConnectPortListId, false);
  EnableItem(kConnectNumberId, false);
}

void CConnectDlg::OnTimer(int timerId) {
  if (timerId != kSearchTimerId || !searching_) return;

  bool portLeft = true;
  // -1 means that no port is in progress: the first tick, or the one after a port's last number.
  if (currentNumber == -1) {
    // Step 1: the port of this tick.
    if (chosenPort == 0) {
      // Moves on at least one port, then skips those not found. With COM1 and COM3 present,
      // currentPort goes 0 to 1, later 1 to 3, and finally past the maximum. The bound is tested
      // before PortFound is asked.
      do {
        currentPort = currentPort < 1 ? 1 : currentPort + 1;
      } while (currentPort <= framework::kMaxPortNumber && !link.PortFound(currentPort));
      if (currentPort > framework::kMaxPortNumber) {
        currentPort = kNoPortLeft;
        portLeft = false;
      }
    } else {
      currentPort = chosenPort;
      if (!link.PortFound(currentPort)) {
        std::string line;
        line += "Порт COM"_cp;
        line += std::to_string(currentPort);
        line += " не обнаружен\r\n"_cp;
        Append(line);
        currentPort = kNoPortLeft;
        currentNumber = -1;
        portLeft = false;
      }
    }
    if (portLeft) {
      // The port is this program's while its numbers are tried.
      link.HoldPort(currentPort);
      Append("COM" + std::to_string(currentPort) + "\r\n");
      Refresh();
      currentNumber = chosenNumber >= 0 ? chosenNumber : 0;
    }
  }

  if (portLeft) {
    // Step 2: one identification.
    if (link.Identify(currentPort, currentNumber) == 0) {
      if (foundCount < kMaxFoundCalculators) {
        foundPorts[static_cast<std::size_t>(foundCount)] = currentPort;
        foundNumbers[static_cast<std::size_t>(foundCount)] = currentNumber;
        // Later finds are logged and kept in the arrays but do not replace the current calculator.
        if (foundCount == 0) {
          shared_.exchange.port = currentPort;
          shared_.exchange.network = currentNumber;
        }
      }
      // Counts finds beyond the arrays' capacity as well, so it must not be used unchecked as
      // their index.
      ++foundCount;
      std::string line = link.Text(0);
      line += " - порт "_cp;
      line += std::to_string(currentPort);
      line += " номер "_cp;
      line += std::to_string(currentNumber);
      line += "\r\n\t";
      line += link.Text(1);
      line += "\r\n\t";
      line += link.Text(3);
      line += "\r\n";
      Append(line);
      Refresh();
    }

    // Step 3: the next number, or the next port.
    if (chosenNumber == -1) ++currentNumber;
    // A fixed number needs one try per port; otherwise the port is done after number
    // kNetworkNumbers - 1.
    if (currentNumber >= kNetworkNumbers || chosenNumber != -1) {
      ++portsDone;
      currentNumber = -1;
      link.ReleasePort();
      // A single chosen port ends the search in this same tick. With all ports, the next tick
      // finds out whether another is left.
      if (chosenPort != 0) currentPort = kNoPortLeft;
    }

    // Step 4: progress.
    int position;
    // On the second port at number 10 the position is kNetworkNumbers + 10. When a port is
    // finished currentNumber is -1, and the next branch counts whole ports only.
    if (chosenPort == 0 && chosenNumber == -1 && currentNumber >= 0)
      position = portsDone * kNetworkNumbers + currentNumber;
    else if (chosenPort == 0) position = portsDone * kNetworkNumbers;
    else position = portsToSearch * currentNumber;
    SetProgressPosition(kConnectProgressId, position);
  }

  // Step 5: the end of the search.
  if (currentPort > framework::kMaxPortNumber && currentNumber == -1) EndSearch();
}

void CConnectDlg::RestoreIdle() {
  searching_ = false;
  EnableSetButton();
  EnableItem(kConnectCheckId, true);
  SetFocus(kConnectCheckId);
  EnableItem(kConnectStopId, false);
  EnableItem(kConnectPortListId, true);
  EnableItem(kConnectNumberId, true);
}

void CConnectDlg::EndSearch() {
  KillTimer(kSearchTimerId);
  // The last port was already released in OnTimer, or none was held, so this call has to be
  // harmless with no port held.
  link.ReleasePort();
  Append("Поиск завершен\r\n"_cp);
  if (foundCount == 0) Append("ZQ отсутствует\r\n"_cp);
  RestoreIdle();
  Refresh();
}

void CConnectDlg::StopSearch() {
  std::string line;
  line += "Поиск остановлен - порт "_cp;
  line += std::to_string(currentPort);
  line += " номер "_cp;
  // OnTimer has already moved on: after a try of number 4 in a full search, this shows 5.
  line += std::to_string(currentNumber);
  line += "\r\n";
  Append(line);
  if (foundCount == 0) Append("ZQ отсутствует\r\n"_cp);
  KillTimer(kSearchTimerId);
  link.ReleasePort();
  RestoreIdle();
  Refresh();
}

void CConnectDlg::OnOK() {
  // The focused control decides what happens; the dialog closes only with the focus on OK.
  switch (Focus()) {
    case framework::kIdOk:
      if (foundCount > 0) {
        shared_.exchange.port = foundPorts[0];
        shared_.exchange.network = foundNumbers[0];
        // The dialog's only write to the profile, always with the first calculator found.
        SaveCurrentCalculator(shared_.exchange, profile_);
      }
      EndDialog(framework::kIdOk);
      break;
    case kConnectNumberId:
    case kConnectPortListId: SetFocus(kConnectSetId); break;
    case kConnectCheckId:
      SetFocus(kConnectStopId);
      StartSearch();
      break;
    case kConnectStopId:
      SetFocus(kConnectCheckId);
      StopSearch();
      break;
    case kConnectSetId:
      SetFocus(kConnectCheckId);
      SetCurrent();
      break;
    default: SetFocus(framework::kIdOk); break;
  }
}

}  // namespace zq
