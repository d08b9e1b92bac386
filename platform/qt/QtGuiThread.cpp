/*
 * Compares the calling thread with the application object's to run work directly or through the
 * event loop.
 */
#include "platform/qt/QtGuiThread.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace zq::qt {

bool OnGuiThread() {
  const QCoreApplication* app = QCoreApplication::instance();
  return app && QThread::currentThread() == app->thread();
}

void RunOnGuiThread(const std::function<void()>& work) {
  QCoreApplication* app = QCoreApplication::instance();
  if (!app) return;
  // A blocking queued call to one's own thread would deadlock.
  if (QThread::currentThread() == app->thread()) {
    work();
    return;
  }
  QMetaObject::invokeMethod(
      app, [&work] { work(); }, Qt::BlockingQueuedConnection);
}

}  // namespace zq::qt
