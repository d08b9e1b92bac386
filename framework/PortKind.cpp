#include "framework/PortKind.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>  // QueryDosDeviceA
#endif

namespace zq::framework {

#ifdef _WIN32

// A COM port is a name in the system's device namespace ("\\.\COM3" stands for
// "\Device\Serial0", a USB adapter's driver gives its own); there is no tty class.
std::string DescribePortKind(const std::string& devicePath, std::string_view) {
  std::string name = devicePath;
  if (name.rfind("\\\\.\\", 0) == 0) name.erase(0, 4);
  char target[1024] = {};
  if (!name.empty() && QueryDosDeviceA(name.c_str(), target, sizeof target) != 0)
    return "serial port " + std::string(target);
  // Not in the namespace's list (wine leaves out a COM link made after its start) but
  // there all the same: it opens, or another program holds it.
  HANDLE h = CreateFileA(devicePath.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  const DWORD code = h == INVALID_HANDLE_VALUE ? GetLastError() : ERROR_SUCCESS;
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
  return code == ERROR_SUCCESS || code == ERROR_ACCESS_DENIED || code == ERROR_SHARING_VIOLATION ? "serial port"
                                                                                                 : "not a device";
}

std::optional<UsbIds> UsbIdsOf(const std::string&, std::string_view) { return std::nullopt; }

#else

namespace {

namespace fs = std::filesystem;

// USB interfaces sit a few levels below the device that has the ids.
constexpr int kUsbLevels = 6;

// The folder of the USB device (the one with the ids) above the tty `real`, if there is one.
std::optional<fs::path> UsbDeviceFolder(const fs::path& real, std::string_view sysRoot) {
  std::error_code ec;
  fs::path at = fs::canonical(fs::path(sysRoot) / real.filename() / "device", ec);
  if (ec) return std::nullopt;
  for (int level = 0; level < kUsbLevels && at.has_relative_path(); ++level, at = at.parent_path())
    if (fs::exists(at / "idVendor", ec) && fs::exists(at / "idProduct", ec)) return at;
  return std::nullopt;
}

}  // namespace

std::optional<UsbIds> UsbIdsOf(const std::string& devicePath, std::string_view sysRoot) {
  std::error_code ec;
  const fs::path real = fs::canonical(devicePath, ec);
  if (ec) return std::nullopt;
  const std::optional<fs::path> usb = UsbDeviceFolder(real, sysRoot);
  if (!usb) return std::nullopt;
  return UsbIds{SysfsFirstLine(*usb / "idVendor"), SysfsFirstLine(*usb / "idProduct")};
}

std::string DescribePortKind(const std::string& devicePath, std::string_view sysRoot) {
  std::error_code ec;
  fs::path real = fs::canonical(devicePath, ec);
  if (ec) return "not a device";
  if (real.parent_path() == "/dev/pts") return "pseudo-terminal";
  if (const std::optional<fs::path> usb = UsbDeviceFolder(real, sysRoot)) {
    std::string text = "USB adapter " + SysfsFirstLine(*usb / "idVendor") + ":" + SysfsFirstLine(*usb / "idProduct");
    for (const char* name : {"manufacturer", "product"})
      if (std::string value = SysfsFirstLine(*usb / name); !value.empty()) text += " " + value;
    return text;
  }
  const fs::path device = fs::path(sysRoot) / real.filename() / "device";
  if (fs::exists(device, ec)) {
    if (real.filename().string().rfind("ttyS", 0) == 0) return "on-board";
    return "serial device";
  }
  const fs::file_status status = fs::status(real, ec);
  if (!ec && fs::is_character_file(status)) return "character device";
  return "not a device";
}

#endif

std::string SysfsFirstLine(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

}  // namespace zq::framework
