/*
 * Wraps a PortOpener in another that forwards each call, passes refusals on to a callback and
 * hands the result back unchanged, so the caller's own error handling still sees them.
 */
#include "app/PortRefusalNotice.h"

#include <memory>
#include <utility>

namespace zq {

namespace {

bool IsRefusal(framework::SerialOpenError error) {
  return error == framework::SerialOpenError::kPermissionDenied || error == framework::SerialOpenError::kBusy;
}

}  // namespace

PortOpener NoticeRefusals(PortOpener base, std::function<void(const std::string& reason)> notice) {
  // Shared ownership lets both closures, and copies of them, use one base and one notice after
  // this function has returned.
  auto shared = std::make_shared<const PortOpener>(std::move(base));
  auto tell = std::make_shared<const std::function<void(const std::string&)>>(std::move(notice));
  PortOpener::Open open = [shared, tell](int port, framework::SerialLocking locking) {
    framework::SerialOpenResult opened = shared->open ? shared->open(port, locking) : framework::SerialOpenResult{};
    if (!opened.device && IsRefusal(opened.error) && !opened.reason.empty() && *tell) (*tell)(opened.reason);
    return opened;
  };
  // The hold of a whole transfer is refused the same ways (and says which program holds the port).
  PortOpener::Lock lock;
  // Without a base lock the wrapper's stays empty too, so testing it gives the same answer as on
  // the base.
  if (shared->lock)
    lock = [shared, tell](int port) {
      framework::DeviceLockResult locked = shared->lock(port);
      if (!locked.lock && IsRefusal(locked.error) && !locked.reason.empty() && *tell) (*tell)(locked.reason);
      return locked;
    };
  return {std::move(open), std::move(lock)};
}

}  // namespace zq
