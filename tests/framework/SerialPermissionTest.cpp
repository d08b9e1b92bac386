// What a user who may not open a serial device is told, by the device's owner,
// group and mode.
#include <gtest/gtest.h>

#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "framework/SerialDevice.h"
#include "framework/SerialPermission.h"
#include "tests/support/ScratchFolder.h"

namespace zq::framework {
namespace {

// AdvisePermission gets the owner, group, mode and user as plain values, so the cases need neither
// a device nor those accounts.
TEST(SerialPermissionTest, AdviceFollowsWhoMayOpenTheDevice) {
  struct Case {
    const char* what;
    // The mode includes the file type: 020660 is a character device with permissions 0660. The
    // text shows only the permission part, such as 0600.
    unsigned mode, owner;
    const char* ownerName;
    unsigned group;
    const char* groupName;
    const char* expectedGroup;  // the group to join, empty when joining the owning one gives nothing
    // Expected even when no group is worth joining: the command then falls back to dialout, the
    // group that the suggested udev rule gives the device.
    const char* command;
    const char* saying;
  };
  const Case cases[] = {
      {"a USB adapter of the group dialout", 020660, 0, "root", 20, "dialout", "dialout",
       "sudo usermod -aG dialout alice", "add your user to the group \"dialout\" that owns it"},
      {"another distribution's uucp", 020660, 0, "root", 14, "uucp", "uucp", "sudo usermod -aG uucp alice",
       "group \"uucp\""},
      {"root's own, 0600", 020600, 0, "root", 0, "root", "", "sudo usermod -aG dialout alice",
       "only root may open it (owner root, group root, mode 0600); give access with a udev rule"},
      {"group root with read and write", 020660, 0, "root", 0, "root", "", "sudo usermod -aG dialout alice",
       "only root may open it"},
      {"a group without read and write", 020600, 0, "root", 20, "dialout", "", "sudo usermod -aG dialout alice",
       "only root may open it (owner root, group dialout, mode 0600)"},
      {"another user's own", 020600, 1000, "bob", 1000, "bob", "", "sudo usermod -aG dialout alice",
       "only bob may open it"},
      {"a group without a name", 020660, 0, "root", 4242, "", "", "sudo usermod -aG dialout alice", "group 4242"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PermissionAdvice a = AdvisePermission("/dev/ttyUSB0", c.mode, c.owner, c.ownerName, c.group, c.groupName,
                                          "alice");
    EXPECT_EQ(a.device, "/dev/ttyUSB0");
    EXPECT_EQ(a.group, c.expectedGroup);
    EXPECT_EQ(a.command, c.command);
    // Searching backwards from position 0 can match only at the start, so this checks the prefix.
    EXPECT_EQ(a.text.rfind("permission denied on /dev/ttyUSB0: ", 0), 0u) << a.text;
    EXPECT_NE(a.text.find(c.saying), std::string::npos) << a.text;
    EXPECT_NE(a.text.find(c.command), std::string::npos) << a.text;
    // Nobody is told to join the group root.
    EXPECT_EQ(a.text.find("group \"root\""), std::string::npos) << a.text;
  }
  // The rule must name the device by the last part of its path, ttyUSB0 rather than /dev/ttyUSB0,
  // as udev matches kernel names.
  PermissionAdvice rule = AdvisePermission("/dev/ttyUSB0", 020600, 0, "root", 0, "root", "alice");
  EXPECT_NE(rule.text.find("KERNEL==\"ttyUSB0\", GROUP=\"dialout\", MODE=\"0660\""), std::string::npos) << rule.text;
}

#ifndef _WIN32
// A device node only its owner may open, opened by somebody else: run as root,
// a child that has become the user nobody tries it.
TEST(SerialPermissionTest, ARefusedOpeningCarriesTheAdvice) {
  // An empty ordinary file serves as the device, because the refusal comes from its mode before it
  // matters what kind of file it is.
  ScratchFolder folder("serial-permission");
  const std::string device = folder.Put("ttyZQ0", "");
  ASSERT_EQ(::chmod(device.c_str(), 0600), 0);
  // The user nobody must be able to pass through the folder; otherwise the refusal would come from
  // the folder and not from the device.
  ASSERT_EQ(::chmod(folder.Dir().c_str(), 0755), 0);
  const bool root = ::geteuid() == 0;
  if (!root) {
    ASSERT_EQ(::chmod(device.c_str(), 0), 0);  // even its owner may not open it then
  }
  // Root is not stopped by file modes, so a child has to give up its rights first. Without root
  // nothing is forked, and the zero sends the test process itself into the branch below.
  const pid_t child = root ? ::fork() : 0;
  if (child == 0) {
    // The group goes first, since a process that has given up root may no longer change it.
    if (root && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
    SerialOpenResult refused = OpenSerialDevice(device);
    // Gathered into one value because the child can report only through its exit status; a failed
    // expectation there would not reach the parent.
    const bool told = refused.error == SerialOpenError::kPermissionDenied && refused.permission &&
                      refused.permission->device == device && refused.reason == refused.permission->text &&
                      refused.reason.find(root ? "only root may open it" : "may open it") != std::string::npos &&
                      refused.permission->group.empty() && !refused.permission->command.empty();
    // _exit skips destructors and exit handlers, so the child leaves the scratch folder and the
    // test framework's state to the parent.
    if (root) ::_exit(told ? 0 : 1);
    EXPECT_TRUE(told) << refused.reason;
    return;
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  // A child killed by a signal has no exit status to read.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the advice is missing or wrong; 3: the child could not become nobody";
}
#endif

}  // namespace
}  // namespace zq::framework
