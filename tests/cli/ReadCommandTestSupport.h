// What the zq read and zq write tests share: zqsim as its own process on a
// pseudo-terminal, and a profile with short periods for the transfers.
#pragma once

#ifndef _WIN32
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/FileIo.h"
#include "tests/cli/RunZq.h"

extern char** environ;

namespace zq::cli::testing {

/// One zqsim process: started with its options, stopped (and its --dump
/// written) by closing its stdin.
class ZqsimProcess {
 public:
  explicit ZqsimProcess(std::vector<std::string> options) {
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
    std::string program = std::string(ZQ_BINARY_DIR) + "/zqsim";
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

  /// Ends zqsim and waits for it (killed after 3 s).
  void Stop() {
    if (stdin_ >= 0) ::close(stdin_);
    stdin_ = -1;
    if (pid_ <= 0) return;
    int status = 0;
    for (int i = 0; i < 300 && ::waitpid(pid_, &status, WNOHANG) == 0; ++i) ::usleep(10000);
    if (::waitpid(pid_, &status, WNOHANG) == 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, &status, 0);
    }
    pid_ = -1;
  }
  const std::string& Path() const { return path_; }

 private:
  pid_t pid_ = -1;
  int stdin_ = -1;
  std::string path_;
};

/// A scratch folder for one test, with a profile of 1 ms periods and short
/// read time-outs, removed afterwards.
class TransferFolder {
 public:
  explicit TransferFolder(const std::string& name, const std::string& extraSettings = "") {
    folder_ = std::filesystem::temp_directory_path() / ("zq-" + name + "-" + std::to_string(ProcessId()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    framework::WriteFileAtomically(Profile(), "[Port]\r\nRTConst9600=100\r\nRTConst=100\r\nPRead9600=1\r\n"
                                              "PWrite9600=1\r\nPRead=1\r\nPWrite=1\r\n" + extraSettings);
  }
  ~TransferFolder() {
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
  }
  std::string Profile() const { return (folder_ / "zq.ini").string(); }
  std::string File(const std::string& name) const { return (folder_ / name).string(); }
  /// Writes a file into the folder; its path.
  std::string Put(const std::string& name, const std::string& bytes) const {
    framework::WriteFileAtomically(File(name), bytes);
    return File(name);
  }

 private:
  std::filesystem::path folder_;
};

}  // namespace zq::cli::testing

#endif
