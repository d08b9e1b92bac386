// The program's private settings: sections of keys with integer and string values.
#pragma once

#include <string>
#include <string_view>

namespace zq::framework {

/// Settings by section and key (both compared without regard to case). Reads never fail: a
/// missing, empty, unreadable or mangled store gives the default. Writes report success.
class Profile {
 public:
  virtual ~Profile() = default;

  virtual int ReadInt(std::string_view section, std::string_view key, int defaultValue) const = 0;
  virtual std::string ReadString(std::string_view section, std::string_view key,
                                 std::string_view defaultValue) const = 0;
  virtual bool WriteInt(std::string_view section, std::string_view key, int value) = 0;
  virtual bool WriteString(std::string_view section, std::string_view key, std::string_view value) = 0;
};

}  // namespace zq::framework
