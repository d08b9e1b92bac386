// Runs the built zq with its standard input from a file and its standard output
// to a path the test names (a device such as /dev/full, a FIFO), or closed.
#pragma once

#ifndef _WIN32
#include <fcntl.h>
#include <spawn.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/RunZq.h"

namespace zq::cli {

struct Redirection {
  std::string in;                        // stdin from this file; empty: /dev/null
  std::string out;                       // stdout to this path (opened for writing); empty: captured
  bool closedOut = false;                // stdout closed
  std::vector<std::string> environment;  // "NAME=value" in place of this process's NAME
};

inline Redirection StdinFrom(std::string path) {
  Redirection r;
  r.in = std::move(path);
  return r;
}
inline Redirection StdoutTo(std::string path) {
  Redirection r;
  r.out = std::move(path);
  return r;
}
inline Redirection StdoutClosed() {
  Redirection r;
  r.closedOut = true;
  return r;
}

/// RunZq with the redirections; `out` of the result holds stdout only when captured.
inline ZqRun RunZqRedirected(const std::vector<std::string>& args, const Redirection& r) {
  namespace fs = std::filesystem;
  const std::string base = (fs::temp_directory_path() / ("zq-redirected-" + std::to_string(ProcessId()))).string();
  const std::string outPath = base + ".out", errPath = base + ".err";
  ZqRun run;
  run.status = WaitForZq(SpawnZq(
      args,
      [&r, &outPath, &errPath](posix_spawn_file_actions_t& actions) {
        posix_spawn_file_actions_addopen(&actions, 0, r.in.empty() ? "/dev/null" : r.in.c_str(), O_RDONLY, 0);
        if (r.closedOut) posix_spawn_file_actions_addclose(&actions, 1);
        else
          posix_spawn_file_actions_addopen(&actions, 1, r.out.empty() ? outPath.c_str() : r.out.c_str(),
                                           O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      },
      r.environment));
  if (r.out.empty() && !r.closedOut) run.out = ReadWholeFile(outPath);
  run.err = ReadWholeFile(errPath);
  std::error_code ec;
  fs::remove(outPath, ec);
  fs::remove(errPath, ec);
  return run;
}

}  // namespace zq::cli

#endif
