#include "app/PortRefusalNotice.h"

#include <utility>

namespace zq {

PortOpener NoticeRefusals(PortOpener base, std::function<void(const std::string& reason)> notice) {
  return [base = std::move(base), notice = std::move(notice)](int port) {
    framework::SerialOpenResult opened = base ? base(port) : framework::SerialOpenResult{};
    const bool refused = opened.error == framework::SerialOpenError::kPermissionDenied ||
                         opened.error == framework::SerialOpenError::kBusy;
    if (!opened.device && refused && !opened.reason.empty() && notice) notice(opened.reason);
    return opened;
  };
}

}  // namespace zq
