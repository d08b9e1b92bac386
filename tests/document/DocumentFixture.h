// A document on a headless view, scripted prompts and a profile in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <random>  // std::random_device: folders apart from other runs
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "document/CTarnDoc.h"
#include "framework/FileIo.h"
#include "framework/HeadlessPrompts.h"
#include "framework/HeadlessTextView.h"
#include "framework/IniProfile.h"
#include "framework/NativePath.h"

namespace zq {

/// Records what the document asks of the application.
struct RecordingShell : DocumentShell {
  void ShowDecompileDialog() override { ++decompileShown; }
  void ShowCompileDialog() override { ++compileShown; }
  void AddToRecentFiles(std::string_view path) override { recent.emplace_back(path); }
  void SetCurrentFileKind(FileKind kind) override { currentKind = kind; }
  int decompileShown = 0;
  int compileShown = 0;
  std::vector<std::string> recent;
  FileKind currentKind = '-';
};

// SetUp makes an empty folder, then the profile inside it, then the document, and calls
// OnNewDocument, so a test begins with a new document in place. Prompts are answered from choices
// that have to be queued before the command runs.
class DocumentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    dir = fs::temp_directory_path() / ("zq-doc-" + std::to_string(std::random_device{}()) + "-" +
                                       std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The random number keeps parallel runs apart; clearing the folder first covers a number that
    // comes up again.
    fs::remove_all(dir);
    fs::create_directories(dir);
    profile = std::make_unique<framework::IniProfile>((dir / "zq.ini").string());
    doc = std::make_unique<CTarnDoc>(view, prompts, *profile, &shell);
    doc->OnNewDocument();
  }
  void TearDown() override { std::filesystem::remove_all(dir); }

  std::string Path(const std::string& name) const { return framework::PathBytes(dir / framework::NativePath(name)); }
  std::string Put(const std::string& name, std::string_view bytes) const {
    // Binary mode keeps CR LF as given. The temporary stream closes at the end of this statement,
    // so the file is complete before its path is returned.
    std::ofstream(dir / framework::NativePath(name), std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return Path(name);
  }
  static std::string Get(const std::string& path) {
    // When the read gives no value, a marker text comes back, so a comparison fails with something
    // readable instead of an exception.
    return framework::ReadFilePrefix(path, 1 << 24).value_or("<missing>");
  }
  /// Opens a file through "Открыть..." with the given filter.
  void Open(const std::string& path, int filter) {
    prompts.openChoices.push_back(framework::FileChoice{path, filter});
    doc->OnFileOpen();
  }

  std::filesystem::path dir;
  framework::HeadlessTextView view;
  framework::HeadlessPrompts prompts;
  std::unique_ptr<framework::IniProfile> profile;
  RecordingShell shell;
  // Declared last and so destroyed first, while the view, prompts, profile and shell handed to it
  // still exist.
  std::unique_ptr<CTarnDoc> doc;
};

}  // namespace zq
