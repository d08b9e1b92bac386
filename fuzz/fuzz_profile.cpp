// The INI profile reader and writer on a mangled file: the fuzz bytes are the
// file; reads, a write and a read of what was written.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "framework/IniProfile.h"
#include "fuzz/ScratchFolder.h"
#include "fuzz/WriteWhole.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // In the scratch folder, in memory where the system has it: the profile
  // replaces its file atomically, and an fsync on a disk would cost each input
  // milliseconds.
  static const std::string path = zq::fuzz::ScratchFolder() + "/zq.ini";
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  // The input becomes the file by a plain write: what is fuzzed is the profile,
  // whose own writes replace the file atomically; a temporary file, an fsync and
  // a rename for the input as well would only double that cost.
  if (!zq::fuzz::WriteWhole(path, bytes)) return 0;
  zq::framework::IniProfile profile(path);
  // Section and key names taken from the file's own first bytes, and fixed ones.
  const std::string_view section = bytes.substr(0, bytes.size() < 6 ? bytes.size() : 6);
  (void)profile.ReadInt("Exchange", "RInter", 40);
  (void)profile.ReadString("Devices", "Port1", "");
  (void)profile.ReadString(section, section, "x");
  (void)profile.ReadInt(section, "", -1);
  if (profile.WriteString("Exchange", "RInter", "41") && profile.ReadInt("Exchange", "RInter", 0) != 41)
    __builtin_trap();
  (void)profile.WriteInt(section, "Key", 7);
  (void)profile.ReadInt(section, "Key", 0);
  return 0;
}
