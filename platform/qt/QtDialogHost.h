// Runs dialogs in Qt windows built from their resource tables.
//
// A modal dialog's handlers run on a worker thread of its window, one at a
// time, so that the window repaints and takes a click while a handler waits
// for the calculator; they reach widgets only through their DialogWindow and
// through Prompts, which both carry the work over to the window's thread.
// Anything else a modal dialog's handler touches that is a widget must go
// through RunOnGuiThread (QtGuiThread.h). A modeless dialog's handlers run on
// the window's thread, beside the main view and the document they drive.
#pragma once

#include <QPointer>
#include <vector>

#include "framework/DialogHost.h"
#include "platform/qt/QtDialogWindow.h"

class QWidget;

namespace zq::qt {

class QtDialogHost final : public framework::DialogHost {
 public:
  /// The dialogs' windows stand over `parent` (the main window), or alone.
  explicit QtDialogHost(QWidget* parent = nullptr) : parent_(parent) {}
  ~QtDialogHost() override;
  QtDialogHost(const QtDialogHost&) = delete;
  QtDialogHost& operator=(const QtDialogHost&) = delete;

  void SetParent(QWidget* parent) { parent_ = parent; }

  /// Modal to the whole program; the nested event loop runs until the dialog
  /// ends and its last handler has returned. Callable from any thread.
  int RunModal(framework::Dialog& dialog) override;
  bool CreateModeless(framework::Dialog& dialog) override;
  void Show(framework::Dialog& dialog, bool show) override;
  bool IsVisible(const framework::Dialog& dialog) const override;
  void Destroy(framework::Dialog& dialog) override;
  /// Through RunOnGuiThread: the work waits for the window's thread.
  void RunOnWindowThread(const std::function<void()>& work) override;

  /// Opens a dialog's window as a modal run would (handlers on the worker)
  /// but returns at once, the window shown, for a test to drive; it stays
  /// until the dialog ends, is destroyed, or the host goes.
  QtDialogWindow* Open(framework::Dialog& dialog,
                       QtDialogWindow::Handlers handlers = QtDialogWindow::Handlers::kOnWorker);
  /// The window of a dialog, or nullptr.
  QtDialogWindow* WindowOf(const framework::Dialog& dialog) const;
  /// How many windows this host has created.
  int Created() const { return created_; }

 private:
  QtDialogWindow* Make(framework::Dialog& dialog, bool modeless, QtDialogWindow::Handlers handlers);
  void Forget(const framework::Dialog& dialog);

  QWidget* parent_;
  std::vector<QPointer<QtDialogWindow>> windows_;
  int created_ = 0;
};

}  // namespace zq::qt
