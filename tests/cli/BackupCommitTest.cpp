// How a complete backup takes its place in its folder: whatever step the run
// ends after (a crash), backup.ini names a whole backup whose files match their
// checksums, the previous one or the new one; and what the user keeps in the
// folder stays.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "cli/BackupCommit.h"
#include "cli/BackupFiles.h"
#include "tests/support/ScratchFolder.h"

namespace zq::cli {
namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;

// A backup's six files, their bytes told apart by `mark`.
Files MakeFiles(char mark) {
  Files files;
  for (const BackupArea& a : BackupAreas()) files[std::string(a.file)] = std::string(40, mark) + std::string(a.file);
  return files;
}

BackupIndex IndexOf(const Files& files, std::string folder = "") {
  BackupIndex index;
  index.calculator = "ZQ-SIM 0";
  index.folder = std::move(folder);
  for (const auto& [name, bytes] : files) index.checksums[name] = Crc32(bytes);
  return index;
}

// The backup of `dir` as zq restore takes it: every area's file where
// backup.ini names it, each matching its checksum; nothing when they disagree.
std::optional<Files> Restorable(const std::string& dir) {
  const std::optional<BackupIndex> index = ParseBackupIndex(ReadWholeFile(dir + "/backup.ini"));
  if (!index) return std::nullopt;
  Files files;
  for (const BackupArea& a : BackupAreas()) {
    const std::string name(a.file);
    auto listed = index->checksums.find(name);
    if (listed == index->checksums.end()) return std::nullopt;
    const std::string path = BackupFilePath(dir, *index, name);
    if (!fs::is_regular_file(path)) return std::nullopt;
    files[name] = ReadWholeFile(path);
    if (Crc32(files[name]) != listed->second) return std::nullopt;
  }
  return files;
}

void PutAll(const ScratchFolder& folder, const std::string& sub, const Files& files) {
  fs::create_directories(folder.Dir() / sub);
  for (const auto& [name, bytes] : files) folder.Put(sub + "/" + name, bytes);
}

// The folder as a run finds it before its commit: the previous backup (its
// files beside backup.ini, or in the folder of a run cut off in its commit),
// the user's own files under names a backup once used, a leftover incomplete
// backup, and the run's folder with the new files in it.
struct Before {
  std::string dir;
  std::string staging;
};
Before Prepare(const ScratchFolder& folder, const Files& old, const Files& fresh, const std::string& oldFolder) {
  PutAll(folder, oldFolder.empty() ? "." : oldFolder, old);
  folder.Put("backup.ini", FormatBackupIndex(IndexOf(old, oldFolder)));
  fs::create_directories(folder.Dir() / "incomplete");
  folder.Put("incomplete/program.zqp", "the user's");
  folder.Put("incomplete/notes.txt", "the user's");
  fs::create_directories(folder.Dir() / ".incoming");
  folder.Put(".incoming/program.zqp", "the user's");
  PutAll(folder, "incomplete-2", {{"program.zqp", "left by an earlier backup"}});
  std::string error;
  const std::string dir = framework::PathBytes(folder.Dir());
  const std::optional<std::string> staging = MakeStagingFolder(dir, &error);
  EXPECT_TRUE(staging) << error;
  PutAll(folder, staging.value_or("none"), fresh);
  return {dir, staging.value_or("none")};
}

TEST(BackupCommit, ACrashAfterAnyStepLeavesThePreviousOrTheNewBackupWholeAndTheUsersFiles) {
  const Files old = MakeFiles('o'), fresh = MakeFiles('n');
  // The previous backup as a complete run leaves it, and as one cut off in
  // its commit does (backup.ini naming that run's folder).
  for (const std::string oldFolder : {"", ".incoming-0badf00d"}) {
    std::size_t stepCount = 1;
    for (std::size_t k = 0; k <= stepCount; ++k) {
      SCOPED_TRACE(oldFolder + " after step " + std::to_string(k));
      ScratchFolder folder("zq-commit");
      const Before before = Prepare(folder, old, fresh, oldFolder);
      const std::optional<BackupIndex> previous = ParseBackupIndex(ReadWholeFile(folder.Path("backup.ini")));
      ASSERT_TRUE(previous);
      const std::vector<CommitStep> steps = PlanCommit(before.dir, before.staging, IndexOf(fresh), fresh, previous);
      stepCount = steps.size();
      std::string error;
      ASSERT_EQ(RunCommit(std::span(steps).first(k), &error), k) << error;

      const std::optional<Files> now = Restorable(before.dir);
      ASSERT_TRUE(now);
      EXPECT_TRUE(*now == old || *now == fresh);
      EXPECT_EQ(ReadWholeFile(folder.Path("incomplete/notes.txt")), "the user's");
      EXPECT_EQ(ReadWholeFile(folder.Path("incomplete/program.zqp")), "the user's");
      EXPECT_EQ(ReadWholeFile(folder.Path(".incoming/program.zqp")), "the user's");
      if (k == 0) {
        EXPECT_TRUE(*now == old);
      }
      if (k == stepCount) {
        // The new backup beside backup.ini, and nothing else of a backup's left.
        EXPECT_TRUE(*now == fresh);
        EXPECT_EQ(ReadWholeFile(folder.Path("backup.ini")).find("Folder="), std::string::npos);
        for (const auto& [name, bytes] : fresh) EXPECT_EQ(ReadWholeFile(folder.Path(name)), bytes) << name;
        EXPECT_FALSE(fs::exists(folder.Path(before.staging)));
        EXPECT_FALSE(fs::exists(folder.Path(".incoming-0badf00d")));
        EXPECT_FALSE(fs::exists(folder.Path("incomplete-2")));
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.Dir()), {}), 9);
      }
    }
  }
}

