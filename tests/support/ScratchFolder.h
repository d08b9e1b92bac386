// A scratch folder for one test: named for the test (and apart from other
// runs), emptied first and removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "tests/support/WholeFile.h"

namespace zq {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix)
      : dir_(std::filesystem::path(::testing::TempDir()) /
             (prefix + "-" + std::to_string(std::random_device{}()) + "-" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& Dir() const { return dir_; }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  /// Writes `bytes` to the file `name` in the folder; its path.
  std::string Put(const std::string& name, std::string_view bytes) const {
    WriteWholeFile(dir_ / name, bytes);
    return Path(name);
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace zq
