// The recent-file list (four entries, newest first, kept in the profile) and dropped files.
#include <gtest/gtest.h>

#include "app/CommandIds.h"
#include "core/Cp1251.h"
#include "tests/app/AppHarness.h"

namespace zq {
namespace {

// Five opens run on a list that holds four, so the oldest path, a.zqd, drops off the end.
TEST(RecentFilesTest, FourOpensAndAFifthKeepTheNewestFourAcrossARestart) {
  AppHarness h;
  ASSERT_EQ(h.Start(), StartResult::kRun);
  std::vector<std::string> paths;
  for (const char* name : {"a.zqd", "b.zqb", "c.zqt", "d.zqn", "e.zql"}) {
    paths.push_back(h.scratch.Put(name, "x"));
    // The choice is queued before the command runs, since the command takes it as the dialog's
    // answer.
    h.prompts.openChoices.push_back(framework::FileChoice{paths.back(), 8});
    h.app->OnCommand(command::kFileOpen);
  }
  EXPECT_EQ(h.app->RecentFiles(), (std::vector<std::string>{paths[4], paths[3], paths[2], paths[1]}));
  // Entry commands count up from kRecentFile1, so adding 3 gives the fourth and last entry,
  // enabled because the list is full.
  EXPECT_TRUE(h.app->UpdateCommand(command::kRecentFile1 + 3).enabled);

  // Opening one again moves it up without a second entry.
  ASSERT_TRUE(h.app->OpenRecent(2));
  // Index 2 of e, d, c, b is c.zqt, hence the text kind. Its path moves to the front and the
  // others keep their order: c, e, d, b.
  EXPECT_EQ(h.app->Document().kind, kKindText);
  EXPECT_EQ(h.app->RecentFiles(), (std::vector<std::string>{paths[2], paths[4], paths[3], paths[1]}));

  h.app->ExitInstance();
  AppHarness next("app-next");
  // Copied after the first program's exit and before the second one's start, zq.ini alone carries
  // the list over.
  std::filesystem::copy_file(h.scratch.Path("zq.ini"), next.scratch.Path("zq.ini"));
  ASSERT_EQ(next.Start(), StartResult::kRun);
  EXPECT_EQ(next.app->RecentFiles(), h.app->RecentFiles());
}

TEST(RecentFilesTest, AFileThatIsGoneLeavesTheList) {
  AppHarness h;
  std::string kept = h.scratch.Put("kept.zqd", "x");
  std::string gone = h.scratch.Put("gone.zqd", "x");
  ASSERT_EQ(h.Start({kept}), StartResult::kRun);
  // Added last, gone.zqd sits at index 0. It is deleted afterwards, so it is the opening that
  // meets the missing file.
  h.app->AddToRecentFiles(gone);
  std::filesystem::remove(gone);
  EXPECT_FALSE(h.app->OpenRecent(0));
  EXPECT_EQ(h.app->RecentFiles(), std::vector<std::string>{kept});
  EXPECT_EQ(h.prompts.messages.back().text, "Файл не найден!"_cp);

  // Keeping the typed document at the question leaves the list alone.
  h.app->AddToRecentFiles(gone);
  h.app->OnCommand(command::kKindSource);
  h.TypeCharacter('x');
  h.prompts.answers = {framework::Answer::Cancel};
  // Cancel ends the opening before the missing file counts, so gone.zqd keeps its entry this time.
  EXPECT_FALSE(h.app->OpenRecent(0));
  EXPECT_EQ(h.app->RecentFiles(), (std::vector<std::string>{gone, kept}));
}

TEST(RecentFilesTest, RelativeNamesAreListedOnceAsFullPaths) {
  AppHarness h;
  ASSERT_EQ(h.Start(), StartResult::kRun);
  std::string full = h.scratch.Put("p.zqp", "");
  h.app->AddToRecentFiles(full);
  std::filesystem::path cwd = std::filesystem::current_path();
  // The working folder belongs to the whole process, so it is put back right after the relative
  // name is added.
  std::filesystem::current_path(h.scratch.Dir());
  h.app->AddToRecentFiles("./p.zqp");
  std::filesystem::current_path(cwd);
  EXPECT_EQ(h.app->RecentFiles(), std::vector<std::string>{full});
}

TEST(DroppedFileTest, IsOpenedLikeARecentFile) {
  AppHarness h;
  ASSERT_EQ(h.Start(), StartResult::kRun);
  std::string path = h.scratch.Put("regs.zqd", std::string(8000, '\0'));
  ASSERT_TRUE(h.app->OnDropFiles(path));
  EXPECT_EQ(h.app->Document().kind, kKindDecimal);
  EXPECT_EQ(h.frame.activated, 1);
  EXPECT_EQ(h.frame.title, h.scratch.Path("regs") + " - ZQ");
  EXPECT_EQ(h.app->RecentFiles(), std::vector<std::string>{path});

  // After typing, Open's question comes first; Cancel keeps the document.
  h.app->OnCommand(command::kKindSource);
  h.TypeCharacter('x');
  std::string other = h.scratch.Put("other.zqb", "x");
  h.prompts.answers = {framework::Answer::Cancel};
  EXPECT_FALSE(h.app->OnDropFiles(other));
  EXPECT_EQ(h.prompts.messages.back().caption, "Закрытие документа ZQ"_cp);
  // Had other.zqb been loaded, the kind would now be binary.
  EXPECT_EQ(h.app->Document().kind, kKindSource);
}

}  // namespace
}  // namespace zq
