// Runs zq for the tests: the built program as its own process, or one
// subcommand in this process; either way its exit status and the exact bytes
// of its stdout and stderr.
#pragma once

#ifdef _WIN32
#include <process.h>  // _getpid
#include <cstdlib>    // std::system
#else
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <atomic>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandTable.h"
#include "tests/support/WholeFile.h"

namespace zq::cli {

struct ZqRun {
  int status = -1;  // exit status; -1 when zq did not exit normally
  std::string out;
  std::string err;
};

/// Runs one subcommand in this process with `args` (after its name), its
/// transfers' timers by `clock` (the system's steady clock when none).
inline ZqRun RunCommand(CommandFunction command, const std::vector<std::string>& args,
                        framework::Clock* clock = nullptr) {
  std::vector<std::string_view> views(args.begin(), args.end());
  std::ostringstream out;
  std::ostringstream err;
  const int status = command(views, Streams{out, err, clock});
  return {status, out.str(), err.str()};
}

inline int ProcessId() {
#ifdef _WIN32
  return _getpid();
#else
  return static_cast<int>(::getpid());
#endif
}

#ifndef _WIN32
/// Starts ZQ_BINARY_DIR/zq with `args`, its standard streams as `redirect`
/// sets them in the spawn's file actions, and this process's environment with
/// the "NAME=value" entries of `environment` in place of those of their names;
/// its process id, -1 when it did not start.
inline pid_t SpawnZq(const std::vector<std::string>& args,
                     const std::function<void(posix_spawn_file_actions_t& actions)>& redirect,
                     std::vector<std::string> environment = {}) {
  std::vector<std::string> storage{std::string(ZQ_BINARY_DIR) + "/zq"};
  storage.insert(storage.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : storage) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  for (char** e = environ; *e; ++e) {
    const std::string_view inherited(*e);
    bool replaced = false;
    for (const std::string& own : environment)
      replaced = replaced || inherited.starts_with(own.substr(0, own.find('=') + 1));
    if (!replaced) envp.push_back(*e);
  }
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  redirect(actions);
  pid_t pid = -1;
  if (posix_spawn(&pid, storage[0].c_str(), &actions, nullptr, argv.data(), envp.data()) != 0) pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  return pid;
}

/// Waits for the zq that SpawnZq started; its exit status, -1 when it did not
/// start or did not exit by itself.
inline int WaitForZq(pid_t pid) {
  int status = 0;
  if (pid <= 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

/// Waits (5 s at most) until the file `path` holds `text`; true when it does.
inline bool WaitForText(const std::string& path, std::string_view text) {
  for (int i = 0; i < 500; ++i) {
    if (ReadWholeFile(path).find(text) != std::string::npos) return true;
    ::usleep(10000);
  }
  return false;
}
#endif

/// Runs ZQ_BINARY_DIR/zq with `args`; its output goes through two temporary
/// files, so that no pipe can fill up and stall it. Its stdin is the file
/// `inputPath` when one is given.
inline ZqRun RunZq(const std::vector<std::string>& args, const std::string& inputPath = "") {
  namespace fs = std::filesystem;
  static std::atomic<int> counter{0};
  const fs::path base = fs::temp_directory_path() /
                        ("zq-run-" + std::to_string(ProcessId()) + "-" + std::to_string(counter++));
  const std::string outPath = base.string() + ".out";
  const std::string errPath = base.string() + ".err";

  ZqRun run;
#ifdef _WIN32
  const std::string program = std::string(ZQ_BINARY_DIR) + "/zq";
  // cmd.exe: the whole line in one more pair of quotes, each argument quoted.
  std::string line = "\"\"" + program + ".exe\"";
  for (const std::string& a : args) line += " \"" + a + "\"";
  if (!inputPath.empty()) line += " <\"" + inputPath + "\"";
  line += " >\"" + outPath + "\" 2>\"" + errPath + "\"\"";
  // -1: the command interpreter did not start; 9009: it started but could not
  // start zq.exe (wine under load refuses either now and then, and zq never exits
  // with 9009). That says nothing of zq, so it is started again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    run.status = std::system(line.c_str());
    if (run.status != -1 && run.status != 9009) break;
  }
#else
  run.status = WaitForZq(SpawnZq(args, [&inputPath, &outPath, &errPath](posix_spawn_file_actions_t& actions) {
    if (!inputPath.empty()) posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  }));
#endif
  run.out = ReadWholeFile(outPath);
  run.err = ReadWholeFile(errPath);
  std::error_code ec;
  fs::remove(outPath, ec);
  fs::remove(errPath, ec);
  return run;
}

/// Starts ZQ_BINARY_DIR/zq with `args`, its stdout going to the file `outPath`
/// (and its stderr to `errPath`, when one is named); once that file holds `text`
/// (waiting 5 s at most) and `settleMs` more have passed, interrupts it as
/// Ctrl-C does and waits for it. Its exit status; -1 when it did not start or
/// did not exit by itself.
inline int InterruptZqOnceItPrints(const std::vector<std::string>& args, const std::string& outPath,
                                   std::string_view text, int settleMs = 0, const std::string& errPath = "") {
#ifdef _WIN32
  // Only the pseudo-terminal tests interrupt zq, and they skip on Windows.
  (void)args, (void)outPath, (void)text, (void)settleMs, (void)errPath;
  return -1;
#else
  const pid_t pid = SpawnZq(args, [&outPath, &errPath](posix_spawn_file_actions_t& actions) {
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (!errPath.empty())
      posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  });
  if (pid <= 0) return -1;
  WaitForText(outPath, text);
  ::usleep(static_cast<useconds_t>(settleMs) * 1000);
  ::kill(pid, SIGINT);
  return WaitForZq(pid);
#endif
}

}  // namespace zq::cli
