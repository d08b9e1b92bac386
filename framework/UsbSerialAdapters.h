// The USB serial adapter chips that calculators are connected with, by USB id: the ids that
// the udev rule data/60-zq.rules opens to the user at the seat (a test holds the two alike).
#pragma once

#include <span>
#include <string_view>

namespace zq::framework {

struct UsbSerialAdapter {
  std::string_view vendor;   // idVendor as sysfs writes it: four lower-case hex digits
  std::string_view product;  // idProduct, the same way
  std::string_view chip;     // "FTDI FT232R"
};

/// Every adapter the rule covers, in the rule's order.
std::span<const UsbSerialAdapter> UdevRuleAdapters();

/// The adapter with these ids (compared without regard to case), or null when the rule does
/// not cover it.
const UsbSerialAdapter* FindUdevRuleAdapter(std::string_view vendor, std::string_view product);

/// The rule's file name, and the folders a package installs it into (the first is Debian's).
inline constexpr std::string_view kUdevRuleName = "60-zq.rules";
inline constexpr std::string_view kUdevRuleFolders[] = {"lib/udev/rules.d", "usr/lib/udev/rules.d",
                                                        "etc/udev/rules.d"};

}  // namespace zq::framework
