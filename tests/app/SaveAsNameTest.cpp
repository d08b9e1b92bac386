// Save As proposes the open file's own name, in the file system's encoding, so a folder or name
// with characters outside cp1251 still names a file that exists.
#include <gtest/gtest.h>

#include "app/CommandIds.h"
#include "framework/NativePath.h"
#include "tests/app/AppHarness.h"

namespace zq {
namespace {

TEST(SaveAsNameTest, ProposesThePathUnconverted) {
  AppHarness h;
  std::filesystem::create_directories(h.scratch.Dir() / framework::NativePath("データ"));
  std::string path = h.scratch.Put("データ/регистры.zqd", std::string(8000, '\0'));
  ASSERT_EQ(h.Start({path}), StartResult::kRun);
  h.app->OnCommand(command::kFileSaveAs);
  ASSERT_EQ(h.prompts.saveRequests.size(), 1u);
  EXPECT_EQ(h.prompts.saveRequests[0].fileName, h.scratch.Path("データ/регистры"));
  EXPECT_TRUE(std::filesystem::exists(framework::NativePath(h.prompts.saveRequests[0].fileName + ".zqd")));
  // The window title still shows the cp1251 text, where the folder's characters become "?".
  EXPECT_NE(h.frame.title.find("???"), std::string::npos);
}

}  // namespace
}  // namespace zq
