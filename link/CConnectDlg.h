// The connect dialog: sets the current calculator's port and network number
// directly, or searches ports and numbers for calculators, one identification
// per timer tick, logging every calculator that answers.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "framework/Dialog.h"
#include "framework/Profile.h"
#include "link/CSerialLink.h"
#include "link/SharedState.h"

namespace zq {

/// The most calculators one search remembers (more are counted, not kept).
inline constexpr int kMaxFoundCalculators = 256;
/// Network numbers tried per port.
inline constexpr int kNetworkNumbers = 256;

class CConnectDlg final : public framework::Dialog {
 public:
  /// `shared` and `profile` outlive the dialog; `opener` reaches the ports.
  CConnectDlg(SharedState& shared, framework::Profile& profile, PortOpener opener);

  bool OnInitDialog() override;
  void OnClicked(int id) override;
  void OnChanged(int id) override;
  void OnFocusLost(int id) override;
  void OnSelectionChanged(int id) override;
  void OnTimer(int timerId) override;
  void OnOK() override;

  /// True while the search timer runs.
  bool Searching() const { return searching_; }

  CSerialLink link;
  int chosenPort = 0;     // 0: all ports, else 1..20
  int chosenNumber = -1;  // -1: all network numbers, else 0..255
  int portsToSearch = 0;
  int currentPort = 0;  // 21 once no port is left
  int portsDone = 0;
  int currentNumber = -1;  // -1: the next tick starts a new port
  std::array<int, kMaxFoundCalculators> foundPorts{};
  std::array<int, kMaxFoundCalculators> foundNumbers{};
  int foundCount = 0;
  std::string log;
  std::string numberText;

 private:
  void Append(std::string_view text);
  void EnableSetButton();
  void TakeNumber();
  void SetCurrent();
  void StartSearch();
  void StopSearch();
  void EndSearch();
  void RestoreIdle();

  SharedState& shared_;
  framework::Profile& profile_;
  bool searching_ = false;
};

}  // namespace zq
