// The image dialog over the window: Ctrl+C puts its picture on the clipboard.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include "app/CommandIds.h"
#include "app/ImageDlgResource.h"
#include "document/BmpFile.h"
#include "platform/qt/QtDialogHost.h"
#include "platform/qt/QtDialogWindow.h"
#include "platform/qt/QtMonoPicture.h"
#include "platform/qt/QtPictureControl.h"
#include "tests/qt/MainWindowHarness.h"
#include "tests/qt/WhenShown.h"

namespace zq::qt {
namespace {

// The harness's own Start() would use the headless dialog host, so the platform is put together
// here with the Qt host, which opens a real dialog.
TEST(PictureCopy, CtrlCInTheImageDialogCopiesItsPicture) {
  testing::Window w;
  QtDialogHost qtHost{&w.window};
  AppPlatform platform{w.window, w.window.View(), w.prompts, qtHost, w.profile, &w.registry};
  ASSERT_EQ(w.app.InitInstance({w.Example("screen.zqi")}, platform), StartResult::kRun);
  w.window.show();
  // With text on the clipboard image() is null, so a picture found there later must come from
  // Ctrl+C.
  QApplication::clipboard()->setText(QStringLiteral("before"));
  QImage copied;
  QImage shown;
  // Registered before the command is triggered, because the dialog is modal and trigger() comes
  // back after it has closed. The checks inside are EXPECTs: a failed ASSERT would return before
  // dialog->close() and leave the dialog open.
  testing::WhenShown<QtDialogWindow>([&](QtDialogWindow* dialog) {
    auto* picture = qobject_cast<QtPictureControl*>(dialog->Widget(kImagePicture));
    EXPECT_NE(picture, nullptr);
    if (picture) shown = picture->pixmap().toImage();
    // The focus is on "Выход": the key is the dialog's, not only the picture's.
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog, Qt::Key_C,
                    Qt::ControlModifier);
    copied = QApplication::clipboard()->image();
    dialog->close();
  });
  w.Action(command::kViewImage).trigger();
  ASSERT_FALSE(shown.isNull());
  ASSERT_FALSE(copied.isNull());
  EXPECT_EQ(copied.size(), QSize(256, 128));
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), shown.convertToFormat(QImage::Format_RGB32));
  // The picture is the screen's, dark pixels and all.
  const QImage mono = MonoImage(256, 128, BuildImagePicture(BuildPixelMatrix(w.app.Document().stores)).bits)
                          .convertToFormat(QImage::Format_RGB32);
  EXPECT_EQ(copied.convertToFormat(QImage::Format_RGB32), mono);
  int dark = 0;
  // Two blank pictures would be equal too, so at least one pixel must be darker than 128, the
  // middle of the 0 to 255 gray range.
  for (int y = 0; y < mono.height(); ++y)
    for (int x = 0; x < mono.width(); ++x) dark += qGray(mono.pixel(x, y)) < 128;
  EXPECT_GT(dark, 0);
}

}  // namespace
}  // namespace zq::qt
