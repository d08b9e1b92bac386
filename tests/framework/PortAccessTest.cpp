// Who may open a device, and the fix offered when the user may not; the kind
// of a device from a fixture of the kernel's tty class.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/PortAccess.h"
#include "framework/PortKind.h"
#include "tests/support/ScratchFolder.h"

namespace zq::framework {
namespace {

// The facts are handed over as plain values, so no row needs a real device, group or account.
TEST(PortAccess, DecidedByTheUsersClassAndTheFixNamesWhatHelps) {
  struct Row {
    const char* what;
    unsigned owner, gid;
    const char* group;
    // Written in octal as chmod takes it: 0460 lets the owner read, the group read and write, and
    // others do nothing.
    unsigned mode, user;
    std::vector<unsigned> groups;
    bool canOpen;
    const char* reasonPart;
    const char* fixPart;
    // clang-format off
  } rows[] = {
      {"root opens anything", 0, 0, "root", 0000, 0, {0}, true, "", ""},
      {"member of dialout", 0, 20, "dialout", 0660, 1000, {1000, 20}, true, "", ""},
      {"not a member of dialout", 0, 20, "dialout", 0660, 1000, {1000}, false, "mode 0660, group dialout",
       "sudo usermod -aG dialout ann"},
      {"root's own 0600 device", 0, 0, "root", 0600, 1000, {1000}, false, "only root may open it", "udev rule"},
      {"a group of root is no fix", 0, 0, "root", 0660, 1000, {1000}, false, "only root", "udev rule"},
      {"owner without write bit", 1000, 5, "tty", 0460, 1000, {1000, 5}, false, "mode 0460", "chmod u+rw"},
      {"owner bits decide before group", 1000, 20, "dialout", 0060, 1000, {20}, false, "permission denied",
       "chmod"},
      {"others may", 0, 20, "dialout", 0666, 1000, {1000}, true, "", ""},
      {"a group without a name", 0, 77, "", 0660, 1000, {1000}, false, "group 77", "sudo usermod -aG 77 ann"},
  };
  // clang-format on
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    AccessFacts f{r.owner, r.gid, r.group, r.mode, r.user, r.groups, "ann"};
    // Only one class of bits counts. With mode 0060 the owner is refused although group 20, which
    // the user is in, may read and write; with 0460 reading alone is not enough. Joining a group
    // is offered only where that group has the bits and is not root's; a group without a name is
    // given by its number, 77.
    AccessVerdict v = JudgeAccess(f);
    EXPECT_EQ(v.canOpen, r.canOpen);
    if (r.canOpen) {
      EXPECT_EQ(v.reason, "");
      EXPECT_EQ(v.fix, "");
    } else {
      // Only a part is looked for, so the rest of the wording may change without breaking the
      // rows.
      EXPECT_NE(v.reason.find(r.reasonPart), std::string::npos) << v.reason;
      EXPECT_NE(v.fix.find(r.fixPart), std::string::npos) << v.fix;
    }
  }
}

TEST(PortKind, UsbAdapterWithIdsOnBoardPortAndWhatIsNoDevice) {
#ifdef _WIN32
  // The skip returns from the test, but the code below is still compiled on Windows.
  GTEST_SKIP() << "the kernel's tty classes are Linux's, and the fixture needs symbolic links";
#endif
  namespace fs = std::filesystem;
  ScratchFolder folder("zq-portkind");
  const fs::path root = folder.Dir();
  // sys/class/tty/NAME/device -> the interface, two levels below the USB device with its ids.
  const fs::path usb = root / "devices" / "usb1" / "1-1";
  fs::create_directories(usb / "1-1:1.0" / "ttyUSB0");
  // The kernel ends these values with a line feed; the description expected below has none, so it
  // must be trimmed from each part.
  folder.Put("devices/usb1/1-1/idVendor", "0403\n");
  folder.Put("devices/usb1/1-1/idProduct", "6001\n");
  folder.Put("devices/usb1/1-1/manufacturer", "FTDI\n");
  folder.Put("devices/usb1/1-1/product", "FT232R USB UART\n");
  fs::create_directories(root / "devices" / "platform" / "serial8250");
  for (const char* name : {"ttyUSB0", "ttyS0", "ttyACM0"}) fs::create_directories(root / "tty" / name);
  // The link's target holds no ids itself: they are found by going up from ttyUSB0 past 1-1:1.0 to
  // 1-1.
  fs::create_directory_symlink(usb / "1-1:1.0" / "ttyUSB0", root / "tty" / "ttyUSB0" / "device");
  fs::create_directory_symlink(root / "devices" / "platform" / "serial8250", root / "tty" / "ttyS0" / "device");
  // This target has no ids above it either, yet is not the serial8250 folder, so the port counts
  // as neither USB nor on-board.
  fs::create_directory_symlink(root / "devices" / "platform", root / "tty" / "ttyACM0" / "device");
  // Stand-ins for the device nodes, one reached through a link as zqsim --link makes.
  folder.Put("dev-ttyS0", "");
  fs::create_directories(root / "dev");
  for (const char* name : {"ttyUSB0", "ttyS0", "ttyACM0"}) folder.Put(std::string("dev/") + name, "");
  // The link's own name has no entry in the tty folder, so the kind can be found only by following
  // it to ttyUSB0.
  fs::create_symlink(root / "dev" / "ttyUSB0", root / "adapter");

  const std::string sys = (root / "tty").string();
  EXPECT_EQ(DescribePortKind((root / "adapter").string(), sys), "USB adapter 0403:6001 FTDI FT232R USB UART");
  EXPECT_EQ(DescribePortKind((root / "dev" / "ttyS0").string(), sys), "on-board");
  EXPECT_EQ(DescribePortKind((root / "dev" / "ttyACM0").string(), sys), "serial device");
  EXPECT_EQ(DescribePortKind((root / "missing").string(), sys), "not a device");
  // The file exists, but no tty entry bears its name; existing is not enough to be a device.
  EXPECT_EQ(DescribePortKind((root / "dev-ttyS0").string(), sys), "not a device");  // a plain file
#ifndef _WIN32
  // A real device node without an entry in the fixture still gets a general name.
  EXPECT_EQ(DescribePortKind("/dev/null", sys), "character device");
#endif
}

TEST(PortKind, APortTheSystemLacksIsNoDeviceAndCannotBeOpened) {
  // One path in the style of each system; on either system both must be refused without a crash.
  for (const char* path : {"\\\\.\\COM250", "/dev/zq-no-such-port"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(DescribePortKind(path), "not a device");
    const AccessVerdict verdict = JudgeDeviceAccess(path);
    EXPECT_FALSE(verdict.canOpen);
    // Even with no owner or mode to judge by, the user is told why.
    EXPECT_FALSE(verdict.reason.empty());
  }
}

}  // namespace
}  // namespace zq::framework
