// One QApplication for every window test, set up as zq-gui sets up its own; the offscreen platform
// unless the caller chose one.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "platform/qt/QtApplicationSetup.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) {
#ifdef _WIN32
    _putenv_s("QT_QPA_PLATFORM", "offscreen");  // wine hands the program no QT_* variable of ours
#else
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
#endif
  }
  QApplication app(argc, argv);
  zq::qt::SetUpApplication(app);  // as zq-gui does
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
