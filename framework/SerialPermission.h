// Why a serial device may not be opened, and how its owner gives access: the
// advice beside the "нет связи" log line (stderr in zq, the status bar in the
// window).
#pragma once

#include <string>

namespace zq::framework {

/// What to tell a user who may not open a device.
struct PermissionAdvice {
  std::string device;  // the device path
  /// The group that owns the device, when joining it gives access; empty when
  /// only root (or the owner) may open it.
  std::string group;
  /// The command that gives this user access: joining `group`, or, for a
  /// device only root may open, joining the group a udev rule gives it.
  std::string command;
  /// One line for people: what is wrong and how to mend it.
  std::string text;
};

/// The group that a USB serial adapter normally gets from the system's rules.
inline constexpr const char* kSerialGroup = "dialout";

/// The advice for `path` with its `mode` bits, owner and group ids and their
/// names (`groupName` empty when unknown), for the user `userName`.
PermissionAdvice AdvisePermission(const std::string& path, unsigned mode, unsigned ownerId,
                                  const std::string& ownerName, unsigned groupId, const std::string& groupName,
                                  const std::string& userName);

/// The same for a device of this system, from its status and the user running us.
PermissionAdvice AdvisePermission(const std::string& path);

}  // namespace zq::framework
