/*
 * Shows the help page whose index matches the selected topic: FillPage picks the register page or
 * a fixed page, keeps it in pageText and puts it into the page edit.
 */
#include "app/CAboutDlg.h"

#include "app/AboutDlgResource.h"
#include "app/HelpPages.h"

namespace zq {

CAboutDlg::CAboutDlg(const FunctionRegisterReference& registers)
    : Dialog(kAboutDialogResource), registers_(registers) {}

bool CAboutDlg::OnInitDialog() {
  ResetList(kAboutTopicListId);
  for (std::string_view topic : HelpTopics()) AddListItem(kAboutTopicListId, topic);
  SelectListItem(kAboutTopicListId, 0);
  // The first page is filled here directly, so the dialog doesn't depend on SelectListItem
  // reporting a selection.
  FillPage(0);
  return true;
}

void CAboutDlg::OnSelectionChanged(int id) {
  if (id == kAboutTopicListId) FillPage(ListSelection(kAboutTopicListId));
}

void CAboutDlg::FillPage(int index) {
  if (index == kRegisterPage) {
    // Without a built reference the page shown before stays.
    if (!registers_.built()) return;
    pageText = RegisterHelpPage(registers_);
  } else if (index >= 0 && index < kRegisterPage) {
    pageText = FixedHelpPage(index);
  } else {
    return;
  }
  SetItemText(kAboutPageId, pageText);
}

}  // namespace zq
