// Runs dialogs: modally (the caller waits until the dialog ends) or modelessly.
#pragma once

#include <functional>

#include "framework/Dialog.h"

namespace zq::framework {

/// Creates the window of a dialog from its resource, binds it to the dialog,
/// delivers the user's actions and the timers to its handlers, and destroys it.
/// A window's timers die with it.
class DialogHost {
 public:
  virtual ~DialogHost() = default;

  /// Creates the window, runs OnInitDialog, and returns when the dialog has
  /// ended, with the result given to EndDialog (kIdCancel when the window
  /// could not be created). The same dialog object can be run again and again.
  virtual int RunModal(Dialog& dialog) = 0;

  /// Creates the window of a modeless dialog (running OnInitDialog) and
  /// returns at once; false when it could not be created. EndDialog only hides
  /// such a window.
  virtual bool CreateModeless(Dialog& dialog) = 0;
  /// Shows or hides a modeless dialog's window.
  virtual void Show(Dialog& dialog, bool show) = 0;
  virtual bool IsVisible(const Dialog& dialog) const = 0;
  /// Destroys a modeless dialog's window (nothing when it has none).
  virtual void Destroy(Dialog& dialog) = 0;

  /// Runs `work` where the windows live and returns when it has run. A host
  /// that runs a modal dialog's handlers off the window's thread carries the
  /// work over, so a handler may reach another window (the main window's
  /// status bar); elsewhere the work runs at once.
  virtual void RunOnWindowThread(const std::function<void()>& work) { work(); }
};

}  // namespace zq::framework
