// The Makefile run in a scratch copy of the tree's top, against a cmake that only
// records how it was called: each build folder is configured when it has none or
// was configured otherwise, and make clean removes every folder the targets make.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ScratchFolder.h"
#include "tests/support/WholeFile.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Records its arguments, one call a line; a configure (any call with -B DIR) leaves a build.ninja
// in DIR as the real one would.
constexpr const char* kFakeCmake = R"(#!/bin/sh
echo "$*" >> "$FAKE_CMAKE_LOG"
while [ $# -gt 0 ]; do
  if [ "$1" = -B ]; then mkdir -p "$2" && : > "$2/build.ninja"; fi
  shift
done
exit 0
)";

class MakefileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"Makefile", "CMakePresets.json"})
      fs::copy_file(fs::path(ZQ_SOURCE_DIR) / name, scratch.Dir() / name);
    fs::create_directories(scratch.Dir() / "bin");
    const std::string cmake = scratch.Put("bin/cmake", kFakeCmake);
    fs::permissions(cmake, fs::perms::owner_all);
  }

  /// Runs make with `args` in the scratch copy, in an environment of PATH and HOME alone: an
  /// enclosing make (make test WERROR=1) exports its command line's variables. Targets beyond
  /// configuring fail there, which is expected.
  void Make(const std::string& args) const {
    const std::string dir = scratch.Path("");
    const std::string line = "cd '" + dir + "' && env -i HOME=\"$HOME\" PATH='" + dir +
                             "bin':\"$PATH\" FAKE_CMAKE_LOG='" + dir + "cmake.log' make -s NO_DEPS=1 " + args +
                             " >>'" + dir + "make.out' 2>&1";
    (void)std::system(line.c_str());
  }

  /// The configure calls made so far (those naming a folder with -B), in order.
  std::vector<std::string> Configures() const {
    std::vector<std::string> calls;
    std::istringstream log(fs::exists(scratch.Dir() / "cmake.log") ? ReadWholeFile(scratch.Dir() / "cmake.log") : "");
    for (std::string line; std::getline(log, line);)
      if (line.find("-B ") != std::string::npos) calls.push_back(line);
    return calls;
  }

  ScratchFolder scratch{"makefile"};
};

TEST_F(MakefileTest, EachBuildIsConfiguredAgainExactlyWhenWerrorChanges) {
  const struct {
    const char* target;
    const char* preset;
    const char* folder;
  } builds[] = {
      {"configure", "dev", "build"},  {"sanitize", "asan", "build-asan"}, {"fuzz", "fuzz", "build-fuzz"},
      {"soak", "soak", "build-soak"}, {"bench", "bench", "build-bench"},
  };
  for (const auto& b : builds) {
    SCOPED_TRACE(b.target);
    fs::remove(scratch.Dir() / "cmake.log");
    Make(b.target);
    Make(b.target);
    std::vector<std::string> calls = Configures();
    ASSERT_EQ(calls.size(), 1u) << "configured once, then used as it is";
    EXPECT_EQ(calls[0].rfind(std::string("--preset ") + b.preset + " -B " + b.folder + " -DZQ_WERROR=OFF", 0), 0u)
        << calls[0];

    Make(std::string(b.target) + " WERROR=1");
    calls = Configures();
    ASSERT_EQ(calls.size(), 2u) << "WERROR=1 after a build without it";
    EXPECT_NE(calls[1].find("-DZQ_WERROR=ON"), std::string::npos) << calls[1];
    Make(std::string(b.target) + " WERROR=1");
    EXPECT_EQ(Configures().size(), 2u);
  }
}

TEST_F(MakefileTest, RunUsesAFullBuildAsItIsAndConfiguresOneWithoutTestsOtherwise) {
  Make("run");
  ASSERT_EQ(Configures().size(), 1u);
  EXPECT_EQ(Configures()[0].rfind("--preset run -B build ", 0), 0u) << Configures()[0];
  Make("configure");
  Make("run");
  const std::vector<std::string> calls = Configures();
  ASSERT_EQ(calls.size(), 2u) << "run after a full configure keeps it";
  EXPECT_EQ(calls[1].rfind("--preset dev -B build ", 0), 0u) << calls[1];
}

TEST_F(MakefileTest, CleanRemovesEveryBuildFolderTheTargetsMake) {
  const std::vector<const char*> folders = {"build",       "build-asan", "build-fuzz",    "build-soak",
                                            "build-bench", "build-win",  "build-win-gui", "build-package"};
  for (const char* folder : folders) fs::create_directories(scratch.Dir() / folder / "inside");
  fs::create_directories(scratch.Dir() / "kept");
  Make("clean");
  for (const char* folder : folders) EXPECT_FALSE(fs::exists(scratch.Dir() / folder)) << folder;
  EXPECT_TRUE(fs::exists(scratch.Dir() / "kept"));
  EXPECT_TRUE(fs::exists(scratch.Dir() / "Makefile"));
}

// The presets as this machine's cmake reads them (Debian 12's cmake 3.25 takes version 6 at most).
TEST(CMakePresets, ThisCMakeListsEveryPresetTheMakefileUses) {
  ScratchFolder scratch("presets");
  const std::string out = scratch.Path("presets.out");
  const std::string line = "cd '" + std::string(ZQ_SOURCE_DIR) + "' && cmake --list-presets=configure >'" + out +
                           "' 2>&1";
  ASSERT_EQ(std::system(line.c_str()), 0) << ReadWholeFile(out);
  const std::string listed = ReadWholeFile(out);
  for (const char* preset : {"dev", "run", "bench", "asan", "fuzz", "soak", "windows"})
    EXPECT_NE(listed.find("\"" + std::string(preset) + "\""), std::string::npos) << preset << "\n" << listed;
}

}  // namespace
}  // namespace zq