TEST(BackupCommit, AWriteThatFailsStopsTheStepsWithBackupIniNamingTheNewFilesWhereTheyAre) {
  const Files old = MakeFiles('o'), fresh = MakeFiles('n');
  ScratchFolder folder("zq-commit-fail");
  const Before before = Prepare(folder, old, fresh, "");
  // decimal.zqd cannot be replaced: a folder with something in it stands there.
  fs::remove(folder.Path("decimal.zqd"));
  fs::create_directories(folder.Path("decimal.zqd"));
  folder.Put("decimal.zqd/x", "x");
  const std::vector<CommitStep> steps = PlanCommit(before.dir, before.staging, IndexOf(fresh), fresh,
                                                   ParseBackupIndex(ReadWholeFile(folder.Path("backup.ini"))));
  std::string error;
  const std::size_t done = RunCommit(steps, &error);
  ASSERT_LT(done, steps.size());
  EXPECT_EQ(steps[done].path, folder.Path("decimal.zqd"));
  EXPECT_FALSE(error.empty());
  const std::optional<Files> now = Restorable(before.dir);
  ASSERT_TRUE(now);
  EXPECT_TRUE(*now == fresh);  // from the run's folder, which is still there
  EXPECT_TRUE(fs::is_directory(folder.Path(before.staging)));
}

TEST(BackupCommit, TheRunsFolderIsNewEveryTimeAndAnEarlierIncompleteGoesOnlyWhenItIsABackupsAlone) {
  ScratchFolder folder("zq-commit-names");
  std::string error;
  const std::optional<std::string> first = MakeStagingFolder(framework::PathBytes(folder.Dir()), &error);
  const std::optional<std::string> second = MakeStagingFolder(framework::PathBytes(folder.Dir()), &error);
  ASSERT_TRUE(first && second) << error;
  EXPECT_NE(*first, *second);
  EXPECT_TRUE(first->starts_with(".incoming-")) << *first;

  struct Case {
    Files files;
    bool mayGo;
  };
  const Case cases[] = {
      {{}, true},
      {{{"program.zqp", "p"}, {"backup.ini", "i"}}, true},
      {{{"program.zqp", "p"}, {"notes.txt", "n"}}, false},
      {{{"program.zqp.bak", "p"}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.files));
    ScratchFolder dir("zq-commit-incomplete");
    PutAll(dir, "incomplete", c.files);
    EXPECT_EQ(HoldsOnlyBackupFiles(dir.Path("incomplete")), c.mayGo);
  }
  // Nor a folder that holds one, nor a link to a folder.
  ScratchFolder dir("zq-commit-nested");
  PutAll(dir, "incomplete/program.zqp", {});
  EXPECT_FALSE(HoldsOnlyBackupFiles(dir.Path("incomplete")));
#ifndef _WIN32
  PutAll(dir, "elsewhere", {{"program.zqp", "p"}});
  fs::create_directory_symlink(dir.Path("elsewhere"), dir.Path("linked"));
  EXPECT_FALSE(HoldsOnlyBackupFiles(dir.Path("linked")));
#endif
}

}  // namespace
}  // namespace zq::cli
