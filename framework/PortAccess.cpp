#include "framework/PortAccess.h"

#include <algorithm>
#include <cstdio>

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fcntl.h>  // AT_EACCESS

#include <cerrno>
#include <cstring>
#else
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>  // CreateFileA
#endif

namespace zq::framework {
namespace {

constexpr unsigned kReadWrite = 06;  // the read and write bits of one class

std::string Octal(unsigned mode) {
  char text[8];
  std::snprintf(text, sizeof text, "%04o", mode & 07777u);
  return text;
}

}  // namespace

AccessVerdict JudgeAccess(const AccessFacts& f) {
  AccessVerdict v;
  if (f.userUid == 0) {
    v.canOpen = true;
    return v;
  }
  const bool inGroup = std::find(f.userGroups.begin(), f.userGroups.end(), f.groupGid) != f.userGroups.end();
  // One class alone decides, with no fallback to a wider one: with mode 0060 the owner gets bits 0
  // and is refused, even as a member of the group.
  unsigned bits = f.mode & 07u;
  if (f.userUid == f.ownerUid) bits = (f.mode >> 6) & 07u;
  else if (inGroup) bits = (f.mode >> 3) & 07u;
  if ((bits & kReadWrite) == kReadWrite) {
    v.canOpen = true;
    return v;
  }
  const std::string group = f.groupName.empty() ? std::to_string(f.groupGid) : f.groupName;
  v.reason = "permission denied (mode " + Octal(f.mode) + ", group " + group + ")";
  // Tells whether membership would help: mode 0660 gives 6 for the group, which holds both bits,
  // while 0640 gives 4 and does not. Group 0 is left out below, so nobody is told to join root's
  // group.
  const bool groupMayOpen = (((f.mode >> 3) & 07u) & kReadWrite) == kReadWrite;
  const std::string user = f.userName.empty() ? "$USER" : f.userName;
  if (groupMayOpen && f.groupGid != 0 && !inGroup) {
    v.fix = "sudo usermod -aG " + group + " " + user + "  (then log in again)";
  } else if (f.userUid == f.ownerUid) {
    v.fix = "chmod u+rw on the device, or a udev rule that sets its mode";
  } else {
    // Only root (or the owner) may open it: joining its group would not help.
    v.reason += ": only " + std::string(f.ownerUid == 0 ? "root" : "its owner") + " may open it";
    v.fix =
        "a udev rule giving it a group, e.g. SUBSYSTEM==\"tty\", GROUP=\"dialout\", MODE=\"0660\" "
        "in /etc/udev/rules.d/, then sudo usermod -aG dialout " +
        user;
  }
  return v;
}

AccessVerdict JudgeDeviceAccess(const std::string& path) {
#ifdef _WIN32
  // Windows grants a COM port to whoever opens it first: try it, and let go at once.
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h != INVALID_HANDLE_VALUE) {
    CloseHandle(h);
    return {true, {}, {}};
  }
  switch (const DWORD code = GetLastError()) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return {false, "no such device", {}};
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION: return {false, "in use by another program", "close the program that holds it"};
    default: return {false, "error " + std::to_string(code), {}};
  }
#else
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return {false, std::strerror(errno), {}};
  AccessFacts f;
  f.ownerUid = info.st_uid;
  f.groupGid = info.st_gid;
  if (const group* g = ::getgrgid(info.st_gid); g != nullptr && g->gr_name != nullptr) f.groupName = g->gr_name;
  f.mode = info.st_mode & 07777u;
  f.userUid = ::geteuid();
  f.userGroups.push_back(::getegid());
  const int count = ::getgroups(0, nullptr);
  if (count > 0) {
    std::vector<gid_t> groups(static_cast<std::size_t>(count));
    const int got = ::getgroups(count, groups.data());
    for (int i = 0; i < got; ++i) f.userGroups.push_back(groups[static_cast<std::size_t>(i)]);
  }
  if (const passwd* p = ::getpwuid(f.userUid); p != nullptr && p->pw_name != nullptr) f.userName = p->pw_name;
  AccessVerdict verdict = JudgeAccess(f);
  // The mode is not all: udev's "uaccess" tag has logind give the user at the seat an ACL
  // entry on the device, which the kernel honours and the bits above do not show.
  if (!verdict.canOpen && ::faccessat(AT_FDCWD, path.c_str(), R_OK | W_OK, AT_EACCESS) == 0) verdict = {true, {}, {}};
  return verdict;
#endif
}

}  // namespace zq::framework
