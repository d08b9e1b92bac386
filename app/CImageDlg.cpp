/*
 * Builds the picture when the dialog opens and puts it into the picture control; from then on a
 * resize moves just the exit button.
 */
#include "app/CImageDlg.h"

#include <algorithm>

#include "app/ImageDlgResource.h"

namespace zq {

CImageDlg::CImageDlg(const CTarnDoc& doc) : Dialog(ImageDlgResource()), doc_(doc) {}

bool CImageDlg::OnInitDialog() {
  picture_ = doc_.BuildPicture();
  SetPicture(kImagePicture, ImagePicture::kWidth, ImagePicture::kHeight, picture_.bits);
  // A picture control takes the size of the bitmap put into it.
  framework::Rect r = ItemRect(kImagePicture);
  MoveItem(kImagePicture, {r.x, r.y, ImagePicture::kWidth, ImagePicture::kHeight});
  pictureRect_ = ItemRect(kImagePicture);
  return true;
}

std::vector<framework::Placement> CImageDlg::Layout(int width, int height) const {
  // With a 256 by 128 picture and a smaller client area, x is 276 - 110 = 166 and y is 168 - 35 =
  // 133, so the button ends 10 pixels from either edge.
  const int x = std::max({width, pictureRect_.width + 20, 160}) - 110;
  const int y = std::max({height, pictureRect_.height + 40, 100}) - 35;
  return {{kImagePicture, pictureRect_}, {kImageExitButton, {x, y, 100, 25}}};
}

void CImageDlg::OnSize(int width, int height) {
  if (!IsItemVisible(kImageExitButton)) return;
  MoveItem(kImageExitButton, Layout(width, height).back().rect);
}

}  // namespace zq
