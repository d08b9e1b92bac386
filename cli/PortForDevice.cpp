/*
 * Finds the COM number under which a device path can be reached again, and writes that choice to
 * the profile. The two halves are separate: choosing only reads the profile and returns its
 * decision, and storing acts on that decision and words it as one line of text. Port 0 in the
 * decision carries a reason and makes the storing half write nothing. Outside Windows the
 * profile's entries are weighed against the system's device order; on Windows the number comes
 * from the path alone.
 */
#include "cli/PortForDevice.h"

#include <cctype>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "framework/NativePath.h"
#include "framework/PortNames.h"

namespace zq::cli {
namespace {

constexpr std::string_view kDevices = "Devices";

std::string Key(int port) { return "COM" + std::to_string(port); }

#ifndef _WIN32
// PATH as a later command in another folder finds it again.
std::string Absolute(const std::string& path) {
  // When the current folder cannot be determined, the path is returned as given instead of failing
  // the search.
  std::error_code ec;
  const std::filesystem::path native = framework::NativePath(path);
  if (native.is_absolute()) return path;
  const std::filesystem::path whole = std::filesystem::absolute(native, ec);
  return ec ? path : framework::PathBytes(whole);
}

// One device by two names: the same bytes, or the same file (a link to it).
bool SameDevice(const std::string& a, const std::string& b) {
  if (a == b) return true;
  // The error code keeps equivalent from throwing when a path does not exist, as with an unplugged
  // adapter; such a pair counts as two devices.
  std::error_code ec;
  return !a.empty() && !b.empty() &&
         std::filesystem::equivalent(framework::NativePath(a), framework::NativePath(b), ec) && !ec;
}

#else
// The number of "COMn", "\\.\COMn" or "//./COMn" (1..20); 0 for any other name.
int ComNumber(std::string_view path) {
  if (path.starts_with("\\\\.\\") || path.starts_with("//./")) path.remove_prefix(4);
  // Four or five characters leave one or two digits after COM, so the sum below cannot overflow:
  // COM7 gives 7, COM0 gives 0, COM123 is refused here.
  if (path.size() < 4 || path.size() > 5) return 0;
  for (std::size_t i = 0; i < 3; ++i)
    if (std::toupper(static_cast<unsigned char>(path[i])) != "COM"[i]) return 0;
  int n = 0;
  for (char c : path.substr(3)) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return 0;
    n = n * 10 + (c - '0');
  }
  return n >= 1 && n <= framework::kMaxPortNumber ? n : 0;
}
#endif

}  // namespace

PortForDevice ChoosePortForDevice(const std::string& path, std::optional<int> asked,
                                  const framework::Profile& profile, const std::vector<std::string>& systemDevices) {
  PortForDevice choice;
#ifdef _WIN32
  // The port this run gave PATH does not matter: a later run opens COMn.
  (void)asked, (void)profile, (void)systemDevices;
  choice.path = path;
  choice.port = ComNumber(path);
  if (choice.port == 0) choice.why = "port n is COMn here, and " + path + " is none of COM1..COM20";
  return choice;
#else
  choice.path = Absolute(path);
  auto entry = [&profile](int port) { return profile.ReadString(kDevices, Key(port), ""); };
  auto system = [&systemDevices](int port) {
    // Ports count from 1 and the list from 0, so port 1 is systemDevices[0]; a port past the end
    // of the list has no system device.
    return static_cast<std::size_t>(port) <= systemDevices.size() ? systemDevices[port - 1] : std::string();
  };
  if (asked) {
    const std::string named = entry(*asked);
    if (!named.empty() && !SameDevice(named, choice.path)) {
      choice.why = "[Devices] " + Key(*asked) + " names " + named + " (give another --port, or change that entry)";
      return choice;
    }
    choice.port = *asked;
    // An entry that already names this device, perhaps through a link, is left as it is.
    choice.addEntry = named.empty();
    // An entry outranks the system's order, so the device that held this number by order alone
    // loses it and is remembered for the message.
    if (choice.addEntry && !system(*asked).empty() && !SameDevice(system(*asked), choice.path))
      choice.shadowed = system(*asked);
    return choice;
  }
  // One look at every port's entry, then the three rules in their order.
  std::vector<std::string> entries(framework::kMaxPortNumber + 1);
  // The index is the port number itself; slot 0 stays unused.
  for (int port = 1; port <= framework::kMaxPortNumber; ++port) entries[port] = entry(port);
  for (int port = 1; port <= framework::kMaxPortNumber; ++port)
    if (!entries[port].empty() && SameDevice(entries[port], choice.path)) {
      choice.port = port;
      return choice;
    }
  // With PATH second in the system's list and no entry for COM2, PATH gets COM2, and the new entry
  // holds it there if the order changes.
  for (int port = 1; port <= framework::kMaxPortNumber; ++port)
    if (entries[port].empty() && !system(port).empty() && SameDevice(system(port), choice.path)) {
      choice.port = port;
      choice.addEntry = true;
      return choice;
    }
  for (int port = 1; port <= framework::kMaxPortNumber; ++port)
    if (entries[port].empty() && system(port).empty()) {
      choice.port = port;
      choice.addEntry = true;
      return choice;
    }
  choice.why = "every port COM1..COM20 has a device already (free one in [Devices], or give --port)";
  return choice;
#endif
}

std::string StorePortForDevice(const PortForDevice& choice, int network, framework::Profile& profile,
                               const std::string& profilePath) {
  if (choice.port == 0) return "stored nothing in " + profilePath + ": " + choice.why;
  const std::string key = Key(choice.port);
  // The entry goes first: if it cannot be written, Num and ZQ keep their old values and do not
  // point at a port without its device.
  if (choice.addEntry && !profile.WriteString(kDevices, key, choice.path))
    return "could not store the calculator in " + profilePath;
  // "Num" and "ZQ" as the connect dialog's exit button writes them.
  const bool stored = profile.WriteInt("Port", "Num", choice.port);
  // ZQ is written even when Num failed, because the write stands before the test of stored; either
  // failure gives the same message.
  if (!profile.WriteInt("Port", "ZQ", network) || !stored) return "could not store the calculator in " + profilePath;
  std::string line = "stored in " + profilePath + ": ";
  if (choice.addEntry) line += "[Devices] " + key + "=" + choice.path + ", ";
  line += "[Port] Num=" + std::to_string(choice.port) + " ZQ=" + std::to_string(network);
#ifndef _WIN32
  if (!choice.addEntry) line += " ([Devices] " + key + " names this device)";
#endif
  line += "; commands without link options reach this calculator";
  if (!choice.shadowed.empty())
    line += "; " + choice.shadowed + ", " + key + " by the system's order until now, has no port number now";
  return line;
}

}  // namespace zq::cli
