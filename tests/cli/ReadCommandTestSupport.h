// What the zq read and zq write tests share: zqsim as its own process on a
// pseudo-terminal, and a profile with short periods for the transfers.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "framework/FileIo.h"
#include "tests/support/RunZq.h"
#include "tests/support/PseudoTerminal.h"
#include "tests/support/ZqsimProcess.h"

namespace zq::cli {

/// The log line of a connection to zqsim's calculator 0 on port 1.
inline const std::string kConnected = "Последовательный порт 1 сетевой номер 0 - ZQ-SIM 0\n";

/// A scratch folder for one test, with a profile of 1 ms periods and short
/// read time-outs, removed afterwards.
class TransferFolder {
 public:
  explicit TransferFolder(const std::string& name, const std::string& extraSettings = "") {
    folder_ = std::filesystem::temp_directory_path() / ("zq-" + name + "-" + std::to_string(ProcessId()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    framework::WriteFileAtomically(Profile(),
                                   "[Port]\r\nRTConst9600=100\r\nRTConst=100\r\nPRead9600=1\r\n"
                                   "PWrite9600=1\r\nPRead=1\r\nPWrite=1\r\n" +
                                       extraSettings);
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

}  // namespace zq::cli
