#include "platform/qt/QtPictureControl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>

namespace zq::qt {

QtPictureControl::QtPictureControl(QWidget* parent) : QLabel(parent) {
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setScaledContents(false);
  // The picture takes no focus (the dialog's tab order stays its own): the copy is the whole
  // dialog's key, and the picture's context menu says so.
  auto* copy = new QAction(QStringLiteral("Копировать"), this);
  copy->setShortcut(QKeySequence::Copy);
  copy->setShortcutContext(Qt::WindowShortcut);
  connect(copy, &QAction::triggered, this, &QtPictureControl::CopyPicture);
  addAction(copy);
  setContextMenuPolicy(Qt::ActionsContextMenu);
}

void QtPictureControl::CopyPicture() const {
  const QPixmap shown = pixmap();
  if (shown.isNull()) return;
  QImage image = shown.toImage();
  image.setDevicePixelRatio(1.0);  // the pixels as they are, for the program it goes to
  QApplication::clipboard()->setImage(image);
}

}  // namespace zq::qt
