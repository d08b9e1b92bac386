// zq ports: every serial device with the port number zq gives it, its kind,
// and whether this user may open it (if not, why and how to get access).
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "cli/CliSupport.h"
#include "cli/CommandEntryPoints.h"
#include "framework/IniProfile.h"
#include "framework/PortAccess.h"
#include "framework/PortKind.h"
#include "framework/PortNames.h"
#include "framework/UdevCoverage.h"

namespace zq::cli {

namespace {

constexpr std::string_view kUsage =
    "usage: zq ports [--profile INI]\n"
    "Lists the serial devices with the port number each has: the profile's section\n"
    "[Devices] first (COMn=PATH), then the n-th serial device of the system. For\n"
    "each its kind (USB adapter with vendor and product, on-board, pseudo-terminal)\n"
    "and whether you may open it; if not, why, and the command that gives access;\n"
    "whether zq's udev rule covers a USB adapter, and an adapter whose device a\n"
    "braille display service took away.\n"
    "  --profile INI   settings file (default: the program's profile)\n"
    "  --version       the version of zq\n";

// The access verdict decides more than the wording: its canOpen also goes into the udev note,
// which can therefore appear for a device that opens as well as for one that does not.
void PrintDevice(std::ostream& out, const std::string& port, const std::string& path, bool fromProfile,
                 const framework::SystemFolders& system) {
  out << port << " " << path << (fromProfile ? " (profile)" : "") << ": " << framework::DescribePortKind(path)
      << "; ";
  const framework::AccessVerdict verdict = framework::JudgeDeviceAccess(path);
  if (verdict.canOpen) {
    out << "can be opened\n";
  } else {
    out << "cannot be opened: " << verdict.reason << "\n";
    // A reason can come without a fix, and then no fix line is printed.
    if (!verdict.fix.empty()) out << "  fix: " << verdict.fix << "\n";
  }
  if (std::string note = framework::UdevRuleNote(path, verdict.canOpen, system); !note.empty())
    out << "  udev: " << note << "\n";
}

}  // namespace

int PortsCommand(std::span<const std::string_view> args, Streams io) {
  std::string profilePath;
  // After the end of options even --profile is an unknown argument, since this command takes no
  // file names.
  auto take = [&profilePath](std::string_view arg, ArgReader& reader) {
    if (!reader.OptionsEnded() && arg == "--profile") {
      if (auto path = reader.NameValue(arg, "a file name")) profilePath = std::move(*path);
    } else {
      reader.SetError(UnknownArgument(arg, "ports"));
    }
  };
  // A value here is the exit status of a run that ends with its arguments; without one the listing
  // goes on.
  if (auto end = ReadArguments(args, kUsage, io, take)) return *end;
  if (profilePath.empty()) profilePath = framework::IniProfile::DefaultPath();
  framework::IniProfile profile(profilePath);
  const framework::SystemFolders system;

  // This one list serves both loops, so the numbered lines and the leftover devices below come
  // from the same look at the system.
  const std::vector<std::string> devices = framework::SystemSerialDevices();
  std::vector<std::string> listed;
  for (int port = 1; port <= framework::kMaxPortNumber; ++port) {
    const std::string key = "COM" + std::to_string(port);
    const std::string path = framework::PortDevicePath(port, &profile, devices);
    // Numbers may have gaps: a port with neither an entry nor a system device is skipped, and the
    // later ones keep their numbers.
    if (path.empty()) continue;
    // A non-empty COMn entry is what marks the line as coming from the profile.
    PrintDevice(io.out, key, path, !profile.ReadString("Devices", key, "").empty(), system);
    listed.push_back(path);
  }
  // A device that a profile entry took the number of, or past COM20, has no port.
  for (const std::string& path : devices)
    if (std::find(listed.begin(), listed.end(), path) == listed.end()) PrintDevice(io.out, "-", path, false, system);
  // Both lists must be empty: a profile entry can fill a port when the system reports no device,
  // and system devices without a port were printed with a dash.
  if (listed.empty() && devices.empty()) io.out << "no serial device found\n";
  for (const std::string& taken : framework::AdaptersTakenByBrailleDaemon(system)) io.out << taken << "\n";
  // A device that cannot be opened is a finding of the listing, not a failure of the command.
  return 0;
}

}  // namespace zq::cli
