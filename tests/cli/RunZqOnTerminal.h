// Runs the built zq with one of its standard outputs on a new pseudo-terminal,
// as when someone watches it, and the other into a file.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <termios.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/support/RunZq.h"

namespace zq::cli {

/// zq with descriptor `fd` (1 or 2) on a pseudo-terminal that passes its
/// bytes as they are (no LF made CR LF), the other of the two into the file
/// `otherPath`. What the terminal showed is the result's out or err as `fd`
/// says, the file's contents the other.
inline ZqRun RunZqOnTerminal(const std::vector<std::string>& args, int fd, const std::string& otherPath) {
  ZqRun run;
  int master = -1, slave = -1;
  termios raw{};
  ::cfmakeraw(&raw);
  if (::openpty(&master, &slave, nullptr, &raw, nullptr) != 0) return run;
  const int other = fd == 1 ? 2 : 1;
  const pid_t pid = SpawnZq(args, [&otherPath, master, slave, fd, other](posix_spawn_file_actions_t& actions) {
    posix_spawn_file_actions_addopen(&actions, other, otherPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&actions, slave, fd);
    posix_spawn_file_actions_addclose(&actions, master);
  });
  ::close(slave);
  std::string& shown = fd == 1 ? run.out : run.err;
  if (pid > 0) {
    char buffer[4096];
    pollfd p{master, POLLIN, 0};
    while (::poll(&p, 1, 10000) > 0) {
      const ssize_t got = ::read(master, buffer, sizeof buffer);
      if (got <= 0) break;  // EIO once zq has exited and closed its side
      shown.append(buffer, static_cast<std::size_t>(got));
    }
    run.status = WaitForZq(pid);
  }
  ::close(master);
  (fd == 1 ? run.err : run.out) = ReadWholeFile(otherPath);
  return run;
}

}  // namespace zq::cli

#endif
