// A picture of the window with a sample source, for the README (docs/window.png). The test
// writes it into the build folder; with ZQ_UPDATE_DOCS=1 it also replaces the committed one.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "app/CTarnApp.h"
#include "platform/qt/QtMainWindow.h"
#include "platform/qt/QtTextView.h"
#include "platform/qt/ToolBarIcons.h"
#include "tests/qt/MainWindowHarness.h"

namespace zq::qt {
namespace {

namespace fs = std::filesystem;

/// The share of pixels in a band of the image darker than mid-grey.
double DarkShare(const QImage& image, QRect band) {
  int dark = 0;
  for (int y = band.top(); y <= band.bottom(); ++y)
    for (int x = band.left(); x <= band.right(); ++x)
      if (qGray(image.pixel(x, y)) < 128) ++dark;
  return static_cast<double>(dark) / (band.width() * band.height());
}

TEST(WindowScreenshot, ShowsTheListingInTheWindow) {
  UseSystemIconTheme();  // before the window is built, with its toolbar's icons
  testing::Window w;
  ASSERT_EQ(w.Start({w.Example("demo.zql")}), StartResult::kRun);
  QtMainWindow& window = w.window;
  window.resize(900, 560);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

  const QImage shot = window.grab().toImage();
  ASSERT_EQ(shot.size(), window.size() * window.devicePixelRatio());
  // The listing's lines: dark letters on the light view, well inside the text area.
  const QRect view = window.View().geometry().translated(window.centralWidget()->pos());
  EXPECT_GT(DarkShare(shot, view.adjusted(4, 4, -view.width() / 2, -4)), 0.01);
  EXPECT_LT(DarkShare(shot, view.adjusted(4, 4, -view.width() / 2, -4)), 0.5);

  const fs::path built = fs::path(ZQ_BINARY_DIR) / "window.png";
  EXPECT_TRUE(shot.save(QString::fromStdString(built.string())));
  if (const char* update = std::getenv("ZQ_UPDATE_DOCS"); update && std::string(update) == "1") {
    fs::create_directories(fs::path(ZQ_SOURCE_DIR) / "docs");
    EXPECT_TRUE(shot.save(QString::fromStdString((fs::path(ZQ_SOURCE_DIR) / "docs" / "window.png").string())));
  }
}

}  // namespace
}  // namespace zq::qt
