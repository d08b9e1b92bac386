// A dialog's picture control: the picture shown, which Ctrl+C (anywhere in the dialog) and the
// control's context menu copy to the clipboard.
#pragma once

#include <QLabel>

namespace zq::qt {

class QtPictureControl final : public QLabel {
  Q_OBJECT

 public:
  explicit QtPictureControl(QWidget* parent);

  /// Puts the picture shown on the clipboard, as it stands in the dialog; nothing without one.
  void CopyPicture() const;
};

}  // namespace zq::qt
