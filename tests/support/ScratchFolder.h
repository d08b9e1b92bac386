// A scratch folder for one test: named for the test (and apart from other
// runs), emptied first and removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <string_view>

#include "framework/NativePath.h"
#include "tests/support/WholeFile.h"

namespace zq {

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& prefix)
      : dir_(framework::NativePath(::testing::TempDir()) /
             framework::NativePath(prefix + "-" + std::to_string(std::random_device{}()) + "-" +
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
  std::string Path(const std::string& name) const { return framework::PathBytes(dir_ / framework::NativePath(name)); }
  /// Writes `bytes` to the file `name` in the folder; its path.
  std::string Put(const std::string& name, std::string_view bytes) const {
    WriteWholeFile(dir_ / framework::NativePath(name), bytes);
    return Path(name);
  }

 private:
  std::filesystem::path dir_;
};

}  // namespace zq
