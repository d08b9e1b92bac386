/*
 * Edits the shared exchange settings in place, through a speed list and a table of edits.
 * Initialise fills the controls from shared_.exchange; OnSelectionChanged and TakeEdit write a
 * change back as soon as it is made, so it counts before the dialog closes. RestoreDefaults resets
 * the settings after a question and refills the controls. Only OnOK writes to the profile.
 */
#include "link/CExchangeParamsDlg.h"

#include "core/Cp1251.h"
#include "link/ExchangeParamsDialogResource.h"
#include "link/ExchangeSettingKeys.h"

namespace zq {

namespace {

// The limit of the setting behind a field (time-out or period).
SettingLimit LimitOf(int ExchangeSettings::*field) {
  for (const auto& k : kExchangeSettingKeys)
    if (k.field == field) return k.limit;
  return SettingLimit::kNone;
}

}  // namespace

CExchangeParamsDlg::CExchangeParamsDlg(SharedState& shared, framework::Profile& profile, framework::Prompts& prompts)
    : framework::Dialog(kExchangeParamsDialogResource), shared_(shared), profile_(profile), prompts_(prompts) {}

bool CExchangeParamsDlg::OnInitDialog() {
  Initialise();
  return true;
}

void CExchangeParamsDlg::Initialise() {
  ResetList(kSpeedListId);
  // A stored speed that is not in the list shows as 9600; the setting itself is not changed by
  // this.
  int selected = kSpeedList9600Index;
  for (std::size_t i = 0; i < kSpeedListValues.size(); ++i) {
    AddListItem(kSpeedListId, std::to_string(kSpeedListValues[i]));
    if (kSpeedListValues[i] == shared_.exchange.speed) selected = static_cast<int>(i);
  }
  SelectListItem(kSpeedListId, selected);

  for (std::size_t i = 0; i < kSettingEdits.size(); ++i) {
    const SettingEdit& e = kSettingEdits[i];
    LimitText(e.id, e.limit);
    texts[i] = std::to_string(shared_.exchange.*e.field);
    SetItemText(e.id, texts[i]);
  }
  EnableGeneralSet();
}

void CExchangeParamsDlg::EnableGeneralSet() {
  const bool enable = shared_.exchange.speed != kBaseSpeed;
  for (const SettingEdit& e : kSettingEdits)
    if (e.general) EnableItem(e.id, enable);
}

void CExchangeParamsDlg::OnSelectionChanged(int id) {
  if (id != kSpeedListId) return;
  const int index = ListSelection(kSpeedListId);
  // No selection, or an index beyond the table, falls back to the base speed. The store comes
  // before EnableGeneralSet, which reads the speed from the shared settings.
  shared_.exchange.speed = index >= 0 && index < static_cast<int>(kSpeedListValues.size())
                               ? kSpeedListValues[static_cast<std::size_t>(index)]
                               : kBaseSpeed;
  EnableGeneralSet();
}

void CExchangeParamsDlg::TakeEdit(int id) {
  // An id without a table entry changes nothing, so OnFocusLost and OnOK can pass the id of
  // whatever control they have.
  for (std::size_t i = 0; i < kSettingEdits.size(); ++i) {
    const SettingEdit& e = kSettingEdits[i];
    if (e.id != id) continue;
    texts[i] = ItemText(id);  // the edit keeps the text as typed
    // The stored value goes through the field's limit and may differ from the text left in the
    // edit; the next Initialise shows the stored one.
    shared_.exchange.*e.field = LimitSetting(LimitOf(e.field), framework::LeadingDecimal(texts[i]));
    ApplyLineTimeouts(shared_);
    return;
  }
}

void CExchangeParamsDlg::OnFocusLost(int id) { TakeEdit(id); }

void CExchangeParamsDlg::OnClicked(int id) {
  if (id == kRestoreDefaultsId) RestoreDefaults();
}

void CExchangeParamsDlg::RestoreDefaults() {
  framework::MessageRequest box;
  box.text = "Ранее установленные параметры будут перезаписаны.\r\n"_cp;
  box.text += "Восстановить значения?"_cp;
  box.caption = "Запись параметров последовательного интерфейса"_cp;
  box.buttons = framework::Buttons::YesNoCancel;
  box.icon = framework::Icon::Question;
  box.defaultButton = 3;  // Cancel
  box.taskModal = true;
  // No and Cancel both leave the settings as they are.
  if (prompts_.Message(box) != framework::Answer::Yes) return;
  RestoreDefaultExchangeSettings(shared_.exchange);
  ApplyLineTimeouts(shared_);
  Initialise();
}

void CExchangeParamsDlg::OnOK() {
  // Enter in an edit leaves it only when the window goes: take its value now,
  // so that what the user sees is what is stored.
  TakeEdit(Focus());
  SaveExchangeSettings(shared_.exchange, profile_);
  EndDialog(framework::kIdOk);
}

}  // namespace zq
