/*
 * Builds the advice shown when a serial device refuses to open. The one-argument AdvisePermission
 * looks up the device's status and the names of its owner, its group and the current user, then
 * hands them to the longer overload. That one makes no system calls and picks between two
 * remedies: joining the owning group, or a udev rule first. On Windows, or when stat fails, the
 * short one fills the advice itself.
 */
#include "framework/SerialPermission.h"

#include <cstdio>

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zq::framework {
namespace {

// The mask drops the file type bits that st_mode carries, so a character device's 020660 prints as
// 0660; four octal digits and the terminator fit the buffer.
std::string Octal(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode & 07777u);
  return text;
}

std::string BaseName(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An empty user name leaves $USER for the shell that runs the command to fill in.
std::string JoinCommand(const std::string& group, const std::string& user) {
  return "sudo usermod -aG " + group + " " + (user.empty() ? "$USER" : user);
}

}  // namespace

PermissionAdvice AdvisePermission(const std::string& path, unsigned mode, unsigned ownerId,
                                  const std::string& ownerName, unsigned groupId, const std::string& groupName,
                                  const std::string& userName) {
  PermissionAdvice advice;
  advice.device = path;
  const std::string owner = ownerName.empty() ? "user " + std::to_string(ownerId) : ownerName;
  const std::string group = groupName.empty() ? "group " + std::to_string(groupId) : groupName;
  // Both bits are needed, since the port is opened for reading and writing: mode 0640 leaves 040
  // here and fails the test.
  const bool groupMayOpen = (mode & 060u) == 060u;
  // Joining the group root would give far more than the port, and a group
  // without read and write on the device gives nothing.
  if (groupMayOpen && groupId != 0 && !groupName.empty()) {
    advice.group = groupName;
    advice.command = JoinCommand(groupName, userName);
    advice.text = "permission denied on " + path + ": add your user to the group \"" + groupName +
                  "\" that owns it: " + advice.command + " (then log in again)";
    return advice;
  }
  // advice.group stays empty on this path: the command helps only once the udev rule has given the
  // device to kSerialGroup.
  advice.command = JoinCommand(kSerialGroup, userName);
  const std::string who = ownerId == 0 ? "only root may open it" : "only " + owner + " may open it";
  advice.text = "permission denied on " + path + ": " + who + " (owner " + owner + ", group " + group + ", mode " +
                Octal(mode) + "); give access with a udev rule, e.g. KERNEL==\"" + BaseName(path) + "\", GROUP=\"" +
                kSerialGroup +
                "\", MODE=\"0660\" in /etc/udev/rules.d/, "
                "then " +
                advice.command + " (and log in again)";
  return advice;
}

PermissionAdvice AdvisePermission(const std::string& path) {
#ifdef _WIN32
  PermissionAdvice advice;
  advice.device = path;
  advice.text = "permission denied on " + path;
  return advice;
#else
  std::string user;
  // The name is copied at once because a later getpwuid, such as the owner lookup below, may
  // overwrite the record.
  if (const passwd* me = ::getpwuid(::geteuid()); me != nullptr && me->pw_name != nullptr) user = me->pw_name;
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    PermissionAdvice advice;
    advice.device = path;
    advice.command = JoinCommand(kSerialGroup, user);
    advice.text = "permission denied on " + path + ": add your user to the group that owns it, usually \"" +
                  kSerialGroup + "\": " + advice.command + " (then log in again)";
    return advice;
  }
  std::string ownerName, groupName;
  if (const passwd* owner = ::getpwuid(info.st_uid); owner != nullptr && owner->pw_name != nullptr)
    ownerName = owner->pw_name;
  if (const group* g = ::getgrgid(info.st_gid); g != nullptr && g->gr_name != nullptr) groupName = g->gr_name;
  return AdvisePermission(path, static_cast<unsigned>(info.st_mode), static_cast<unsigned>(info.st_uid), ownerName,
                          static_cast<unsigned>(info.st_gid), groupName, user);
#endif
}

}  // namespace zq::framework
