// One QApplication for every window test, set up as zq-gui sets up its own; the offscreen platform
// unless the caller chose one.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/qt/QtApplicationSetup.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) {
#ifdef _WIN32
    _putenv_s("QT_QPA_PLATFORM", "offscreen");  // wine hands the program no QT_* variable of ours
    // The offscreen platform on Windows reads its fonts from one folder only, Qt's own lib/fonts,
    // which holds none: the fonts the build put beside the tests (under wine, whose fonts folder is
    // empty), else the system's.
    if (!std::getenv("QT_QPA_FONTDIR")) {
      const std::filesystem::path beside = std::filesystem::path(argv[0]).parent_path() / "fonts";
      const char* windows = std::getenv("WINDIR");
      std::error_code error;
      if (std::filesystem::is_directory(beside, error)) _putenv_s("QT_QPA_FONTDIR", beside.string().c_str());
      else if (windows) _putenv_s("QT_QPA_FONTDIR", (std::string(windows) + "\\Fonts").c_str());
    }
#else
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
  }
  QApplication app(argc, argv);
  zq::qt::SetUpApplication(app);  // as zq-gui does
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
