// The exchange-parameters dialog: the transfer speed, the two sets of port
// time-outs and the timer periods, changed in memory as soon as an edit is
// left and written to the profile on "Выход".
#pragma once

#include <array>
#include <string>

#include "framework/Dialog.h"
#include "framework/Profile.h"
#include "framework/Prompts.h"
#include "link/SharedState.h"

namespace zq {

class CExchangeParamsDlg final : public framework::Dialog {
 public:
  /// `shared`, `profile` and `prompts` outlive the dialog.
  CExchangeParamsDlg(SharedState& shared, framework::Profile& profile, framework::Prompts& prompts);

  bool OnInitDialog() override;
  void OnSelectionChanged(int id) override;
  void OnFocusLost(int id) override;
  void OnClicked(int id) override;
  void OnOK() override;

  /// The fifteen edit texts, in the order of kSettingEdits.
  std::array<std::string, 15> texts;

 private:
  void Initialise();
  void EnableGeneralSet();
  void TakeEdit(int id);
  void RestoreDefaults();

  SharedState& shared_;
  framework::Profile& profile_;
  framework::Prompts& prompts_;
};

}  // namespace zq
