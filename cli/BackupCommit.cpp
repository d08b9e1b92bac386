#include "cli/BackupCommit.h"

#include <cstdio>
#include <filesystem>
#include <random>

#include "framework/FileIo.h"
#include "framework/NativePath.h"

namespace zq::cli {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStagingPrefix = ".incoming-";
constexpr std::string_view kIncomplete = "incomplete";

// The names an incomplete backup's folder takes: incomplete, incomplete-2, ...
constexpr int kIncompleteNames = 100;
std::string IncompleteName(int n) { return std::string(kIncomplete) + (n > 1 ? "-" + std::to_string(n) : ""); }

std::string Joined(const std::string& folder, std::string_view name) {
  return framework::PathBytes(framework::NativePath(folder) / framework::NativePath(name));
}

CommitStep Write(std::string path, std::string bytes) {
  return {CommitStep::Kind::kWrite, std::move(path), std::move(bytes)};
}
CommitStep Sync(std::string path) { return {CommitStep::Kind::kSyncFolder, std::move(path), {}}; }
CommitStep Remove(std::string path) { return {CommitStep::Kind::kRemove, std::move(path), {}}; }
CommitStep RemoveFolder(std::string path) { return {CommitStep::Kind::kRemoveFolder, std::move(path), {}}; }

// The steps that take away the backup's own files in `folder`, then the folder
// if nothing else is left in it.
void AddRemoval(std::vector<CommitStep>& steps, const std::string& folder, const std::vector<std::string>& names) {
  for (const std::string& name : names)
    if (IsBackupFileName(name)) steps.push_back(Remove(Joined(folder, name)));
  steps.push_back(RemoveFolder(folder));
}

// The names of the files in `folder` (all of them a backup's, as HoldsOnlyBackupFiles found).
std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(framework::NativePath(folder), ec), end; !ec && it != end; it.increment(ec))
    names.push_back(framework::PathBytes(it->path().filename()));
  return names;
}

}  // namespace

std::optional<std::string> MakeStagingFolder(const std::string& dir, std::string* error) {
  std::random_device random;
  std::error_code ec;
  for (int attempt = 0; attempt < 100; ++attempt) {
    char hex[16];
    std::snprintf(hex, sizeof hex, "%08x", static_cast<unsigned>(random()));
    const std::string name = std::string(kStagingPrefix) + hex;
    // create_directory makes the folder or finds it there already, never both:
    // a folder that another run made (or the user) is never taken over.
    if (fs::create_directory(framework::NativePath(Joined(dir, name)), ec)) return name;
    if (ec) break;
  }
  if (error) *error = ec ? ec.message() : "no new folder name was free";
  return std::nullopt;
}

bool HoldsOnlyBackupFiles(const std::string& folder) {
  std::error_code ec;
  if (!fs::is_directory(fs::symlink_status(framework::NativePath(folder), ec))) return false;
  for (fs::directory_iterator it(framework::NativePath(folder), ec), end; it != end; it.increment(ec)) {
    if (ec) return false;
    if (!it->is_regular_file(ec) || it->is_symlink(ec) ||
        !IsBackupFileName(framework::PathBytes(it->path().filename())))
      return false;
  }
  return !ec;
}

std::vector<CommitStep> PlanCommit(const std::string& dir, const std::string& staging, const BackupIndex& index,
                                   const std::map<std::string, std::string>& files,
                                   const std::optional<BackupIndex>& previous) {
  const std::string indexPath = Joined(dir, kBackupIndex);
  const std::string stagingPath = Joined(dir, staging);
  BackupIndex inStaging = index;
  inStaging.folder = staging;
  BackupIndex beside = index;
  beside.folder.clear();

  std::vector<CommitStep> steps;
  // The files read, and the run's folder in DIR, on the disk before an index names them there.
  steps.push_back(Sync(stagingPath));
  steps.push_back(Sync(dir));
  steps.push_back(Write(indexPath, FormatBackupIndex(inStaging)));
  steps.push_back(Sync(dir));
  for (const auto& [name, bytes] : files) steps.push_back(Write(Joined(dir, name), bytes));
  steps.push_back(Sync(dir));
  steps.push_back(Write(indexPath, FormatBackupIndex(beside)));
  steps.push_back(Sync(dir));

  // Nothing names the rest any more.
  std::vector<std::string> names;
  for (const auto& [name, bytes] : files) names.push_back(name);
  AddRemoval(steps, stagingPath, names);
  // A run cut off in its commit: its folder, which the previous index named.
  if (previous && previous->folder.starts_with(kStagingPrefix) && previous->folder != staging) {
    names.clear();
    for (const auto& [name, crc] : previous->checksums) names.push_back(name);
    AddRemoval(steps, Joined(dir, previous->folder), names);
  }
  for (int n = 1; n <= kIncompleteNames; ++n) {
    const std::string incomplete = Joined(dir, IncompleteName(n));
    if (HoldsOnlyBackupFiles(incomplete)) AddRemoval(steps, incomplete, FileNames(incomplete));
  }
  return steps;
}

std::size_t RunCommit(std::span<const CommitStep> steps, std::string* error) {
  std::size_t done = 0;
  for (const CommitStep& step : steps) {
    std::error_code ec;
    switch (step.kind) {
      case CommitStep::Kind::kWrite:
        if (!framework::WriteFileAtomically(step.path, step.bytes, error)) return done;
        break;
      case CommitStep::Kind::kSyncFolder: framework::SyncFolder(step.path); break;
      case CommitStep::Kind::kRemove: fs::remove(framework::NativePath(step.path), ec); break;
      case CommitStep::Kind::kRemoveFolder:
        if (fs::is_empty(framework::NativePath(step.path), ec) && !ec)
          fs::remove(framework::NativePath(step.path), ec);
        break;
    }
    ++done;
  }
  return done;
}

std::string KeepIncomplete(const std::string& dir, const std::string& staging, bool held) {
  const std::string stagingPath = Joined(dir, staging);
  std::error_code ec;
  if (!held) {
    fs::remove(framework::NativePath(stagingPath), ec);  // only when empty: nothing of the run's is in it
    return {};
  }
  for (int n = 1; n <= kIncompleteNames; ++n) {
    const std::string name = Joined(dir, IncompleteName(n));
    if (HoldsOnlyBackupFiles(name)) {  // an earlier incomplete backup's: this one is newer
      std::vector<CommitStep> removal;
      AddRemoval(removal, name, FileNames(name));
      RunCommit(removal, nullptr);
    }
    const fs::path target = framework::NativePath(name);
    if (fs::exists(fs::symlink_status(target, ec))) continue;  // the user's: kept
    fs::rename(framework::NativePath(stagingPath), target, ec);
    if (ec) break;  // the folder takes no rename: the files stay where they are
    framework::SyncFolder(dir);
    return name;
  }
  return stagingPath;
}

}  // namespace zq::cli
