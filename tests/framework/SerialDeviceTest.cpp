// The POSIX serial device on a pseudo-terminal pair: exclusive open, raw 8N1
// line at every speed, the Windows meaning of the time-outs; and port naming.
#include <gtest/gtest.h>

#include "tests/support/PseudoTerminal.h"

#ifndef _WIN32  // pseudo-terminals and POSIX processes

#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>

#include "framework/PortNames.h"
#include "framework/PosixLineSettings.h"
#include "framework/SerialDevice.h"
#include "tests/framework/TestPty.h"
#endif

namespace zq::framework {
namespace {

#ifndef _WIN32

// A failed open returns a null device together with an error kind and a reason. A missing path and
// a file that is no port must be told apart.
TEST(SerialDeviceTest, OpenFailuresSayWhy) {
  auto missing = OpenSerialDevice("/dev/zq-no-such-port");
  EXPECT_EQ(missing.device, nullptr);
  EXPECT_EQ(missing.error, SerialOpenError::kNotFound);
  EXPECT_NE(missing.reason.find("/dev/zq-no-such-port"), std::string::npos);

  std::string file = testing::TempDir() + "/not-a-port";
  std::ofstream(file) << "x";
  auto plain = OpenSerialDevice(file);
  EXPECT_EQ(plain.device, nullptr);
  EXPECT_EQ(plain.error, SerialOpenError::kOther);
  // Opening must not have changed the file.
  std::ifstream in(file);
  std::string contents((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(contents, "x");
}

#endif

TEST(SerialDeviceTest, HeldExclusivelyUntilClosed) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  Pty pty;
  ASSERT_GE(pty.holder, 0);
  auto first = OpenSerialDevice(pty.path);
  ASSERT_NE(first.device, nullptr) << first.reason;
  int exclusive = 0;
  // The holder was open before the device, and exclusive mode blocks only new openings, so the
  // flag can still be queried through it.
  ASSERT_EQ(::ioctl(pty.holder, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 1);
  auto second = OpenSerialDevice(pty.path);
  EXPECT_EQ(second.device, nullptr);
  EXPECT_EQ(second.error, SerialOpenError::kBusy);

  // The holder keeps the terminal alive after this, so the kernel does not drop the exclusive flag
  // by itself. Close has to clear it, or the third opening below would fail.
  first.device->Close();
  ASSERT_EQ(::ioctl(pty.holder, TIOCGEXCL, &exclusive), 0);
  EXPECT_EQ(exclusive, 0);  // otherwise only root could open the port again
  auto again = OpenSerialDevice(pty.path);
  EXPECT_NE(again.device, nullptr) << again.reason;
#endif
}

TEST(SerialDeviceTest, EverySpeedIsSetOnTheLine) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  Pty pty;
  auto opened = OpenSerialDevice(pty.path);
  ASSERT_NE(opened.device, nullptr) << opened.reason;
  for (int baud : {600, 1200, 2400, 4800, 9600, 14400, 19200, 38400, 56000, 57600}) {
    EXPECT_TRUE(opened.device->SetLine(baud)) << baud;
    // Read back from the terminal itself, so a SetLine that merely returns true is not enough.
    EXPECT_EQ(LineSpeedOf(pty.holder), baud);
    EXPECT_EQ(LineSpeedOf(pty.master), baud);  // the calculator's side sees it too
  }
#endif
}

TEST(SerialDeviceTest, BytesPassUnchangedBothWays) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  Pty pty;
  auto opened = OpenSerialDevice(pty.path);
  ASSERT_NE(opened.device, nullptr) << opened.reason;
  SerialDevice& d = *opened.device;
  ASSERT_TRUE(d.SetLine(9600));
  // The first three values govern reading: the longest gap between bytes, the time per byte asked,
  // and a constant. Here a read of 10 bytes may last 10 × 0 + 500 ms.
  d.SetTimeouts({40, 0, 500, 10, 100});
  // The length is given because the text starts with a zero byte, which would otherwise end it.
  // Several bytes are control characters that a terminal line outside raw mode would translate or
  // act on.
  const std::string bytes("\x00\x0D\x0A\x11\x13\x03\x1A\x7F\xFF\x40", 10);
  EXPECT_EQ(d.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), bytes.size());
  EXPECT_EQ(pty.ReadMaster(), bytes);
  ASSERT_EQ(::write(pty.master, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
  std::uint8_t got[10] = {};
  EXPECT_EQ(d.Read(got, 10), 10u);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(got), 10), bytes);
#endif
}

TEST(SerialDeviceTest, StaleInputIsDiscardedAtOpen) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  Pty pty;
  // The holder keeps the port side open, so these bytes wait in its input queue before the device
  // is opened. Without a flush at open they would be taken for the answer to the first request.
  ASSERT_EQ(::write(pty.master, "late", 4), 4);
  ::usleep(10000);
  auto opened = OpenSerialDevice(pty.path);
  ASSERT_NE(opened.device, nullptr) << opened.reason;
  // A total of 4 × 0 + 50 ms keeps the read short when nothing is there.
  opened.device->SetTimeouts({0, 0, 50, 0, 0});
  std::uint8_t got[4];
  EXPECT_EQ(opened.device->Read(got, 4), 0u);
#endif
}

