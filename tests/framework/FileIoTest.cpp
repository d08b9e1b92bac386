#include "framework/FileIo.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "tests/support/ScratchFolder.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace zq::framework {
namespace {

namespace fs = std::filesystem;

class FileIoTest : public ::testing::Test {
 protected:
  // Everything in the folder, so a test sees a temporary file left behind.
  int Entries() const { return static_cast<int>(std::distance(fs::directory_iterator(folder), {})); }

  ScratchFolder scratch_{"zq-fileio"};
  const fs::path& folder = scratch_.Dir();
};

TEST_F(FileIoTest, ReadsAtMostTheLimitAndSaysWhyItCannotRead) {
  WriteWholeFile(folder / "f", std::string("\0\1\2\3\4\5", 6));
  struct Row {
    std::size_t limit;
    std::size_t size;
  } rows[] = {{0, 0}, {4, 4}, {6, 6}, {100, 6}};
  for (const Row& r : rows) {
    auto bytes = ReadFilePrefix((folder / "f").string(), r.limit);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(*bytes, std::string("\0\1\2\3\4\5", 6).substr(0, r.size));
  }
  std::string error;
  EXPECT_FALSE(ReadFilePrefix((folder / "missing").string(), 10, &error));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(ReadFilePrefix(folder.string(), 10, &error));
  EXPECT_FALSE(error.empty());
}

// The first read is sized to the file; what lies beyond that size (a file that
// grew, one whose size the system does not know) is read on in chunks.
TEST_F(FileIoTest, ReadsPastTheSizeTheSystemGaveToTheLimit) {
  const std::string big(200000, 'z');
  WriteWholeFile(folder / "big", big);
  EXPECT_EQ(ReadFilePrefix((folder / "big").string(), 1 << 20), big);
  EXPECT_EQ(ReadFilePrefix((folder / "big").string(), 70000), big.substr(0, 70000));
#ifdef __linux__
  // Its size is given as 0, its text runs to several lines.
  auto status = ReadFilePrefix("/proc/self/status", 1 << 20);
  ASSERT_TRUE(status);
  EXPECT_NE(status->find("\nPid:"), std::string::npos);
  EXPECT_EQ(status->back(), '\n');
  EXPECT_EQ(ReadFilePrefix("/proc/self/status", 3), status->substr(0, 3));
#endif
}

TEST_F(FileIoTest, ReplacesTheFileWholeAndLeavesNoTemporaryFile) {
  const fs::path target = folder / "prog.zqp";
  ASSERT_TRUE(WriteFileAtomically(target.string(), "first"));
  EXPECT_EQ(ReadWholeFile(target), "first");
  ASSERT_TRUE(WriteFileAtomically(target.string(), std::string("\0\r\n", 3)));
  EXPECT_EQ(ReadWholeFile(target), std::string("\0\r\n", 3));
  EXPECT_EQ(Entries(), 1);
}

TEST_F(FileIoTest, AFailedWriteLeavesTheOldFileAlone) {
  const fs::path target = folder / "prog.zqp";
  WriteWholeFile(target, "old");
  std::string error;
  EXPECT_FALSE(WriteFileAtomically((folder / "no-such-folder" / "x").string(), "new", &error));
  EXPECT_FALSE(error.empty());
  // A folder stands where the file would go: the rename fails.
  fs::create_directories(folder / "taken");
  EXPECT_FALSE(WriteFileAtomically((folder / "taken").string(), "new"));
  EXPECT_EQ(ReadWholeFile(target), "old");
  EXPECT_EQ(Entries(), 2);  // the file and the folder, no temporary file
}

TEST_F(FileIoTest, ANewFileIsNeverWrittenOverWhatIsThere) {
  const fs::path fresh = folder / "d.part.zqd";
  ASSERT_TRUE(WriteNewFile(fresh.string(), std::string("\0\r\n", 3)));
  EXPECT_EQ(ReadWholeFile(fresh), std::string("\0\r\n", 3));
  std::string error;
  EXPECT_FALSE(WriteNewFile(fresh.string(), "other", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(ReadWholeFile(fresh), std::string("\0\r\n", 3));
  EXPECT_FALSE(WriteNewFile((folder / "no-such-folder" / "x").string(), "new"));
#ifndef _WIN32
  // A link that names nothing yet is something there too: what it names is not made.
  fs::create_symlink("named.zqd", folder / "link.zqd");
  EXPECT_FALSE(WriteNewFile((folder / "link.zqd").string(), "new"));
  EXPECT_FALSE(fs::exists(folder / "named.zqd"));
#endif
}

#ifndef _WIN32
TEST_F(FileIoTest, KeepsThePermissionsAndWritesThroughALink) {
  const fs::path target = folder / "notes.zqn";
  WriteWholeFile(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("notes.zqn", folder / "link.zqn");
  ASSERT_TRUE(WriteFileAtomically((folder / "link.zqn").string(), "new"));
  EXPECT_TRUE(fs::is_symlink(folder / "link.zqn"));
  EXPECT_EQ(ReadWholeFile(target), "new");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

// Refused by its mode, also for root (who passes access(2) for any file), and also through a
// link; a file that someone may write is still replaced, with its mode kept.
TEST_F(FileIoTest, AReadOnlyFileIsNotReplaced) {
  const fs::path target = folder / "ro.zqd";
  WriteWholeFile(target, "old");
  fs::permissions(target, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_symlink("ro.zqd", folder / "link.zqd");
  for (const fs::path& named : {target, folder / "link.zqd"}) {
    SCOPED_TRACE(named.string());
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(named.string(), "new", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(CheckOutputPath(named.string(), &error));
    EXPECT_FALSE(WriteOutputPath(named.string(), "new"));
  }
  EXPECT_EQ(ReadWholeFile(target), "old");
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  EXPECT_EQ(Entries(), 2);  // no temporary file or probe left behind

  const fs::path shared = folder / "group.zqd";
  WriteWholeFile(shared, "old");
  fs::permissions(shared, fs::perms::owner_read | fs::perms::group_read | fs::perms::group_write);
  if (::geteuid() == 0) {  // the owner may not, the group may: root, of neither, is let through
    EXPECT_TRUE(CheckOutputPath(shared.string()));
    EXPECT_TRUE(WriteFileAtomically(shared.string(), "new"));
    EXPECT_EQ(ReadWholeFile(shared), "new");
  }
}
#endif

}  // namespace
}  // namespace zq::framework
