// What kind of serial device a path is, as the system says it: a USB adapter
// with its vendor and product, an on-board port, a pseudo-terminal.
#pragma once

#include <string>
#include <string_view>

namespace zq::framework {

/// "USB adapter 0403:6001 FTDI FT232R USB UART", "on-board", "pseudo-terminal",
/// "serial device" or "not a device". `sysRoot` is the kernel's tty class
/// folder; tests point it at a fixture. Symbolic links are followed first.
std::string DescribePortKind(const std::string& devicePath, std::string_view sysRoot = "/sys/class/tty");

}  // namespace zq::framework
