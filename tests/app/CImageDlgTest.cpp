/*
 * Checks the dialog that draws the document's screen store as a picture of 256 by 128 one-bit
 * pixels. The tests write screen bytes and the loaded marker straight into the document, open the
 * dialog through the headless host and compare the picture's bytes. The picture is made on
 * opening, so the store must be filled before that.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "app/CImageDlg.h"
#include "app/ImageDlgResource.h"
#include "framework/HeadlessDialogHost.h"
#include "framework/HeadlessPrompts.h"
#include "framework/HeadlessTextView.h"
#include "tests/link/DialogTestProfile.h"

namespace zq {
namespace {

using framework::HeadlessWindow;
using framework::Rect;

constexpr int kRowBytes = 32;  // 256 picture pixels, 1 bit each

// Members are built in the order they are declared: the document needs the view, prompts and
// profile, and the dialog needs the document.
class ImageDlgTest : public ::testing::Test {
 protected:
  framework::HeadlessTextView view;
  framework::HeadlessPrompts prompts;
  testing::MemoryProfile profile;
  framework::HeadlessDialogHost host;
  std::unique_ptr<CTarnDoc> doc = std::make_unique<CTarnDoc>(view, prompts, profile);
  CImageDlg dialog{*doc};
};

TEST_F(ImageDlgTest, EachScreenPixelIsATwoByTwoBlock) {
  // Screen byte 128·p + x, bit b is the pixel (x, 8p + b).
  doc->stores.screen.bytes[0] = 0x01;              // (0, 0)
  // Byte 1023 is in band 7, so bit 7 gives row 8 · 7 + 7 = 63.
  doc->stores.screen.bytes[128 * 7 + 127] = 0x80;  // (127, 63)
  doc->stores.screen.bytes[128 * 2 + 5] = 0x08;    // (5, 19)
  doc->stores.screenLoaded = true;
  std::vector<std::uint8_t> expected(kRowBytes * 128, 0xFF);
  // White is a set bit, so a dark pixel clears its bits. Screen x 5 covers picture columns 10 and
  // 11, which are bits 5 and 4 of byte 1 because the leftmost pixel is the highest bit.
  auto dark = [&](int row, int byte, std::uint8_t bits) {
    expected[static_cast<std::size_t>(row * kRowBytes + byte)] &= static_cast<std::uint8_t>(~bits);
  };
  for (int row : {0, 1}) dark(row, 0, 0xC0);       // x 0: the two leftmost bits of byte 0
  for (int row : {126, 127}) dark(row, 31, 0x03);  // x 127: the two rightmost bits of byte 31
  for (int row : {38, 39}) dark(row, 1, 0x30);     // x 5: bits 5 and 4 of byte 1

  HeadlessWindow& w = host.Open(dialog);
  EXPECT_EQ(w.Picture(kImagePicture), expected);
  EXPECT_EQ(w.ItemRect(kImagePicture).width, 256);
  EXPECT_EQ(w.ItemRect(kImagePicture).height, 128);
}

TEST_F(ImageDlgTest, WithoutALoadedScreenThePictureIsWhite) {
  doc->stores.screen.bytes.fill(0xFF);  // stale bytes behind a clear marker
  HeadlessWindow& w = host.Open(dialog);
  EXPECT_EQ(w.Picture(kImagePicture), std::vector<std::uint8_t>(kRowBytes * 128, 0xFF));
}

TEST_F(ImageDlgTest, ItShowsTheScreenAsItIsWhenOpened) {
  HeadlessWindow& first = host.Open(dialog);
  first.PressEscape();
  doc->stores.screen.bytes[0] = 0x01;
  doc->stores.screenLoaded = true;
  HeadlessWindow& second = host.Open(dialog);
  // White FFh less the two leftmost bits, C0h, leaves 3Fh.
  EXPECT_EQ(second.Picture(kImagePicture)[0], 0x3F);
}

// The exit button stands 110 from the right and 35 from the bottom of an area at least 276 by 168.
// A width of 300 is kept while a height of 150 is raised to 168, giving 190 and 133.
TEST_F(ImageDlgTest, ExitKeepsClearOfThePicture) {
  struct Case {
    int width, height;
    Rect exit;
  };
  HeadlessWindow& w = host.Open(dialog);
  const Rect picture = w.ItemRect(kImagePicture);
  ASSERT_EQ(picture.width + 20, 276);
  ASSERT_EQ(picture.height + 40, 168);
  for (Case c : {Case{400, 300, {290, 265, 100, 25}}, Case{100, 50, {166, 133, 100, 25}},
                 Case{276, 168, {166, 133, 100, 25}}, Case{300, 150, {190, 133, 100, 25}}}) {
    w.Resize(c.width, c.height);
    EXPECT_EQ(w.ItemRect(kImageExitButton), c.exit) << c.width << "x" << c.height;
  }
  w.ShowItem(kImageExitButton, false);
  w.Resize(600, 600);
  EXPECT_EQ(w.ItemRect(kImageExitButton), (Rect{190, 133, 100, 25}));
  EXPECT_EQ(w.ItemRect(kImagePicture), picture);
}

}  // namespace
}  // namespace zq
