// The progress bar of zq read: drawn on stderr when it is a terminal, absent in
// a pipe or a file and with --quiet; the log on stdout the same either way.
#include <gtest/gtest.h>

#include "tests/support/PseudoTerminal.h"

#ifndef _WIN32
#include <fcntl.h>
#include <pty.h>
#include <poll.h>
#include <spawn.h>
#include <unistd.h>
#endif

#include <string>
#include <vector>

#include "tests/cli/ReadCommandTestSupport.h"
#include "tests/support/RunZq.h"

namespace zq::cli {
namespace {

#ifndef _WIN32
// zq with stderr on a new pseudo-terminal and stdout into a file; what the
// terminal showed, and the stdout.
ZqRun RunZqOnTerminal(const std::vector<std::string>& args, const std::string& outPath) {
  ZqRun run;
  int master = -1, slave = -1;
  if (::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return run;
  const pid_t pid = SpawnZq(args, [&outPath, master, slave](posix_spawn_file_actions_t& actions) {
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, slave, 2);
    posix_spawn_file_actions_addclose(&actions, master);
  });
  ::close(slave);
  if (pid > 0) {
    char buffer[4096];
    pollfd p{master, POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0) {
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got <= 0) break;  // EIO once zq has exited and closed its side
      run.err.append(buffer, static_cast<std::size_t>(got));
    }
    run.status = WaitForZq(pid);
  }
  ::close(master);
  run.out = ReadWholeFile(outPath);
  return run;
}

#endif

TEST(ProgressBar, OnATerminalNotInAFileAndNotWithQuiet) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("progress");
  ZqsimProcess sim({});
  const std::vector<std::string> read = {"read",     "--kind", "D", "-o",        folder.File("r.zqd"), "--device",
                                         sim.Path(), "--net",  "0", "--profile", folder.Profile()};
  ZqRun terminal = RunZqOnTerminal(read, folder.File("out.txt"));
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
  ZqRun silenced = RunZqOnTerminal(quiet, folder.File("out.txt"));
  EXPECT_EQ(silenced.status, 0);
  EXPECT_EQ(silenced.err.find("units"), std::string::npos) << silenced.err;
#endif
}

// A search over every network number counts them, as the connect dialog's bar
// does; the log lines print on a clean line.
TEST(ProgressBar, ASearchCountsTheNumbersTriedOnATerminalNotWithQuiet) {
  ZQ_SKIP_WITHOUT_PSEUDO_TERMINAL();
#ifndef _WIN32
  TransferFolder folder("search-progress");
  const std::string profile = folder.Put("search.ini", "[Port]\r\nRInter9600=5\r\nRTConst9600=5\r\nPTest=1\r\n");
  ZqsimProcess sim({"--net", "200"});
  const std::vector<std::string> search = {"search", "--device", sim.Path(), "--profile", profile};
  ZqRun terminal = RunZqOnTerminal(search, folder.File("out.txt"));
  EXPECT_EQ(terminal.status, 0) << terminal.err;
  EXPECT_NE(terminal.err.find("] 100/256 numbers"), std::string::npos) << terminal.err;
  EXPECT_NE(terminal.err.find("] 255/256 numbers"), std::string::npos) << terminal.err;
  EXPECT_EQ(terminal.err.find("B/s"), std::string::npos);
  EXPECT_NE(terminal.err.find("\r\x1b[K"), std::string::npos);
  EXPECT_NE(terminal.out.find("ZQ-SIM 200 - порт 1 номер 200\n"), std::string::npos) << terminal.out;

  std::vector<std::string> quiet = search;
  quiet.push_back("--quiet");
  ZqRun silenced = RunZqOnTerminal(quiet, folder.File("out.txt"));
  EXPECT_EQ(silenced.status, 0);
  EXPECT_EQ(silenced.err.find("numbers"), std::string::npos) << silenced.err;
  EXPECT_EQ(silenced.out, terminal.out);
#endif
}

}  // namespace
}  // namespace zq::cli
