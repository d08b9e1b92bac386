// zq ports as its own process: pseudo-terminals named in the profile, one the
// user may open and two it may not (run as an ordinary user when root).
#include <gtest/gtest.h>

#include "tests/support/PseudoTerminal.h"

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#endif

#include <string>
#include <vector>

#include "tests/support/RunZq.h"
#include "tests/support/ScratchFolder.h"

namespace zq::cli {
namespace {

#ifndef _WIN32
constexpr uid_t kNobody = 65534;

// A pseudo-terminal held open for the test; its device path.
class Pty {
 public:
  Pty() : fd_(::posix_openpt(O_RDWR | O_NOCTTY)) {
    if (fd_ >= 0 && ::grantpt(fd_) == 0 && ::unlockpt(fd_) == 0) path_ = ::ptsname(fd_);
  }
  ~Pty() {
    if (fd_ >= 0) ::close(fd_);
  }
  const std::string& Path() const { return path_; }

 private:
  int fd_;
  std::string path_;
};

// zq ports with `profile`, as the user nobody when the test runs as root (root
// may open every device); its exit status and stdout. The program and the
// profile are opened before the user changes and reached through their
// descriptors, so that nobody needs no way into the folders that hold them (a
// checkout under /root, a private temporary folder).
ZqRun RunPortsAsUser(const std::string& profile, const std::string& outPath) {
  ZqRun run;
  const std::string program = std::string(ZQ_BINARY_DIR) + "/zq";
  const int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  const int exe = ::open(program.c_str(), O_RDONLY | O_CLOEXEC);
  const int ini = ::open(profile.c_str(), O_RDONLY);  // left open for zq
  if (out >= 0 && exe >= 0 && ini >= 0) {
    const std::string iniPath = "/dev/fd/" + std::to_string(ini);
    char* const argv[] = {const_cast<char*>("zq"), const_cast<char*>("ports"), const_cast<char*>("--profile"),
                          const_cast<char*>(iniPath.c_str()), nullptr};
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(out, 1);
      if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
        ::_exit(99);
      ::fexecve(exe, argv, environ);
      ::_exit(98);
    }
    run.status = WaitForZq(pid);
  }
  for (int fd : {out, exe, ini})
    if (fd >= 0) ::close(fd);
  run.out = ReadWholeFile(outPath);
  return run;
}

#endif

TEST(PortsCommand, ProfilePortsWithKindAccessReasonAndFix) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  ScratchFolder folder("zq-ports");
  Pty open, rootOnly, dialout;
  ASSERT_FALSE(open.Path().empty());
  const bool root = ::geteuid() == 0;
  const group* dialoutGroup = ::getgrnam("dialout");
  if (root) {
    ASSERT_EQ(::chown(open.Path().c_str(), kNobody, static_cast<gid_t>(-1)), 0);
    ASSERT_EQ(::chmod(open.Path().c_str(), 0600), 0);
    ASSERT_EQ(::chmod(rootOnly.Path().c_str(), 0600), 0);
    ASSERT_NE(dialoutGroup, nullptr);
    ASSERT_EQ(::chown(dialout.Path().c_str(), 0, dialoutGroup->gr_gid), 0);
    ASSERT_EQ(::chmod(dialout.Path().c_str(), 0660), 0);
  } else {
    ASSERT_EQ(::chmod(rootOnly.Path().c_str(), 0000), 0);  // not even its owner may open it
  }
  const std::string profile = folder.Put("zq.ini", "[Devices]\r\nCOM1=" + open.Path() + "\r\nCOM2=" +
                                                       rootOnly.Path() + "\r\nCOM4=" + dialout.Path() + "\r\n");
  ::chmod(profile.c_str(), 0644);  // nobody reads it, through the descriptor
  ZqRun r = RunPortsAsUser(profile, folder.Path("out.txt"));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("COM1 " + open.Path() + " (profile): pseudo-terminal; can be opened\n"), std::string::npos)
      << r.out;
  const std::string denied = "COM2 " + rootOnly.Path() +
                             " (profile): pseudo-terminal; cannot be opened: permission denied";
  EXPECT_NE(r.out.find(denied), std::string::npos) << r.out;
  if (root) {
    EXPECT_NE(r.out.find("only root may open it\n  fix: a udev rule"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("COM4 " + dialout.Path() +
                         " (profile): pseudo-terminal; cannot be opened: permission "
                         "denied (mode 0660, group dialout)\n  fix: sudo usermod -aG dialout nobody"),
              std::string::npos)
        << r.out;
  } else {
    EXPECT_NE(r.out.find("mode 0000"), std::string::npos) << r.out;
  }
  EXPECT_EQ(r.out.find("COM3 "), std::string::npos) << r.out;  // no such entry, and no system device under it
#endif
}

