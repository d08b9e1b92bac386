// Dialogs without a window system: for tests, which act as the user step by
// step, and for zq, which runs a dialog's timers by the clock. Each dialog is
// shown in a HeadlessWindow.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "framework/Dialog.h"
#include "framework/DialogHost.h"
#include "framework/HeadlessWindow.h"

namespace zq::framework {

/// Hosts dialogs in HeadlessWindow objects. A modal run creates the window,
/// runs the script (the user's part) and, if the dialog is still open then,
/// closes it as by Escape; so nothing ever waits for input.
class HeadlessDialogHost final : public DialogHost {
 public:
  using Script = std::function<void(HeadlessWindow&)>;

  /// What the user does in every later modal run (none: Escape at once).
  void SetModalScript(Script script) { script_ = std::move(script); }

  int RunModal(Dialog& dialog) override;
  bool CreateModeless(Dialog& dialog) override;
  void Show(Dialog& dialog, bool show) override;
  bool IsVisible(const Dialog& dialog) const override;
  void Destroy(Dialog& dialog) override;

  /// Opens a dialog's window for a test to drive by hand, as a modal dialog
  /// that is shown; it stays until the dialog ends or the host goes. Opening a
  /// dialog that has a window already gives that window.
  HeadlessWindow& Open(Dialog& dialog);
  /// The open window of a dialog, or nullptr.
  HeadlessWindow* WindowOf(const Dialog& dialog) const;
  /// How many windows this host has created.
  int Created() const { return created_; }

 private:
  HeadlessWindow& Make(Dialog& dialog, bool modeless);
  void Forget(const Dialog& dialog);

  Script script_;
  std::vector<std::unique_ptr<HeadlessWindow>> windows_;
  int created_ = 0;
};

}  // namespace zq::framework
