// What zq does before any subcommand runs: help, version and unknown commands.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/HelpOptions.h"
#include "tests/support/RunZq.h"

namespace zq::cli {
namespace {

// Runs zq through RunZq and judges it by exit status, standard output and standard error. The
// tests share the command table below, so a name added there must appear in the general help,
// answer its own --help and take --version. The help test first gathers the summary and the help
// of each command, then measures them all alike.
constexpr const char* kCommands[] = {"show",   "compile", "decompile", "convert", "ports",  "bmp",
                                     "search", "read",    "write",     "backup",  "restore"};

TEST(ZqMain, HelpListsEveryCommand) {
  ZqRun run = RunZq({"--help"});
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.err.empty());
  // The blank after the name keeps a longer word that starts with it from passing for the command.
  for (const char* c : kCommands) EXPECT_NE(run.out.find(std::string("zq ") + c + " "), std::string::npos) << c;
}

TEST(ZqMain, EveryHelpFitsEightyColumnsNamesVersionAndTheSummaryListsEveryOption) {
  const std::string summary = RunZq({"--help"}).out;
  const std::set<std::string> listed = OptionsIn(summary);
  for (const char* o : {"-o", "--utf8", "--force", "--device", "--report", "--html"})
    EXPECT_TRUE(listed.count(o)) << o;
  std::vector<std::string> helps = {summary};
  for (const char* c : kCommands) {
    ZqRun run = RunZq({c, "--help"});
    ASSERT_EQ(run.status, 0) << c;
    helps.push_back(run.out);
    for (const std::string& o : OptionsIn(run.out)) EXPECT_TRUE(listed.count(o)) << c << " " << o;
  }
  for (const std::string& help : helps) {
    EXPECT_NE(help.find("--version"), std::string::npos) << help;
    std::istringstream lines(help);
    // size() counts bytes, so a character outside ASCII takes more than one of the 80.
    for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  }
}

TEST(ZqMain, VersionWorksAfterEveryCommand) {
  const std::string expected = RunZq({"--version"}).out;
  // rfind from position 0 matches only at the start; without this, an empty answer would let the
  // comparisons below agree on nothing.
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
