// The test as the user of a Qt dialog window: real key presses, mouse clicks
// and focus moves on its widgets, each followed by waiting until the dialog's
// handlers have run.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <chrono>

#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtText.h"

namespace zq::qt::testing {

class QtDriver {
 public:
  explicit QtDriver(QtDialogWindow::Handlers handlers = QtDialogWindow::Handlers::kOnWorker) : handlers_(handlers) {}

  QtDialogHost& Host() { return host_; }
  QtDialogWindow* Window() const { return window_.data(); }

  framework::DialogWindow& Open(framework::Dialog& d) {
    window_ = host_.Open(d, handlers_);
    window_->activateWindow();
    (void)QTest::qWaitForWindowActive(window_.data());
    Settle();
    return *window_;
  }

  /// Drives a window someone else opened (a modal run of the application's).
  void Attach(QtDialogWindow* window) {
    window_ = window;
    (void)QTest::qWaitForWindowExposed(window_.data());
    Reactivate();
  }

  /// Makes the window the active one again (after a popup or a message box).
  void Reactivate() {
    if (!window_ || window_->isActiveWindow()) return;
    window_->activateWindow();
    if (!QTest::qWaitForWindowActive(window_.data(), 1000)) QApplication::setActiveWindow(window_.data());
    Settle();
  }

  /// Lets events run until the handlers of what the test did are done (a transfer's ticks go on).
  void Settle() {
    for (int i = 0; i < 3; ++i) {
      QCoreApplication::processEvents();
      if (window_) window_->WaitHandled();
    }
  }

  bool Usable(int id) const {
    QWidget* w = window_ ? window_->Widget(id) : nullptr;
    return w && !window_->IsEnded() && w->isEnabled() && w->isVisible();
  }

  bool Click(int id) {
    auto* button = Usable(id) ? qobject_cast<QPushButton*>(window_->Widget(id)) : nullptr;
    if (!button) return false;
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
    return true;
  }

  bool FocusOn(int id) {
    if (!Usable(id) || window_->Widget(id)->focusPolicy() == Qt::NoFocus) return false;
    window_->Widget(id)->setFocus(Qt::MouseFocusReason);
    Settle();
    return true;
  }

  bool Type(int id, std::string_view text) {
    if (!Editable(id)) return false;
    FocusOn(id);
    for (QChar ch : FromCp1251(text)) {
      if (!Usable(id)) break;
      QTest::keyClicks(window_->Widget(id), QString(ch));
      Settle();
    }
    return true;
  }

  bool Paste(int id, std::string_view text) {
    auto* line = Editable(id) ? qobject_cast<QLineEdit*>(window_->Widget(id)) : nullptr;
    if (!line) return false;
    FocusOn(id);
    line->selectAll();
    line->insert(FromCp1251(text));
    Settle();
    return true;
  }

  bool Leave(int id) {
    if (!FocusOn(id)) return false;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    Settle();
    return true;
  }

  bool Choose(int id, int index) {
    auto* list = Usable(id) ? qobject_cast<QComboBox*>(window_->Widget(id)) : nullptr;
    if (!list || index < 0 || index >= list->count()) return false;
    FocusOn(id);
    list->showPopup();
    list->view()->setCurrentIndex(list->model()->index(index, 0));
    // On a desktop the popup never takes the activation from its window; here it does, so the
    // window is given it back before the popup closes.
    window_->windowHandle()->requestActivate();
    (void)QTest::qWaitFor([&] { return QGuiApplication::focusWindow() == window_->windowHandle(); }, 1000);
    QTest::keyClick(list->view(), Qt::Key_Return);
    Settle();
    Reactivate();  // the closed popup took the activation with it
    return true;
  }

  void PressKey(Qt::Key key) {
    if (!window_) return;
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window_.data();
    QTest::keyClick(target, key);
    Settle();
  }
  void PressEnter() { PressKey(Qt::Key_Return); }
  void PressEscape() { PressKey(Qt::Key_Escape); }

  /// Waits for the next tick of a running timer to reach the dialog.
  bool Tick(int timerId) {
    if (!window_ || !window_->IsTimerSet(timerId)) return false;
    const long before = window_->TicksDelivered();
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (window_ && window_->TicksDelivered() == before && std::chrono::steady_clock::now() < until)
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    Settle();
    return window_ && window_->TicksDelivered() > before;
  }

  void Resize(int width, int height) {
    window_->resize(width, height);
    Settle();
  }

  /// A click that arrives while a handler runs: posted now, made when events next run.
  void ClickLater(int id) {
    QPointer<QtDialogWindow> w = window_;
    QMetaObject::invokeMethod(
        qApp,
        [w, id] {
          if (w && w->Widget(id)) QTest::mouseClick(w->Widget(id), Qt::LeftButton);
        },
        Qt::QueuedConnection);
  }

  /// The text a control shows, as the system's cp1251 with CR LF.
  std::string Text(int id) const {
    QWidget* w = window_ ? window_->Widget(id) : nullptr;
    if (!w) return {};
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(w)) text = line->text();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) text = plain->toPlainText();
    else if (auto* button = qobject_cast<QPushButton*>(w)) text = button->text();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return ToCp1251(text);
  }

  bool IsOpen() const { return window_ && !window_->IsEnded(); }
  int Result() const { return window_ ? window_->Result() : framework::kIdCancel; }
  int ProgressPosition(int id) const {
    auto* bar = window_ ? qobject_cast<QProgressBar*>(window_->Widget(id)) : nullptr;
    return bar ? bar->value() : 0;
  }
  int BaseX() const { return window_->Font().baseX; }
  int BaseY() const { return window_->Font().baseY; }

 private:
  bool Editable(int id) const {
    if (!Usable(id)) return false;
    if (auto* line = qobject_cast<QLineEdit*>(window_->Widget(id))) return !line->isReadOnly();
    if (auto* text = qobject_cast<QPlainTextEdit*>(window_->Widget(id))) return !text->isReadOnly();
    return false;
  }

  QtDialogWindow::Handlers handlers_;
  QtDialogHost host_;
  QPointer<QtDialogWindow> window_;
};

/// The driver with the handlers on the window's worker (modal dialogs) or on its own thread (modeless).
struct WorkerDriver : QtDriver {
  WorkerDriver() : QtDriver(QtDialogWindow::Handlers::kOnWorker) {}
};
struct WindowThreadDriver : QtDriver {
  WindowThreadDriver() : QtDriver(QtDialogWindow::Handlers::kOnWindowThread) {}
};

}  // namespace zq::qt::testing
