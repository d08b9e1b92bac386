// The image dialog "Просмотр изображения": the screen store as a 256 × 128 picture, every
// screen pixel a 2 × 2 block. Modal; it shows the last rendered screen whatever the document.
#pragma once

#include "document/BmpFile.h"
#include "document/CTarnDoc.h"
#include "framework/Dialog.h"

namespace zq {

class CImageDlg final : public framework::Dialog {
 public:
  /// `doc` outlives the dialog; its screen store is read each time the dialog opens.
  explicit CImageDlg(const CTarnDoc& doc);

  bool OnInitDialog() override;
  void OnSize(int width, int height) override;
  std::vector<framework::Placement> Layout(int width, int height) const override;

  /// The picture built when the dialog last opened.
  const ImagePicture& Picture() const { return picture_; }

 private:
  const CTarnDoc& doc_;
  ImagePicture picture_{};
  framework::Rect pictureRect_{};  // where the picture stands since the dialog opened, in pixels
};

}  // namespace zq
