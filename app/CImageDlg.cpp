/*
 * Builds a fresh picture from the document at each opening, then keeps the exit button at the
 * lower right of the client area.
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
  return true;
}

void CImageDlg::OnSize(int width, int height) {
  if (!IsItemVisible(kImageExitButton)) return;
  const framework::Rect picture = ItemRect(kImagePicture);
  // A 256 wide picture needs 276, so any narrower client still gives x = 166 and the button stays
  // put.
  const int x = std::max({width, picture.width + 20, 160}) - 110;
  const int y = std::max({height, picture.height + 40, 100}) - 35;
  MoveItem(kImageExitButton, {x, y, 100, 25});
}

}  // namespace zq
