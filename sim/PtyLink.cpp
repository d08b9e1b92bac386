#ifndef _WIN32  // pseudo-terminals are a POSIX service

#include "sim/PtyLink.h"

#include <filesystem>
#include <system_error>

namespace zq::sim {

namespace fs = std::filesystem;

bool PtyLink::Make(const std::string& linkPath, const std::string& target, std::string* error) {
  auto fail = [error, &linkPath](const std::string& why) {
    if (error != nullptr) *error = linkPath + ": " + why;
    return false;
  };
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(linkPath, ec);
  if (fs::exists(status) && !fs::is_symlink(status)) return fail("exists and is not a symbolic link; not replaced");
  // The new link goes beside the old one and over it in one step, so the name
  // never leads nowhere while a stale link is replaced.
  const std::string fresh = linkPath + ".zqsim-new";
  fs::remove(fresh, ec);
  fs::create_symlink(target, fresh, ec);
  if (ec) return fail("cannot be made: " + ec.message());
  fs::rename(fresh, linkPath, ec);
  if (ec) {
    fs::remove(fresh, ec);
    return fail("cannot be made: " + ec.message());
  }
  path_ = linkPath;
  target_ = target;
  return true;
}

void PtyLink::Remove() {
  if (path_.empty()) return;
  std::error_code ec;
  // Another zqsim may have taken the name over since: its link stays.
  if (fs::is_symlink(fs::symlink_status(path_, ec)) && fs::read_symlink(path_, ec) == fs::path(target_))
    fs::remove(path_, ec);
  path_.clear();
}

}  // namespace zq::sim

#endif
