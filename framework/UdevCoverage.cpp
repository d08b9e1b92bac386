/*
 * Looks at the udev rule folders and the sysfs tree to explain the state of USB serial adapters.
 * One path starts from a tty device, looks up its USB ids in the adapter table and words a note
 * that depends on whether the rule file is installed and the device can be opened. The other walks
 * the plugged-in USB devices and reports table adapters without a tty, but only when brltty's
 * files are found. Nothing is cached between calls, and both base folders come from SystemFolders.
 */
#include "framework/UdevCoverage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "framework/PortKind.h"
#include "framework/UsbSerialAdapters.h"

namespace zq::framework {
namespace {

namespace fs = std::filesystem;

// The relative part must not begin with a slash, because operator/ would then drop root and look
// at the real system.
fs::path Under(const std::string& root, std::string_view relative) { return fs::path(root) / relative; }

// The files by which the braille display daemon shows itself installed: its program, or
// the udev rules that claim the adapters (Debian's, Ubuntu's and Fedora's names).
constexpr std::string_view kBrailleDaemonFiles[] = {
    "usr/bin/brltty",
    "bin/brltty",
    "lib/udev/rules.d/85-brltty.rules",
    "usr/lib/udev/rules.d/85-brltty.rules",
    "usr/lib/udev/rules.d/90-brltty-device.rules",
    "usr/lib/udev/rules.d/90-brltty-usb-generic.rules",
};

bool BrailleDaemonInstalled(const SystemFolders& at) {
  // With an error code, exists() returns false instead of throwing, so a path that cannot be
  // checked counts as not installed.
  std::error_code ec;
  return std::any_of(std::begin(kBrailleDaemonFiles), std::end(kBrailleDaemonFiles),
                     [&](std::string_view file) { return fs::exists(Under(at.root, file), ec); });
}

// Whether a USB device folder has a tty below one of its interfaces: a usb-serial port
// ("1-1:1.0/ttyUSB0") or a modem-class one ("1-1:1.0/tty/ttyACM0").
bool HasTty(const fs::path& device) {
  std::error_code ec;
  for (const fs::directory_entry& interface : fs::directory_iterator(device, ec)) {
    // Interface folders carry a colon, as in 1-1:1.0; a device behind a hub, such as 1-1.2, has
    // none and is skipped, so its tty is not credited to the hub.
    if (interface.path().filename().string().find(':') == std::string::npos) continue;
    std::error_code inner;
    for (const fs::directory_entry& child : fs::directory_iterator(interface.path(), inner)) {
      const std::string name = child.path().filename().string();
      if (name == "tty" || name.rfind("ttyUSB", 0) == 0) return true;
    }
  }
  return false;
}

}  // namespace

std::string InstalledUdevRule(const SystemFolders& at) {
  std::error_code ec;
  for (std::string_view folder : kUdevRuleFolders) {
    const fs::path rule = Under(at.root, folder) / kUdevRuleName;
    // The result leaves out at.root: a rule found below a fixture root still reads
    // /lib/udev/rules.d/60-zq.rules.
    if (fs::exists(rule, ec)) return "/" + std::string(folder) + "/" + std::string(kUdevRuleName);
  }
  return "";
}

std::string UdevRuleNote(const std::string& devicePath, bool canOpen, const SystemFolders& at) {
  const std::optional<UsbIds> ids = UsbIdsOf(devicePath, at.sys + "/class/tty");
  if (!ids) return "";
  const UsbSerialAdapter* adapter = FindUdevRuleAdapter(ids->vendor, ids->product);
  if (adapter == nullptr) return "";
  const std::string chip(adapter->chip);
  const std::string rule = InstalledUdevRule(at);
  if (rule.empty())
    return "a " + chip + ", which zq's udev rule " + std::string(kUdevRuleName) +
           " opens to the user at the seat; it is not installed here (the zq package installs it)";
  std::string note = "a " + chip + ", covered by " + rule + " (the user at the seat may open it)";
  if (!canOpen)
    note +=
        "; the rule gives access when the adapter is plugged in while you are logged in at this machine:"
        " plug it in again, or log in at the seat rather than over the network";
  return note;
}

std::vector<std::string> AdaptersTakenByBrailleDaemon(const SystemFolders& at) {
  std::vector<std::string> found;
  if (!BrailleDaemonInstalled(at)) return found;
  std::error_code ec;
  std::vector<fs::path> devices;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(at.sys) / "bus/usb/devices", ec))
    devices.push_back(entry.path());
  // Directory order is unspecified; sorting keeps the reports in the same order from run to run.
  std::sort(devices.begin(), devices.end());
  for (const fs::path& device : devices) {
    const UsbSerialAdapter* adapter = FindUdevRuleAdapter(SysfsFirstLine(device / "idVendor"),
                                                          SysfsFirstLine(device / "idProduct"));
    // Ids that are not in the table, including empty ones, give null, so unrelated entries drop
    // out before their folders are searched.
    if (adapter == nullptr || HasTty(device)) continue;
    found.push_back("USB adapter " + std::string(adapter->vendor) + ":" + std::string(adapter->product) + " (" +
                    std::string(adapter->chip) + ") at " + device.filename().string() +
                    " has no serial device: brltty, the braille display service, is installed and takes such"
                    " adapters away from the serial driver.\n"
                    "  fix: if no braille display is used here, sudo systemctl mask brltty-udev.service"
                    " brltty.service (or sudo apt remove brltty), then plug the adapter in again");
  }
  return found;
}

}  // namespace zq::framework
