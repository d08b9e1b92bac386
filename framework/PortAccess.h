// Whether a user may open a device, and if not, why and how to get access:
// decided from the device's owner, group and mode as the kernel would, and from its ACL.
#pragma once

#include <string>
#include <vector>

namespace zq::framework {

/// What is known of the device and of the user.
struct AccessFacts {
  unsigned ownerUid = 0;
  unsigned groupGid = 0;
  std::string groupName;  // of groupGid; empty when the system has no name for it
  unsigned mode = 0;      // permission bits (07777)
  unsigned userUid = 0;
  std::vector<unsigned> userGroups;  // primary and supplementary
  std::string userName;
};

struct AccessVerdict {
  bool canOpen = false;
  std::string reason;  // why not (empty when it can)
  std::string fix;     // the command or step that gives access (empty when none is needed)
};

/// Read and write access as the kernel grants it: root always, else the owner's,
/// the group's or the others' bits, whichever class the user falls in first.
AccessVerdict JudgeAccess(const AccessFacts& facts);

/// JudgeAccess for `path` and the user running this program; a device that
/// does not exist cannot be opened, with the system's reason.
AccessVerdict JudgeDeviceAccess(const std::string& path);

}  // namespace zq::framework
