// The tests keep off the home of whoever runs them: the home and XDG folders
// they and the programs they start see are the build folder's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "framework/DataFolder.h"
#include "framework/IniProfile.h"

namespace zq {
namespace {

#ifndef _WIN32
TEST(TestHome, HomeAndXdgFoldersAreTheBuildFoldersOwn) {
  const std::string home = std::string(ZQ_BINARY_DIR) + "/test-home";
  for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"}) {
    const char* value = std::getenv(name);
    ASSERT_NE(value, nullptr) << name;
    EXPECT_EQ(std::string(value).rfind(home, 0), 0u) << name << "=" << value;
    EXPECT_TRUE(std::filesystem::is_directory(value)) << value;
  }
  EXPECT_EQ(std::filesystem::status(std::getenv("XDG_RUNTIME_DIR")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_all);
  EXPECT_EQ(framework::IniProfile::DefaultPath(), home + "/.config/zq/zq.ini");
  EXPECT_EQ(framework::UserDataFolder(), home + "/.local/share/zq");
}
#endif

}  // namespace
}  // namespace zq
