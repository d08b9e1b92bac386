// The progress bar of zq read: drawn on stderr when it is a terminal, absent in
// a pipe or a file and with --quiet (which leaves out the log too); the log on
// stdout the same either way.
#include <gtest/gtest.h>

#include "tests/support/PseudoTerminal.h"

#include <string>
#include <vector>

#include "tests/cli/ReadCommandTestSupport.h"
#include "tests/cli/RunZqOnTerminal.h"
#include "tests/support/RunZq.h"

namespace zq::cli {
namespace {

TEST(ProgressBar, OnATerminalNotInAFileAndNotWithQuiet) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("progress");
  ZqsimProcess sim({});
  const std::vector<std::string> read = {"read",     "--kind", "D", "-o",        folder.File("r.zqd"), "--device",
                                         sim.Path(), "--net",  "0", "--profile", folder.Profile()};
  ZqRun terminal = RunZqOnTerminal(read, 2, folder.File("out.txt"));
  EXPECT_EQ(terminal.status, 0) << terminal.err;
  EXPECT_NE(terminal.err.find("] 125/125 units"), std::string::npos) << terminal.err;
  EXPECT_NE(terminal.err.find("B/s"), std::string::npos);
  EXPECT_NE(terminal.err.find(" left"), std::string::npos);
  EXPECT_NE(terminal.err.find("\r\x1b[K"), std::string::npos);  // taken away before the log goes on

  ZqRun file = RunZq(read);
  EXPECT_EQ(file.status, 0);
  EXPECT_EQ(file.err, "");
  EXPECT_EQ(file.out, terminal.out);  // the log lines unchanged by the bar

  std::vector<std::string> quiet = read;
  quiet.push_back("--quiet");
  ZqRun silenced = RunZqOnTerminal(quiet, 2, folder.File("out.txt"));
  EXPECT_EQ(silenced.status, 0);
  EXPECT_EQ(silenced.err, "");
  EXPECT_EQ(silenced.out, "");

  // One page of a program: one unit.
  const std::vector<std::string> page = {
      "read",  "--kind", "P",         "--pages",       "1", "-o", folder.File("r.zqp"), "--device", sim.Path(),
      "--net", "0",      "--profile", folder.Profile()};
  ZqRun one = RunZqOnTerminal(page, 2, folder.File("out.txt"));
  EXPECT_EQ(one.status, 0) << one.err;
  EXPECT_NE(one.err.find("] 1/1 unit  "), std::string::npos) << one.err;
#endif
}

// A search over every network number counts them, as the connect dialog's bar
// does; the log lines print on a clean line.
TEST(ProgressBar, ASearchCountsTheNumbersTriedOnATerminalNotWithQuiet) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("search-progress");
  // A silent number costs the read time-out; the one that answers must answer within it even on
  // a machine loaded by a sanitizer build and a whole suite at once (5 ms once missed it there).
  const std::string profile = folder.Put("search.ini", "[Port]\r\nRInter9600=5\r\nRTConst9600=20\r\nPTest=1\r\n");
  ZqsimProcess sim({"--net", "200"});
  const std::vector<std::string> search = {"search", "--device", sim.Path(), "--profile", profile};
  ZqRun terminal = RunZqOnTerminal(search, 2, folder.File("out.txt"));
  EXPECT_EQ(terminal.status, 0) << terminal.err;
  EXPECT_NE(terminal.err.find("] 100/256 numbers"), std::string::npos) << terminal.err;
  EXPECT_NE(terminal.err.find("] 255/256 numbers"), std::string::npos) << terminal.err;
  EXPECT_EQ(terminal.err.find("B/s"), std::string::npos);
  EXPECT_NE(terminal.err.find("\r\x1b[K"), std::string::npos);
  EXPECT_NE(terminal.out.find("ZQ-SIM 200 - порт 1 номер 200\n"), std::string::npos) << terminal.out;

  std::vector<std::string> quiet = search;
  quiet.push_back("--quiet");
  ZqRun silenced = RunZqOnTerminal(quiet, 2, folder.File("out.txt"));
  EXPECT_EQ(silenced.status, 0);
  EXPECT_EQ(silenced.err.find("numbers"), std::string::npos) << silenced.err;
  EXPECT_EQ(silenced.out, "");  // --quiet leaves only errors: the log goes too
#endif
}

}  // namespace
}  // namespace zq::cli
