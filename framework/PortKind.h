// What kind of serial device a path is, as the system says it: a USB adapter
// with its vendor and product, an on-board port, a pseudo-terminal.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zq::framework {

/// "USB adapter 0403:6001 FTDI FT232R USB UART", "on-board", "pseudo-terminal",
/// "serial device" or "not a device". `sysRoot` is the kernel's tty class
/// folder; tests point it at a fixture. Symbolic links are followed first.
std::string DescribePortKind(const std::string& devicePath, std::string_view sysRoot = "/sys/class/tty");

/// The USB ids of the adapter behind a device, as sysfs writes them ("0403", "6001").
struct UsbIds {
  std::string vendor;
  std::string product;
};

/// The ids of the USB device `devicePath` belongs to; none for a device that is no USB
/// adapter (or on Windows, where there is no tty class). Same `sysRoot` as above.
std::optional<UsbIds> UsbIdsOf(const std::string& devicePath, std::string_view sysRoot = "/sys/class/tty");

/// The first line of a sysfs attribute file without its trailing CR and blanks; empty when
/// it cannot be read.
std::string SysfsFirstLine(const std::filesystem::path& file);

}  // namespace zq::framework