#ifndef _WIN32
// An access ACL as the kernel stores it: owner rw, `user` rw, group and others nothing.
bool GrantUserByAcl(const std::string& path, uid_t user) {
  struct Entry {
    std::uint16_t tag, perm;
    std::uint32_t id;
  };
  constexpr std::uint32_t kNoId = 0xffffffffu;
  const Entry entries[] = {{0x01, 6, kNoId}, {0x02, 6, user}, {0x04, 0, kNoId}, {0x10, 6, kNoId}, {0x20, 0, kNoId}};
  std::string bytes(4, '\0');
  bytes[0] = 2;  // the format's version, little-endian
  for (const Entry& e : entries) {
    char raw[8];
    for (int i = 0; i < 2; ++i) raw[i] = static_cast<char>(e.tag >> (8 * i));
    for (int i = 0; i < 2; ++i) raw[2 + i] = static_cast<char>(e.perm >> (8 * i));
    for (int i = 0; i < 4; ++i) raw[4 + i] = static_cast<char>(e.id >> (8 * i));
    bytes.append(raw, sizeof raw);
  }
  return ::setxattr(path.c_str(), "system.posix_acl_access", bytes.data(), bytes.size(), 0) == 0;
}
#endif

// A device tagged "uaccess" stays root's 0660 while logind adds the user at the seat to its
// ACL: zq ports must say that it opens, not send the user to a group.
TEST(PortsCommand, ADeviceTheUsersAclEntryOpensCanBeOpened) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  if (::geteuid() != 0) GTEST_SKIP() << "making a device node and giving it an ACL needs root";
  ScratchFolder folder("zq-ports-acl");
  Pty pty;
  struct stat info {};
  ASSERT_EQ(::stat(pty.Path().c_str(), &info), 0);
  const std::string node = folder.Path("ttyUSB0");
  ASSERT_EQ(::mknod(node.c_str(), S_IFCHR | 0600, info.st_rdev), 0) << std::strerror(errno);
  if (!GrantUserByAcl(node, kNobody)) GTEST_SKIP() << "this file system keeps no ACL: " << std::strerror(errno);
  const std::string profile = folder.Put("zq.ini", "[Devices]\r\nCOM1=" + node + "\r\n");
  ::chmod(profile.c_str(), 0644);
  ZqRun r = RunPortsAsUser(profile, folder.Path("out.txt"));
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("COM1 " + node + " (profile): character device; can be opened\n"), std::string::npos) << r.out;
#endif
}

TEST(PortsCommand, UsageErrors) {
  struct Case {
    std::vector<std::string> args;
    const char* err;
  };
  const Case cases[] = {
      {{"ports", "--bogus"}, "zq: unknown argument '--bogus' (see zq ports --help)\n"},
      {{"ports", "--profile"}, "zq: option --profile needs a value\n"},
      {{"ports", "--profile", ""}, "zq: option --profile needs a file name\n"},
  };
  for (const Case& c : cases) {
    ZqRun r = RunZq(c.args);
    EXPECT_EQ(r.status, kUsageError) << c.err;
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
}  // namespace zq::cli
