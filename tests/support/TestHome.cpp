// Linked into every test program: before anything else runs (Qt's application,
// GoogleTest's main), HOME and the XDG folders point into the build folder
// (ZQ_TEST_HOME), so that nothing a test, the programs it starts or Qt write
// for a user (the profile, the exchange log, QtProject.conf) lands in the home
// of whoever runs the tests, and nothing there is read.
//
// Windows keeps its own folders (%APPDATA%): under wine they are the wine
// prefix's, in the build folder already.
#ifndef _WIN32

#include <stdlib.h>  // setenv

#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct TestHome {
  TestHome() {
    namespace fs = std::filesystem;
    const fs::path home = ZQ_TEST_HOME;
    const std::pair<const char*, fs::path> folders[] = {
        {"HOME", home},
        {"XDG_CONFIG_HOME", home / ".config"},
        {"XDG_DATA_HOME", home / ".local" / "share"},
        {"XDG_CACHE_HOME", home / ".cache"},
        {"XDG_RUNTIME_DIR", home / "runtime"},
    };
    std::error_code ec;
    for (const auto& [name, folder] : folders) {
      fs::create_directories(folder, ec);
      ::setenv(name, folder.c_str(), 1);
    }
    // Only its owner may enter a runtime folder (Qt refuses one that others may).
    fs::permissions(home / "runtime", fs::perms::owner_all, ec);
  }
};

const TestHome testHome;

}  // namespace

#endif
