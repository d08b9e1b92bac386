// Port numbers (COM1..COM20) to the devices that serve them.
//
// On Windows port n is COMn. Elsewhere the profile's section "Devices", key
// "COMn", names the device; without it port n is the n-th serial device of the
// system in sorted order (ttyS*, ttyUSB*, ttyACM*, then the others), so that a
// single USB adapter on a machine without built-in ports is COM1.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/Profile.h"

namespace zq::framework {

/// The highest port number the system addresses.
inline constexpr int kMaxPortNumber = 20;

/// The serial devices present, as device paths in port order. `sysRoot` is the
/// folder of the kernel's tty class ("/sys/class/tty"), `devRoot` the device
/// folder ("/dev"); tests point both at a fixture.
std::vector<std::string> SystemSerialDevices(std::string_view sysRoot = "/sys/class/tty",
                                             std::string_view devRoot = "/dev");

/// The device path of port n (1..20) by the rule above; empty when the port
/// has no device. `profile` may be null (no overrides); `devices` is the list
/// of SystemSerialDevices, looked up only when no override names the port.
std::string PortDevicePath(int port, const Profile* profile, const std::vector<std::string>& devices);

/// Same, enumerating the system's devices itself.
std::string PortDevicePath(int port, const Profile* profile = nullptr);

}  // namespace zq::framework
