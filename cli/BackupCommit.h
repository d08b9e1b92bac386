// How zq backup puts its files into the backup folder DIR without ever leaving
// a backup.ini that disagrees with the files it names, whenever the run ends (a
// crash or a full disk included), and without touching what it did not write.
//
// The areas are read into a folder of the run's own, DIR/.incoming-XXXXXXXX,
// made new for the run. A complete backup then takes its place in steps:
//   1. backup.ini names the new files where they are (Folder=.incoming-XXXXXXXX):
//      from here on the new backup is the one restored;
//   2. each file is written beside backup.ini, replacing the previous one;
//   3. backup.ini names the files beside it;
//   4. the run's folder goes, and so does what an earlier run left behind: the
//      folder a previous backup.ini named, an incomplete folder of nothing but
//      a backup's files.
// Before step 1 the previous backup is as it was. Folders are synced between
// the steps, so that the order also holds after a power cut.
#pragma once

#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cli/BackupFiles.h"

namespace zq::cli {

/// A folder of this run's own in `dir` for the files as they are read:
/// ".incoming-" and eight hex digits, made new (never an existing one taken
/// over). Its name, or nothing with the reason in `error`.
std::optional<std::string> MakeStagingFolder(const std::string& dir, std::string* error);

/// True when `folder` is a folder (not a link to one) that holds nothing but
/// files a backup writes (the six area files and backup.ini): what an earlier
/// incomplete backup left, which may go.
bool HoldsOnlyBackupFiles(const std::string& folder);

struct CommitStep {
  enum class Kind {
    kWrite,         // `bytes` into `path`, replaced atomically
    kSyncFolder,    // the folder `path` onto the disk
    kRemove,        // the file `path`, if it is there
    kRemoveFolder,  // the folder `path`, if it is empty
  };
  Kind kind;
  std::string path;
  std::string bytes;
};

/// The steps that make the backup read into the folder `staging` (a name in
/// `dir`; `files` its file names and bytes, as written there; `index` their
/// checksums) the backup of `dir`. `previous` is the backup.ini it replaces.
std::vector<CommitStep> PlanCommit(const std::string& dir, const std::string& staging, const BackupIndex& index,
                                   const std::map<std::string, std::string>& files,
                                   const std::optional<BackupIndex>& previous);

/// Runs the steps in order until a write fails: the number done (all of them
/// when none failed), the failed write's reason in `error`. A removal or a
/// sync that fails only leaves something behind, and does not stop the rest.
std::size_t RunCommit(std::span<const CommitStep> steps, std::string* error);

/// Where what an incomplete backup read goes: the folder `staging` (a name in
/// `dir`) becomes DIR/incomplete, replacing an earlier one only when
/// HoldsOnlyBackupFiles; else DIR/incomplete-2, -3 ... When it cannot be
/// renamed it stays where it is. The path of the folder that holds the files,
/// or an empty string when `held` is empty (the run's folder is removed).
std::string KeepIncomplete(const std::string& dir, const std::string& staging, bool held);

}  // namespace zq::cli
