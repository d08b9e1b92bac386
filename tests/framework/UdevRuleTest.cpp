// The udev rule file (and the AppStream file of its package) covers exactly the adapters of
// the table zq ports judges by; then what zq ports says of a device
// from a fixture of /sys and of the system's root folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "framework/UdevCoverage.h"
#include "framework/UsbSerialAdapters.h"
#include "tests/support/ScratchFolder.h"

namespace zq::framework {
namespace {

namespace fs = std::filesystem;

// The (vendor, product) pairs of the rule lines that tag a device "uaccess"; such a line that
// does not match on the USB subsystem is listed in `unscoped` (it would tag other devices).
struct RuleIds {
  std::set<std::pair<std::string, std::string>> ids;
  std::vector<std::string> unscoped;
};

RuleIds ReadRuleIds(const std::string& path) {
  static const std::regex item(R"re(^\s*([A-Z]+)(\{([A-Za-z]+)\})?\s*(==|!=|\+=|=)\s*"([^"]*)"\s*$)re");
  RuleIds rule;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::map<std::string, std::string> values;
    std::stringstream items(line);
    std::string text;
    std::smatch m;
    while (std::getline(items, text, ','))
      if (std::regex_match(text, m, item)) values[std::string(m[1]) + std::string(m[3]) + std::string(m[4])] = m[5];
    if (values["TAG+="] != "uaccess") continue;
    if (values["SUBSYSTEMS=="] != "usb") rule.unscoped.push_back(line);
    rule.ids.insert({values["ATTRSidVendor=="], values["ATTRSidProduct=="]});
  }
  return rule;
}

TEST(UdevRule, CoversExactlyTheAdaptersZqPortsKnows) {
  const RuleIds rule = ReadRuleIds(std::string(ZQ_SOURCE_DIR) + "/data/" + std::string(kUdevRuleName));
  EXPECT_TRUE(rule.unscoped.empty()) << ::testing::PrintToString(rule.unscoped);
  std::set<std::pair<std::string, std::string>> table;
  for (const UsbSerialAdapter& a : UdevRuleAdapters()) {
    EXPECT_TRUE(std::regex_match(std::string(a.vendor) + std::string(a.product), std::regex("[0-9a-f]{8}")))
        << a.chip;  // sysfs writes the ids in lower case, and udev compares them as text
    EXPECT_TRUE(table.insert({std::string(a.vendor), std::string(a.product)}).second) << a.chip << " twice";
  }
  EXPECT_EQ(rule.ids, table);
  // The package's AppStream file names the same adapters, so that a software centre offers zq
  // for a plugged-in one.
  std::set<std::pair<std::string, std::string>> modaliases;
  const std::string metainfo = ReadWholeFile(std::string(ZQ_SOURCE_DIR) + "/data/org.zq_companion.zq.metainfo.xml");
  static const std::regex modalias("<modalias>usb:v([0-9A-F]{4})p([0-9A-F]{4})d\\*</modalias>");
  for (auto it = std::sregex_iterator(metainfo.begin(), metainfo.end(), modalias); it != std::sregex_iterator();
       ++it) {
    std::string vendor = (*it)[1], product = (*it)[2];
    for (std::string* id : {&vendor, &product})
      std::transform(id->begin(), id->end(), id->begin(), [](unsigned char c) { return std::tolower(c); });
    modaliases.insert({vendor, product});
  }
  EXPECT_EQ(modaliases, table);
  for (const char* chip : {"FTDI", "Prolific", "Silicon Labs", "WCH CH340", "WCH CH341"}) {
    const auto adapters = UdevRuleAdapters();
    EXPECT_TRUE(std::any_of(adapters.begin(), adapters.end(), [&](const UsbSerialAdapter& a) {
      return a.chip.find(chip) != std::string_view::npos;
    })) << chip;
  }
}

#ifndef _WIN32
// A fixture of /sys with USB devices and the ttys below them, and of a root folder in which
// packages are installed or not.
class Machine {
 public:
  Machine() : folder_("zq-udev-machine"), root_(folder_.Dir()) {
    fs::create_directories(root_ / "sys" / "bus" / "usb" / "devices");
    fs::create_directories(root_ / "root");
    folders_.sys = (root_ / "sys").string();
    folders_.root = (root_ / "root").string();
  }
  /// A USB device at `port` ("1-1") with ids; `tty` below its interface ("ttyUSB0", or
  /// "tty/ttyACM0"), or none. The device's node in the fixture's /dev, when it has a tty.
  std::string Plug(const std::string& port, const std::string& vendor, const std::string& product,
                   const std::string& tty) {
    const fs::path device = root_ / "sys" / "devices" / "pci0000:00" / "usb1" / port;
    fs::create_directories(device / (port + ":1.0"));
    folder_.Put("sys/devices/pci0000:00/usb1/" + port + "/idVendor", vendor + "\n");
    folder_.Put("sys/devices/pci0000:00/usb1/" + port + "/idProduct", product + "\n");
    fs::create_directory_symlink(device, root_ / "sys" / "bus" / "usb" / "devices" / port);
    if (tty.empty()) return "";
    const fs::path ttyFolder = device / (port + ":1.0") / tty;
    fs::create_directories(ttyFolder);
    const std::string name = ttyFolder.filename().string();
    fs::create_directories(root_ / "sys" / "class" / "tty" / name);
    fs::create_directory_symlink(ttyFolder, root_ / "sys" / "class" / "tty" / name / "device");
    fs::create_directories(root_ / "dev");
    return folder_.Put("dev/" + name, "");
  }
  void Install(const std::string& file) {
    fs::create_directories((root_ / "root" / file).parent_path());
    folder_.Put("root/" + file, "");
  }
  const SystemFolders& Folders() const { return folders_; }

 private:
  ScratchFolder folder_;
  fs::path root_;
  SystemFolders folders_;
};
#endif

TEST(UdevCoverage, ANoteForCoveredAdaptersOnlyAndWhatToDoWhenOneCannotBeOpened) {
#ifdef _WIN32
  GTEST_SKIP() << "udev and the kernel's tty class are Linux's";
#else
  Machine m;
  const std::string ch340 = m.Plug("1-1", "1a86", "7523", "ttyUSB0");
  const std::string upperCase = m.Plug("1-2", "10C4", "EA60", "ttyUSB1");
  const std::string arduino = m.Plug("1-3", "2341", "0043", "tty/ttyACM0");  // a board, not in the rule
  EXPECT_EQ(UdevRuleNote(ch340, true, m.Folders()),
            "a WCH CH340, which zq's udev rule 60-zq.rules opens to the user at the seat; it is not installed here"
            " (the zq package installs it)");
  m.Install("lib/udev/rules.d/60-zq.rules");
  EXPECT_EQ(UdevRuleNote(ch340, true, m.Folders()),
            "a WCH CH340, covered by /lib/udev/rules.d/60-zq.rules (the user at the seat may open it)");
  const std::string denied = UdevRuleNote(upperCase, false, m.Folders());
  EXPECT_EQ(denied.rfind("a Silicon Labs CP210x, covered by /lib/udev/rules.d/60-zq.rules", 0), 0u) << denied;
  EXPECT_NE(denied.find("plug it in again"), std::string::npos) << denied;
  EXPECT_EQ(UdevRuleNote(arduino, false, m.Folders()), "");
  EXPECT_EQ(UdevRuleNote("/dev/null", false, m.Folders()), "");
#endif
}

TEST(UdevCoverage, AnAdapterWithoutItsDeviceIsBlamedOnTheBrailleDaemonOnlyWhenItIsInstalled) {
#ifdef _WIN32
  GTEST_SKIP() << "udev and the kernel's tty class are Linux's";
#else
  Machine m;
  m.Plug("1-1", "1a86", "7523", "");                               // claimed: no tty
  m.Plug("1-2", "0403", "6001", "ttyUSB0");                        // has its device
  m.Plug("1-3", "046d", "c52b", "");                               // a receiver, no serial adapter
  m.Plug("2-1", "067b", "2303", "");                               // claimed too
  EXPECT_TRUE(AdaptersTakenByBrailleDaemon(m.Folders()).empty());  // not installed: no guess
  m.Install("usr/lib/udev/rules.d/85-brltty.rules");
  const std::vector<std::string> taken = AdaptersTakenByBrailleDaemon(m.Folders());
  ASSERT_EQ(taken.size(), 2u) << ::testing::PrintToString(taken);
  EXPECT_EQ(taken[0].rfind("USB adapter 1a86:7523 (WCH CH340) at 1-1 has no serial device: brltty", 0), 0u)
      << taken[0];
  EXPECT_NE(taken[0].find("\n  fix: if no braille display is used here, sudo systemctl mask brltty-udev.service"),
            std::string::npos)
      << taken[0];
  EXPECT_EQ(taken[1].rfind("USB adapter 067b:2303 (Prolific PL2303) at 2-1 ", 0), 0u) << taken[1];
#endif
}

}  // namespace
}  // namespace zq::framework
