// The profile kept in an INI file, updated in place so that other sections and keys survive.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "framework/Profile.h"

namespace zq::framework {

/// An INI file of "[Section]" lines and "key=value" lines. Every call reads the file afresh, so
/// changes made by another program are seen. A write rewrites the file atomically, keeping every
/// other line as it stands; the folder is created when missing.
class IniProfile final : public Profile {
 public:
  /// Files above this size are not ours: reads give the defaults and writes are refused, so
  /// that a huge file is never cut short by a rewrite.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  explicit IniProfile(std::string path) : path_(std::move(path)) {}

  /// The per-user file: $XDG_CONFIG_HOME/zq/zq.ini, or ~/.config/zq/zq.ini (on Windows
  /// %APPDATA%\zq\zq.ini); "zq.ini" in the current folder when no home is known.
  static std::string DefaultPath();

  const std::string& Path() const { return path_; }

  int ReadInt(std::string_view section, std::string_view key, int defaultValue) const override;
  std::string ReadString(std::string_view section, std::string_view key,
                         std::string_view defaultValue) const override;
  bool WriteInt(std::string_view section, std::string_view key, int value) override;
  bool WriteString(std::string_view section, std::string_view key, std::string_view value) override;

 private:
  std::string path_;
};

}  // namespace zq::framework
