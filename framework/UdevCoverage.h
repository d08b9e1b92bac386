// What zq ports adds for a USB serial adapter: whether zq's udev rule covers it (and is
// installed), and which adapters lost their device to a service that claims them.
#pragma once

#include <string>
#include <vector>

namespace zq::framework {

/// Where the system's folders are: "/sys" and "/" on a running system; tests point them at
/// fixtures.
struct SystemFolders {
  std::string sys = "/sys";
  std::string root = "/";
};

/// The installed rule file's path (under `at.root`, the first folder that holds it), or
/// empty when the rule is not installed.
std::string InstalledUdevRule(const SystemFolders& at);

/// For a device on a USB adapter the rule covers: one line that says so, with what to do when
/// the device cannot be opened. Empty for every other device, whose advice stays as it is.
std::string UdevRuleNote(const std::string& devicePath, bool canOpen, const SystemFolders& at);

/// The braille display daemon claims some serial adapters (its rules match their USB ids) and
/// takes them from the serial driver, so their tty never appears. When it is installed, one
/// text for each adapter of the rule that is plugged in but has no tty: what happened and how
/// to stop it. Empty when it is not installed or every adapter has its device.
std::vector<std::string> AdaptersTakenByBrailleDaemon(const SystemFolders& at);

}  // namespace zq::framework
