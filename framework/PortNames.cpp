#include "framework/PortNames.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace zq::framework {
namespace {

namespace fs = std::filesystem;

// The families of serial devices in port order; the others follow by name.
constexpr std::string_view kFamilies[] = {"ttyS", "ttyUSB", "ttyACM"};
constexpr int kFamilyCount = static_cast<int>(std::size(kFamilies));

struct DeviceName {
  int family;          // index in kFamilies, or kFamilyCount for the others
  std::string prefix;  // the name without its trailing digits
  long number;         // the trailing digits, -1 when there are none
  std::string name;
};

DeviceName Classify(const std::string& name) {
  std::size_t end = name.size();
  while (end > 0 && std::isdigit(static_cast<unsigned char>(name[end - 1]))) --end;
  DeviceName d{kFamilyCount, name.substr(0, end), -1, name};
  if (end < name.size() && name.size() - end <= 9) d.number = std::stol(name.substr(end));
  for (int i = 0; i < kFamilyCount; ++i)
    if (d.prefix == kFamilies[i]) d.family = i;
  return d;
}

bool Before(const DeviceName& a, const DeviceName& b) {
  if (a.family != b.family) return a.family < b.family;
  if (a.prefix != b.prefix) return a.prefix < b.prefix;
  if (a.number != b.number) return a.number < b.number;
  return a.name < b.name;
}

// A tty of the kernel's class is a serial device when it has a device behind it
// (virtual consoles and pseudo-terminals have none); a built-in port slot whose
// chip type is 0 has no hardware.
bool IsSerialDevice(const fs::path& entry) {
  // Virtual consoles (tty and digits), the most numerous entries, need no look.
  const std::string name = entry.filename().string();
  if (name.size() > 3 && name.compare(0, 3, "tty") == 0 &&
      std::all_of(name.begin() + 3, name.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); }))
    return false;
  std::error_code ec;
  if (!fs::exists(entry / "device", ec)) return false;
  std::ifstream type(entry / "type");
  int chip = -1;
  if (type && (type >> chip) && chip == 0) return false;
  return true;
}

}  // namespace

std::vector<std::string> SystemSerialDevices(std::string_view sysRoot, std::string_view devRoot) {
#ifdef _WIN32
  // No tty class here (under wine the Linux one would show through): ports go by their COM number.
  (void)sysRoot, (void)devRoot;
  return {};
#endif
  std::vector<DeviceName> found;
  std::error_code ec;
  fs::directory_iterator it(fs::path(sysRoot), ec), end;
  for (; !ec && it != end; it.increment(ec)) {
    std::string name = it->path().filename().string();
    if (name.empty() || !IsSerialDevice(it->path())) continue;
    found.push_back(Classify(name));
  }
  std::sort(found.begin(), found.end(), Before);
  std::vector<std::string> paths;
  paths.reserve(found.size());
  for (const auto& d : found) paths.push_back(std::string(devRoot) + "/" + d.name);
  return paths;
}

std::string PortDevicePath(int port, const Profile* profile, const std::vector<std::string>& devices) {
  if (port < 1 || port > kMaxPortNumber) return {};
  const std::string key = "COM" + std::to_string(port);
#ifdef _WIN32
  (void)profile;
  (void)devices;
  return "\\\\.\\" + key;
#else
  if (profile != nullptr) {
    std::string named = profile->ReadString("Devices", key, "");
    if (!named.empty()) return named;
  }
  if (static_cast<std::size_t>(port) <= devices.size()) return devices[port - 1];
  return {};
#endif
}

std::string PortDevicePath(int port, const Profile* profile) {
  if (port < 1 || port > kMaxPortNumber) return {};
#ifndef _WIN32
  if (profile != nullptr) {
    std::string named = profile->ReadString("Devices", "COM" + std::to_string(port), "");
    if (!named.empty()) return named;
  }
  return PortDevicePath(port, nullptr, SystemSerialDevices());
#else
  return PortDevicePath(port, profile, {});
#endif
}

}  // namespace zq::framework
