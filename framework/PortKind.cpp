#include "framework/PortKind.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace zq::framework {
namespace {

namespace fs = std::filesystem;

// USB interfaces sit a few levels below the device that has the ids.
constexpr int kUsbLevels = 6;

std::string FirstLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line;
  std::getline(in, line);
  while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
  return line;
}

}  // namespace

std::string DescribePortKind(const std::string& devicePath, std::string_view sysRoot) {
  std::error_code ec;
  fs::path real = fs::canonical(devicePath, ec);
  if (ec) return "not a device";
  if (real.parent_path() == "/dev/pts") return "pseudo-terminal";
  const fs::path device = fs::path(sysRoot) / real.filename() / "device";
  fs::path at = fs::canonical(device, ec);
  if (!ec) {
    for (int level = 0; level < kUsbLevels && at.has_relative_path(); ++level, at = at.parent_path()) {
      if (!fs::exists(at / "idVendor", ec) || !fs::exists(at / "idProduct", ec)) continue;
      std::string text = "USB adapter " + FirstLine(at / "idVendor") + ":" + FirstLine(at / "idProduct");
      for (const char* name : {"manufacturer", "product"})
        if (std::string value = FirstLine(at / name); !value.empty()) text += " " + value;
      return text;
    }
    if (real.filename().string().rfind("ttyS", 0) == 0) return "on-board";
    return "serial device";
  }
  const fs::file_status status = fs::status(real, ec);
  if (!ec && fs::is_character_file(status)) return "character device";
  return "not a device";
}

}  // namespace zq::framework