TEST(SerialDeviceTest, TimeoutsEndReadsAsOnWindows) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  using Clock = std::chrono::steady_clock;
  Pty pty;
  auto opened = OpenSerialDevice(pty.path);
  ASSERT_NE(opened.device, nullptr) << opened.reason;
  SerialDevice& d = *opened.device;
  d.SetLine(9600);
  std::uint8_t got[16];

  // Nothing arrives: the total time-out ends the read with nothing.
  d.SetTimeouts({20, 0, 30, 0, 0});
  // The gap is measured from the last byte, so it cannot end a read that got none. The total of 4
  // × 0 + 30 ms does.
  EXPECT_EQ(d.Read(got, 4), 0u);

  // Fewer bytes than asked: the gap after the last one ends the read long
  // before the total time-out would.
  d.SetTimeouts({30, 0, 5000, 0, 0});
  ASSERT_EQ(::write(pty.master, "abc", 3), 3);
  // The total would be 16 × 0 + 5000 ms and the gap is 30 ms. The bound of 2500 ms lies far from
  // both, so a slow machine does not fail the test.
  auto start = Clock::now();
  EXPECT_EQ(d.Read(got, 16), 3u);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(2500));

  // The multiplier counts per byte asked: 16 × 2 ms + 0.
  d.SetTimeouts({0, 2, 0, 0, 0});
  // Ends after 32 ms although the constant is zero; a read that ignored the multiplier might wait
  // for ever or not at all.
  EXPECT_EQ(d.Read(got, 16), 0u);
#endif
}

#ifndef _WIN32
// A fixture of the kernel's tty class: entries with and without a device.
class PortNamesTest : public ::testing::Test {
 protected:
  // Builds eleven entries, eight of them with a "device" subfolder. The other three, tty1, ptmx
  // and console, have none and must not be listed as ports.
  void SetUp() override {
    // One folder per test: CTest may run the tests of this file side by side.
    root = std::filesystem::path(testing::TempDir()) /
           (std::string("zq-tty-") + testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(root);
    for (const char* name : {"ttyS0", "ttyS1", "ttyS2", "ttyUSB10", "ttyUSB2", "ttyUSB0", "ttyACM0", "ttyAMA0",
                             "tty1", "ptmx", "console"})
      std::filesystem::create_directories(root / name);
    for (const char* name : {"ttyS0", "ttyS1", "ttyS2", "ttyUSB10", "ttyUSB2", "ttyUSB0", "ttyACM0", "ttyAMA0"})
      std::filesystem::create_directories(root / name / "device");
    std::ofstream(root / "ttyS0" / "type") << "4\n";
    std::ofstream(root / "ttyS1" / "type") << "0\n";  // a port slot without a chip
    std::ofstream(root / "ttyS2" / "type") << "4\n";
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  std::filesystem::path root;
};

// A profile held in memory that knows only the section "Devices". Other reads give the default,
// and writes are refused, so looking up a port cannot store anything.
class MapProfile : public Profile {
 public:
  std::map<std::string, std::string> devices;
  int ReadInt(std::string_view, std::string_view, int d) const override { return d; }
  std::string ReadString(std::string_view section, std::string_view key, std::string_view d) const override {
    auto it = devices.find(std::string(key));
    return section == "Devices" && it != devices.end() ? it->second : std::string(d);
  }
  bool WriteInt(std::string_view, std::string_view, int) override { return false; }
  bool WriteString(std::string_view, std::string_view, std::string_view) override { return false; }
};

TEST_F(PortNamesTest, SerialDevicesInPortOrder) {
  // Seven of the eight entries with a device remain, since ttyS1 has type 0. Numbers are compared
  // as numbers: ttyUSB2 comes before ttyUSB10, which plain text order would reverse.
  EXPECT_EQ(SystemSerialDevices(root.string(), "/dev"),
            (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS2", "/dev/ttyUSB0", "/dev/ttyUSB2", "/dev/ttyUSB10",
                                      "/dev/ttyACM0", "/dev/ttyAMA0"}));
  EXPECT_TRUE(SystemSerialDevices((root / "missing").string(), "/dev").empty());
}

TEST_F(PortNamesTest, ProfileNamesAPortElseTheNthDevice) {
  const std::vector<std::string> devices{"/dev/ttyUSB0", "/dev/ttyACM0"};
  MapProfile profile;
  profile.devices["COM2"] = "/tmp/zqsim-pty";
  // The profile has no COM1, so port 1 is the first device of the list.
  EXPECT_EQ(PortDevicePath(1, &profile, devices), "/dev/ttyUSB0");
  // The entry COM2 wins over the second device in the list, which is what the next line gets
  // without a profile.
  EXPECT_EQ(PortDevicePath(2, &profile, devices), "/tmp/zqsim-pty");
  EXPECT_EQ(PortDevicePath(2, nullptr, devices), "/dev/ttyACM0");
  EXPECT_EQ(PortDevicePath(3, &profile, devices), "");
  // Ports run from 1 to 20, so these are refused before either source counts.
  for (int bad : {0, -1, 21}) EXPECT_EQ(PortDevicePath(bad, &profile, devices), "") << bad;
  profile.devices["COM20"] = "/dev/ttyX";
  // No list is passed, but the profile names the port, so the result does not depend on the
  // devices of the machine running the test.
  EXPECT_EQ(PortDevicePath(20, &profile), "/dev/ttyX");
}

#endif

}  // namespace
}  // namespace zq::framework
