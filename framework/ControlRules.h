// How a dialog's controls behave whatever draws them: which ones are buttons, which take the
// focus and hear of losing it, where a click goes, how a progress bar, an edit's selection and a
// list's choice are kept in bounds. Both dialog hosts, the headless one and the window's, follow
// these rules, so the dialogs' logic meets the same controls in tests, in zq and on the screen.
#pragma once

#include <algorithm>
#include <optional>
#include <utility>

#include "framework/Dialog.h"

namespace zq::framework {

constexpr bool IsButton(ControlKind kind) {
  return kind == ControlKind::kPushButton || kind == ControlKind::kDefaultButton;
}

/// The kinds of control that can hold the focus.
constexpr bool CanHoldFocus(ControlKind kind) {
  return IsButton(kind) || kind == ControlKind::kEdit || kind == ControlKind::kDropDownList;
}

/// The kinds whose losing the focus the dialog hears of (OnFocusLost): where the user types or chooses.
constexpr bool TellsFocusLost(ControlKind kind) {
  return kind == ControlKind::kEdit || kind == ControlKind::kDropDownList;
}

/// A control the focus can be put on now: an addressable one of a focusable kind, enabled and shown.
constexpr bool CanFocus(ControlKind kind, int id, bool enabled, bool visible) {
  return CanHoldFocus(kind) && id != kStaticId && enabled && visible;
}

/// A control Tab stops at, and so the one that takes the focus first when a dialog opens.
constexpr bool IsTabStop(ControlKind kind, int id, unsigned style, bool enabled, bool visible) {
  return CanFocus(kind, id, enabled, visible) && (style & kStyleNoTabStop) == 0;
}

/// A click on a button: kIdOk is the dialog's OK, kIdCancel its Cancel, any other its own.
inline void DeliverClick(Dialog& dialog, int id) {
  if (id == kIdOk) dialog.OnOK();
  else if (id == kIdCancel) dialog.OnCancel();
  else dialog.OnClicked(id);
}

/// The top of a progress bar's range: a range given upside down holds its low end only.
constexpr int ProgressTop(int low, int high) { return std::max(low, high); }

/// A progress bar keeps its position inside its range.
constexpr int ClampProgress(int position, int low, int high) {
  return std::clamp(position, low, ProgressTop(low, high));
}

/// The selection an edit of `size` characters takes for SetEditSelection(start, end), as an edit
/// does: a start of -1 removes the selection (nullopt), an end of -1 means the end of the text;
/// the two are put in order and inside the text.
constexpr std::optional<std::pair<int, int>> EditSelectionRange(int start, int end, int size) {
  if (start < 0) return std::nullopt;
  if (end < 0) end = size;
  return std::pair{std::clamp(std::min(start, end), 0, size), std::clamp(std::max(start, end), 0, size)};
}

/// SelectListItem's index chooses an item of a list of `count`; one outside it chooses none.
constexpr bool IsListIndex(int index, int count) { return index >= 0 && index < count; }

}  // namespace zq::framework
