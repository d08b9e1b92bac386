// Running a piece of work on the window's thread from any thread.
//
// Qt widgets may be touched only on the thread that runs the application's
// event loop. The dialog host runs an exchange dialog's handlers on a worker
// thread, so everything those handlers reach that is a widget (the dialog's
// controls, the message boxes, the main window's status bar) goes through
// RunOnGuiThread, which waits for the work to finish.
#pragma once

#include <functional>

namespace zq::qt {

/// True on the thread of the QApplication.
bool OnGuiThread();

/// Runs `work` on the window's thread and returns when it has run: at once
/// when called there, otherwise queued to that thread's event loop, the
/// caller blocked meanwhile. Nothing runs when there is no QApplication.
void RunOnGuiThread(const std::function<void()>& work);

}  // namespace zq::qt
