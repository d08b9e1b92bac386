/*
 * Creates, tracks and deletes the Qt windows that stand for dialogs. Opening, modal and modeless
 * runs share one factory, which drops a dialog's earlier window first, so a dialog has at most one
 * in the list. The list holds guarded pointers: a window deleted elsewhere, for instance with its
 * parent, reads as null and is removed at the next clean-up.
 */
#include "platform/qt/QtDialogHost.h"

#include <QEventLoop>

#include "platform/qt/QtGuiThread.h"

namespace zq::qt {

QtDialogHost::~QtDialogHost() {
  for (QPointer<QtDialogWindow>& w : windows_) delete w.data();
}

QtDialogWindow* QtDialogHost::Make(framework::Dialog& dialog, bool modeless, QtDialogWindow::Handlers handlers) {
  Forget(dialog);
  auto* w = new QtDialogWindow(dialog, modeless, handlers, parent_);
  windows_.emplace_back(w);
  ++created_;
  // The window is already in the list here, so WindowOf finds it while it initialises. It may also
  // have ended by the time this returns, which is why the callers that show it as a modal run test
  // IsEnded first.
  w->Initialise();
  return w;
}

void QtDialogHost::Forget(const framework::Dialog& dialog) {
  // Windows whose dialog object is gone go too.
  std::erase_if(windows_, [&dialog](QPointer<QtDialogWindow>& w) {
    if (!w) return true;
    if (w->Owner() != &dialog && w->Owner() != nullptr) return false;
    delete w.data();
    return true;
  });
}

QtDialogWindow* QtDialogHost::WindowOf(const framework::Dialog& dialog) const {
  for (const QPointer<QtDialogWindow>& w : windows_)
    if (w && w->Owner() == &dialog) return w.data();
  return nullptr;
}

QtDialogWindow* QtDialogHost::Open(framework::Dialog& dialog, QtDialogWindow::Handlers handlers) {
  if (QtDialogWindow* w = WindowOf(dialog); w && !w->IsEnded()) return w;
  QtDialogWindow* w = Make(dialog, false, handlers);
  if (!w->IsEnded()) w->show();
  return w;
}

int QtDialogHost::RunModal(framework::Dialog& dialog) {
  // Widgets belong to the GUI thread, so a call from a worker is repeated there and its result
  // carried back.
  if (!OnGuiThread()) {
    int result = framework::kIdCancel;
    RunOnGuiThread([&] { result = RunModal(dialog); });
    return result;
  }
  QtDialogWindow* w = Make(dialog, false, QtDialogWindow::Handlers::kOnWorker);
  if (!w->IsEnded()) {
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(w, &QtDialogWindow::Ended, &loop, &QEventLoop::quit);
    w->show();
    // The dialog may end while being shown. Its Ended signal would then have fired before the loop
    // ran, and the loop would wait for a quit that had already passed.
    if (!w->IsEnded()) loop.exec(QEventLoop::DialogExec);
  }
  // The order matters: the last handler must return before the result is read, and the result must
  // be read before Forget deletes the window.
  w->WaitIdle();
  const int result = w->Result();
  Forget(dialog);
  return result;
}

bool QtDialogHost::CreateModeless(framework::Dialog& dialog) {
  if (QtDialogWindow* w = WindowOf(dialog); w && !w->IsEnded()) return true;
  QtDialogWindow* w = Make(dialog, true, QtDialogWindow::Handlers::kOnWindowThread);
  w->show();
  return true;
}

void QtDialogHost::Show(framework::Dialog& dialog, bool show) {
  if (QtDialogWindow* w = WindowOf(dialog)) {
    w->setVisible(show);
    if (show) {
      w->raise();
      w->activateWindow();
    }
  }
}

bool QtDialogHost::IsVisible(const framework::Dialog& dialog) const {
  const QtDialogWindow* w = WindowOf(dialog);
  return w && !w->IsEnded() && w->isVisible();
}

void QtDialogHost::Destroy(framework::Dialog& dialog) { Forget(dialog); }

void QtDialogHost::RunOnWindowThread(const std::function<void()>& work) { RunOnGuiThread(work); }

}  // namespace zq::qt
