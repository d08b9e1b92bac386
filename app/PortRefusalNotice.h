// The exchange dialogs' ports as the window opens them: a port refused for
// want of permission, or held by another program, is told to the user at
// once (the main window's status bar) while the dialog's log keeps its own
// lines.
#pragma once

#include <functional>
#include <string>

#include "link/CSerialLink.h"

namespace zq {

/// `base` whose refusals (permission denied, held by another program) with a
/// reason also call `notice` with that reason (UTF-8, as the system gives it),
/// on the thread of the exchange.
PortOpener NoticeRefusals(PortOpener base, std::function<void(const std::string& reason)> notice);

}  // namespace zq
