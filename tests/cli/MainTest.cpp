// What zq does before any subcommand runs: help, version and unknown commands.
#include <gtest/gtest.h>

#include "tests/support/RunZq.h"

namespace zq::cli {
namespace {

constexpr const char* kCommands[] = {"show",   "compile", "decompile", "convert",
                                     "bmp",    "search",  "read",      "write"};

TEST(ZqMain, HelpListsEveryCommand) {
  ZqRun run = RunZq({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.err.empty());
  for (const char* c : kCommands) EXPECT_NE(run.out.find(std::string("zq ") + c + " "), std::string::npos) << c;
}

TEST(ZqMain, VersionWorksAfterEveryCommand) {
  const std::string expected = RunZq({"--version"}).out;
  ASSERT_EQ(expected.rfind("zq ", 0), 0u);
  for (const char* c : kCommands) {
    ZqRun run = RunZq({c, "--version"});
    EXPECT_EQ(run.status, 0) << c;
    EXPECT_EQ(run.out, expected) << c;
    EXPECT_TRUE(run.err.empty()) << c;
  }
}

TEST(ZqMain, NoOrAnUnknownCommandIsAUsageError) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"frobnicate"}, {"--bogus"}}) {
    ZqRun run = RunZq(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.out.empty());
    EXPECT_FALSE(run.err.empty());
  }
}

}  // namespace
}  // namespace zq::cli
