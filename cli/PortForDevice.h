// The port number under which zq search stores a calculator it found through
// --device PATH, so that a later command without link options reaches PATH
// again: port n is the device that the profile's section "Devices" names as
// COMn, or else the n-th serial device of the system (framework/PortNames).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "framework/Profile.h"

namespace zq::cli {

struct PortForDevice {
  int port = 0;           // the number to store; 0 when none will do
  bool addEntry = false;  // "Devices" gets COMn=PATH first
  std::string path;       // PATH as stored: made absolute, bytes otherwise as given
  std::string shadowed;   // a system device that had the number until now
  std::string why;        // when port is 0: why nothing can be stored
};

/// Where PATH goes. With `asked` (the search's --port N): port N, when its
/// "Devices" entry is empty or names PATH already; never over an entry that
/// names another device. Without it: the first port whose entry names PATH,
/// else the first without an entry whose system device is PATH (the entry pins
/// it there), else the first without an entry and without a system device, so
/// that no device loses its number. `systemDevices` are SystemSerialDevices.
/// On Windows port n is COMn whatever the profile says: PATH must name one.
PortForDevice ChoosePortForDevice(const std::string& path, std::optional<int> asked,
                                  const framework::Profile& profile, const std::vector<std::string>& systemDevices);

/// Stores the calculator found at `network` through `choice` in `profile`
/// (the entry first, then "Port" keys "Num" and "ZQ"); the line for stderr
/// that says what was stored, or why nothing was.
std::string StorePortForDevice(const PortForDevice& choice, int network, framework::Profile& profile,
                               const std::string& profilePath);

}  // namespace zq::cli
