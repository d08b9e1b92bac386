/*
 * Keeps the recent paths in one vector, newest at the front, and carries them to and from numbered
 * profile keys. Add and Remove change only the vector, so a change reaches the profile only when
 * Save is called.
 */
#include "app/RecentFileList.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "framework/NativePath.h"

namespace zq {

namespace {

std::string KeyOf(int index) { return "File" + std::to_string(index + 1); }

/// The same file is listed once, however it was named (relative, with "." or ".." parts).
std::string Absolute(std::string_view path) {
  // Normalizing works on the path's text alone: "/a/./b/../c" becomes "/a/c", but a symbolic link
  // and its target stay two entries.
  std::error_code ec;
  std::filesystem::path p = std::filesystem::absolute(framework::NativePath(path), ec);
  if (ec) return std::string(path);
  return framework::PathBytes(p.lexically_normal());
}

}  // namespace

void RecentFileList::Load(const framework::Profile& profile) {
  paths_.clear();
  for (int i = 0; i < kSize; ++i) {
    std::string path = profile.ReadString(kSection, KeyOf(i), "");
    if (path.empty() || std::find(paths_.begin(), paths_.end(), path) != paths_.end()) continue;
    paths_.push_back(std::move(path));
  }
}

bool RecentFileList::Save(framework::Profile& profile) const {
  bool written = true;
  for (int i = 0; i < kSize; ++i) {
    std::string_view value = i < static_cast<int>(paths_.size()) ? std::string_view(paths_[i]) : "";
    // The write stands before && so that a failed key doesn't keep the later ones from being
    // written.
    written = profile.WriteString(kSection, KeyOf(i), value) && written;
  }
  return written;
}

void RecentFileList::Add(std::string_view path) {
  if (path.empty()) return;
  std::string full = Absolute(path);
  std::erase(paths_, full);
  paths_.insert(paths_.begin(), std::move(full));
  if (paths_.size() > static_cast<std::size_t>(kSize)) paths_.resize(kSize);
}

void RecentFileList::Remove(int index) {
  if (index >= 0 && index < static_cast<int>(paths_.size())) paths_.erase(paths_.begin() + index);
}

}  // namespace zq
