// Settings kept in memory, so that no fuzz input depends on another's files.
#pragma once

#include <cstdlib>
#include <map>
#include <string>
#include <string_view>

#include "framework/Profile.h"

namespace zq::fuzz {

// Keeps each setting as text in one map. The integer calls go through that text, so a 40 from
// WriteInt is "40" to ReadString. Clear forgets every setting at once.
class MemoryProfile final : public framework::Profile {
 public:
  int ReadInt(std::string_view section, std::string_view key, int defaultValue) const override {
    auto it = values_.find(Key(section, key));
    // The default is for a missing key only; stored text that does not start with a number reads
    // as 0.
    return it == values_.end() ? defaultValue : std::atoi(it->second.c_str());
  }
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const override {
    auto it = values_.find(Key(section, key));
    return it == values_.end() ? std::string(defaultValue) : it->second;
  }
  bool WriteInt(std::string_view section, std::string_view key, int value) override {
    return WriteString(section, key, std::to_string(value));
  }
  bool WriteString(std::string_view section, std::string_view key, std::string_view value) override {
    values_[Key(section, key)] = std::string(value);
    return true;
  }
  void Clear() { values_.clear(); }

 private:
  static std::string Key(std::string_view section, std::string_view key) {
    // The line break keeps the halves apart: "ab" with "c" and "a" with "bc" get different keys.
    return std::string(section) + '\n' + std::string(key);
  }
  std::map<std::string, std::string> values_;
};

}  // namespace zq::fuzz
