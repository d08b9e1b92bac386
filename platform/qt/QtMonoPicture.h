// A 1-bit bitmap of the calculator's screen as a picture the window shows crisp.
#pragma once

#include <QImage>
#include <QPixmap>
#include <cstdint>
#include <span>

namespace zq::qt {

/// The bitmap (rows top first, each padded to whole bytes, the first pixel in
/// the high bit, bit 1 white) as a two-colour image; a null image when the
/// size is not positive. Missing bytes read as black.
QImage MonoImage(int width, int height, std::span<const std::uint8_t> bits);

/// The image for a screen of `devicePixelRatio`: enlarged by whole pixels
/// without smoothing, so that every pixel stays a sharp square.
QPixmap CrispPixmap(const QImage& image, qreal devicePixelRatio);

}  // namespace zq::qt
