// The recent-file list of the file menu: four paths, newest first, kept in the profile.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "framework/Profile.h"

namespace zq {

class RecentFileList {
 public:
  static constexpr int kSize = 4;
  static constexpr std::string_view kSection = "Recent File List";

  /// Keys "File1" .. "File4"; empty values and repeats are skipped.
  void Load(const framework::Profile& profile);
  /// Writes all four keys (an empty value where the list is shorter); false when a write failed.
  bool Save(framework::Profile& profile) const;

  /// Puts `path` (made absolute) first; an entry for the same file moves up, the fifth drops off.
  void Add(std::string_view path);
  void Remove(int index);

  /// Paths as the system names files (not cp1251).
  const std::vector<std::string>& Paths() const { return paths_; }

 private:
  std::vector<std::string> paths_;
};

}  // namespace zq
