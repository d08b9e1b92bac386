// A profile in memory for the dialog tests: values by section and key, and
// every write in order.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "framework/Dialog.h"
#include "framework/Profile.h"

namespace zq::testing {

class MemoryProfile final : public framework::Profile {
 public:
  std::map<std::pair<std::string, std::string>, std::string> values;
  std::vector<std::string> writes;  // "Section/Key=value"

  // The default is returned when the section and key pair is absent, not when its text is empty;
  // stored text is read through framework::LeadingDecimal, so a test can plant a value as a hand
  // would type it into a file.
  int ReadInt(std::string_view section, std::string_view key, int defaultValue) const override {
    auto it = values.find({std::string(section), std::string(key)});
    return it == values.end() ? defaultValue : framework::LeadingDecimal(it->second);
  }
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const override {
    auto it = values.find({std::string(section), std::string(key)});
    return it == values.end() ? std::string(defaultValue) : it->second;
  }
  // Passing through WriteString leaves one entry per integer write: section "Port", key "Num" and
  // value 1 append "Port/Num=1".
  bool WriteInt(std::string_view section, std::string_view key, int value) override {
    return WriteString(section, key, std::to_string(value));
  }
  bool WriteString(std::string_view section, std::string_view key, std::string_view value) override {
    values[{std::string(section), std::string(key)}] = std::string(value);
    // Repeated writes to one key replace its value but still add an entry here.
    writes.push_back(std::string(section) + "/" + std::string(key) + "=" + std::string(value));
    return true;
  }
};

}  // namespace zq::testing
