/*
 * Drives the inherited read dialog without the user: OnInitDialog fills the controls from range
 * and sets a short timer, whose tick calls OnStart. Later ticks go to CReadDlg, and the window
 * closes once the transfer is over and the log ends with the success line.
 */
#include "link/CReadBackDlg.h"

#include <string>
#include <string_view>

#include "core/Cp1251.h"
#include "link/ReadDlgResource.h"

namespace zq {

namespace {

// The kind letters in the order of the read dialog's list.
constexpr std::string_view kKindItems = "PDBTNIE";

}  // namespace

CReadBackDlg::CReadBackDlg(SharedState& shared, PortOpener opener)
    : CReadDlg(shared, *image, *notepad, std::move(opener)) {}

bool CReadBackDlg::OnInitDialog() {
  const bool focusFirst = CReadDlg::OnInitDialog();
  started_ = false;
  // The position in the string is the list index: 'N' gives 4. A kind not found leaves the dialog
  // idle for the user.
  const std::size_t item = kKindItems.find(range.kind);
  if (item == std::string_view::npos) return focusFirst;
  // As the user would choose them: the list item, then each edit typed and left.
  SelectListItem(kReadKindList, static_cast<int>(item));
  OnSelectionChanged(kReadKindList);
  auto enter = [this](int id, int value) {
    SetItemText(id, std::to_string(value));
    OnFocusLost(id);
  };
  if (range.kind == 'P') {
    enter(kReadStartPageEdit, range.start);
    enter(kReadPageCountEdit, range.pages);
  } else if (range.kind == 'N') {
    enter(kReadStartGroupEdit, range.first);
    enter(kReadEndGroupEdit, range.last);
  }
  // Without a timer the read starts at once, still inside the opening of the window.
  if (!SetTimer(kReadBackStartTimerId, 1)) {
    started_ = true;
    OnStart();
  }
  return focusFirst;
}

void CReadBackDlg::OnTimer(int timerId) {
  if (timerId == kReadBackStartTimerId) {
    KillTimer(kReadBackStartTimerId);
    if (!started_) {
      started_ = true;
      OnStart();
    }
    return;
  }
  CReadDlg::OnTimer(timerId);
  if (started_ && !Transferring() && Completed()) EndDialog(framework::kIdOk);
}

// The text must stay equal to the line CReadDlg::CloseTransfer logs on success, or the dialog
// would not close.
bool CReadBackDlg::Completed() const { return log.ends_with("Считывание завершено\r\n"_cp); }

}  // namespace zq
