// Where zq search stores a calculator found through --device PATH: the port
// number a later run maps onto PATH, without taking another device's number.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cli/PortForDevice.h"
#include "framework/IniProfile.h"
#include "tests/support/ScratchFolder.h"

namespace zq::cli {
namespace {

#ifndef _WIN32
// Checks how a device path is given a COM number and how that choice is written to the profile.
// ChoosePortForDevice weighs the [Devices] entries, the number asked for and the list of system
// devices, and StorePortForDevice then saves the result or explains why nothing was stored. The
// tests pass the device list in, so they do not depend on the machine's own ports. On Windows only
// the choice is tested, and the number comes from the path itself.
TEST(PortForDevice, TheEntryNamingThePathElseAPinnedOrFreeNumberNeverAnothersEntry) {
  ScratchFolder folder("port-for-device");
  const std::string path = "/dev/ttyUSB1";
  // Order matters: a device's place in the list, counted from 1, is its default number, so
  // /dev/ttyUSB1 is COM3.
  const std::vector<std::string> system = {"/dev/ttyS0", "/dev/ttyUSB0", "/dev/ttyUSB1"};
  struct Case {
    const char* what;
    std::string devices;  // the profile's section Devices
    std::optional<int> asked;
    // 0 means that no number could be given; the choice must then carry a reason.
    int port;
    bool addEntry;
    // The system device that loses its default number to the new entry; empty if there is none.
    std::string shadowed;
  };
  // With two entries for the path the lower number wins, 2 over 7, whatever their order in the
  // file. In the third row COM1 and COM2 belong to the first two system devices and COM3 to an
  // entry, so 4 is the first free number. A number asked for may displace a system device, but not
  // another device's entry.
  const Case cases[] = {
      {"an entry names it", "COM7=/dev/ttyUSB1\nCOM2=/dev/ttyUSB1\n", std::nullopt, 2, false, ""},
      {"the system's third device: pinned there", "", std::nullopt, 3, true, ""},
      {"the system's third device, its number another's", "COM3=/dev/ttyACM0\n", std::nullopt, 4, true, ""},
      {"asked for, free of entries and devices", "", 9, 9, true, ""},
      {"asked for, the system's first device's", "", 1, 1, true, "/dev/ttyS0"},
      {"asked for, its entry names it", "COM5=/dev/ttyUSB1\n", 5, 5, false, ""},
      {"asked for, another device's entry", "COM5=/dev/ttyACM0\n", 5, 0, false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    framework::IniProfile profile(folder.Put("zq.ini", "[Devices]\n" + c.devices));
    const PortForDevice choice = ChoosePortForDevice(path, c.asked, profile, system);
    EXPECT_EQ(choice.port, c.port);
    EXPECT_EQ(choice.addEntry, c.addEntry);
    EXPECT_EQ(choice.shadowed, c.shadowed);
    EXPECT_EQ(choice.why.empty(), c.port != 0) << choice.why;
  }
}

TEST(PortForDevice, NoNumberLeftOrAnEntryInTheWayStoresNothingAndSaysWhy) {
  ScratchFolder folder("port-for-device");
  std::string every;
  for (int n = 1; n <= 20; ++n) every += "COM" + std::to_string(n) + "=/dev/ttyS" + std::to_string(n) + "\n";
  // The [Port] values are there to show that a refused store leaves the earlier calculator
  // settings alone.
  const std::string before = "[Port]\nNum=4\nZQ=9\n[Devices]\n" + every;
  const std::string path = folder.Put("zq.ini", before);
  framework::IniProfile profile(path);
  // The system list is empty, so the twenty entries alone use up the numbers.
  const PortForDevice full = ChoosePortForDevice("/dev/pts/3", std::nullopt, profile, {});
  EXPECT_EQ(full.port, 0);
  EXPECT_EQ(StorePortForDevice(full, 3, profile, path),
            "stored nothing in " + path +
                ": every port COM1..COM20 has a device already (free one in [Devices], or give --port)");
  const PortForDevice taken = ChoosePortForDevice("/dev/pts/3", 4, profile, {});
  EXPECT_EQ(
      StorePortForDevice(taken, 3, profile, path),
      "stored nothing in " + path + ": [Devices] COM4 names /dev/ttyS4 (give another --port, or change that entry)");
  EXPECT_EQ(ReadWholeFile(path), before);
}

TEST(PortForDevice, StoresTheEntryAnAbsolutePathAndTheCalculator) {
  ScratchFolder folder("port-for-device");
  const std::string path = folder.Put("zq.ini", "[Port]\nPTest=5\n");
  framework::IniProfile profile(path);
  // A name relative to this folder means another device to a run elsewhere.
  const PortForDevice choice = ChoosePortForDevice("sim-link", std::nullopt, profile, {"/dev/ttyS0"});
  const std::string absolute = (std::filesystem::current_path() / "sim-link").string();
  EXPECT_EQ(choice.path, absolute);
  EXPECT_EQ(StorePortForDevice(choice, 12, profile, path),
            "stored in " + path + ": [Devices] COM2=" + absolute +
                ", [Port] Num=2 ZQ=12; commands without link options reach this calculator");
  EXPECT_EQ(profile.ReadString("Devices", "COM2", ""), absolute);
  EXPECT_EQ(profile.ReadInt("Port", "Num", -1), 2);
  EXPECT_EQ(profile.ReadInt("Port", "ZQ", -1), 12);
  // A setting the store has no business with must survive the rewrite.
  EXPECT_EQ(profile.ReadInt("Port", "PTest", -1), 5);

  // COM1 has no entry but is the default number of /dev/ttyS0, so the store goes ahead and its
  // message must name the device that lost it.
  const PortForDevice over = ChoosePortForDevice("/dev/pts/9", 1, profile, {"/dev/ttyS0"});
  EXPECT_NE(StorePortForDevice(over, 0, profile, path)
                .find("; /dev/ttyS0, COM1 by the system's order until now, has no port number now"),
            std::string::npos);
}
#else
// The path decides even against the number asked for: COM7 gives 7 although 1 was asked. Lower
// case and the device prefix are accepted, while COM21, above the limit of 20, and a path without
// a COM number give 0.
TEST(PortForDevice, OnWindowsTheComNumberOfThePath) {
  framework::IniProfile profile("");
  EXPECT_EQ(ChoosePortForDevice("\\\\.\\COM7", 1, profile, {}).port, 7);
  EXPECT_EQ(ChoosePortForDevice("com12", std::nullopt, profile, {}).port, 12);
  EXPECT_EQ(ChoosePortForDevice("COM21", std::nullopt, profile, {}).port, 0);
  EXPECT_EQ(ChoosePortForDevice("\\\\.\\pipe\\zq", std::nullopt, profile, {}).port, 0);
}
#endif

}  // namespace
}  // namespace zq::cli
