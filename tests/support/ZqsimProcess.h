// zqsim as its own process on a pseudo-terminal, for end-to-end tests and
// benchmarks: started with its options, the device path read from its first
// line of output, stopped (and its --dump written) by closing its stdin.
#pragma once

#ifdef _WIN32

#include <string>
#include <vector>

namespace zq {

// zqsim serves a pseudo-terminal, which Windows has not: there it never starts
// (an empty path), and the tests that need it skip first
// (tests/support/PseudoTerminal.h), so that their bodies still compile.
class ZqsimProcess {
 public:
  explicit ZqsimProcess(std::vector<std::string>) {}
  ZqsimProcess(std::string, std::vector<std::string>) {}
  const std::string& Path() const { return path_; }
  int Stop() { return -1; }

 private:
  std::string path_;
};

}  // namespace zq

#else
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

extern char** environ;

namespace zq {

class ZqsimProcess {
 public:
#ifdef ZQ_BINARY_DIR
  /// The zqsim of this build.
  static std::string BuiltProgram() { return std::string(ZQ_BINARY_DIR) + "/zqsim"; }
  explicit ZqsimProcess(std::vector<std::string> options) : ZqsimProcess(BuiltProgram(), std::move(options)) {}
#endif

  ZqsimProcess(std::string program, std::vector<std::string> options) {
    int in[2], out[2];
    if (::pipe(in) != 0) return;
    if (::pipe(out) != 0) {
      ::close(in[0]);
      ::close(in[1]);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, in[1]);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char*> argv{program.data()};
    for (auto& o : options) argv.push_back(o.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), environ) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(in[0]);
    ::close(out[1]);
    stdin_ = in[1];
    pollfd p{out[0], POLLIN, 0};  // the first line is the device path
    char ch = 0;
    while (pid_ > 0 && ::poll(&p, 1, 5000) > 0 && ::read(out[0], &ch, 1) == 1 && ch != '\n') path_ += ch;
    ::close(out[0]);
  }
  ~ZqsimProcess() { Stop(); }
  ZqsimProcess(const ZqsimProcess&) = delete;
  ZqsimProcess& operator=(const ZqsimProcess&) = delete;

  /// The pseudo-terminal zqsim serves; empty when it did not start.
  const std::string& Path() const { return path_; }

  /// Sends zqsim the signal `number` (SIGTERM, SIGINT, SIGHUP: it ends as when
  /// its stdin closes).
  void Signal(int number) {
    if (pid_ > 0) ::kill(pid_, number);
  }

  /// Ends zqsim (stdin closed) and waits for it, killing it after 3 s; its
  /// exit status, -1 when it did not exit by itself.
  int Stop() {
    if (stdin_ >= 0) ::close(stdin_);
    stdin_ = -1;
    if (pid_ <= 0) return status_;
    int status = 0;
    for (int i = 0; i < 300 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) ::usleep(10000);
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return status_;
  }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  int status_ = -1;
  std::string path_;
};

}  // namespace zq

#endif
