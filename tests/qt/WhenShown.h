// Acting on a modal window of Qt's own (a message box, a file dialog) that the
// code under test opens and waits on.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace zq::qt::testing {

/// Acts on the modal window that the next prompt opens, as soon as it is up;
/// a window that never comes up fails the test.
template <class Widget>
void WhenShown(std::function<void(Widget*)> act, int triesLeft = 500) {
  QTimer::singleShot(10, [act, triesLeft] {
    auto* w = qobject_cast<Widget*>(QApplication::activeModalWidget());
    if (w && w->isVisible()) {
      act(w);
    } else if (triesLeft > 0) {
      WhenShown<Widget>(act, triesLeft - 1);
    } else {
      ADD_FAILURE() << "no " << Widget::staticMetaObject.className() << " came up";
      if (QWidget* other = QApplication::activeModalWidget()) other->close();
    }
  });
}

}  // namespace zq::qt::testing
