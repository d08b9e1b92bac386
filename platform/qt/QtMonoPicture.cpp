/*
 * Copies packed 1-bit rows into a Qt image and enlarges images by a whole factor for dense
 * screens.
 */
#include "platform/qt/QtMonoPicture.h"

#include <QColor>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace zq::qt {

QImage MonoImage(int width, int height, std::span<const std::uint8_t> bits) {
  if (width <= 0 || height <= 0) return {};
  QImage image(width, height, QImage::Format_Mono);
  image.setColor(0, qRgb(0, 0, 0));
  image.setColor(1, qRgb(255, 255, 255));
  // A width of 10 takes (10 + 7) / 8 = 2 bytes; Qt's rows may be longer, so each is copied
  // separately.
  const std::size_t stride = static_cast<std::size_t>((width + 7) / 8);
  for (int y = 0; y < height; ++y) {
    uchar* row = image.scanLine(y);
    std::memset(row, 0, static_cast<std::size_t>(image.bytesPerLine()));
    const std::size_t from = stride * static_cast<std::size_t>(y);
    if (from < bits.size()) std::memcpy(row, bits.data() + from, std::min(stride, bits.size() - from));
  }
  return image;
}

QPixmap CrispPixmap(const QImage& image, qreal devicePixelRatio) {
  if (image.isNull()) return {};
  // A ratio of 1.5 gives factor 2; the pixmap carries that factor, so its logical size stays the
  // image's.
  const int factor = std::max(1, static_cast<int>(std::ceil(devicePixelRatio)));
  QPixmap pixmap = QPixmap::fromImage(
      factor == 1 ? image : image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation));
  pixmap.setDevicePixelRatio(factor);
  return pixmap;
}

}  // namespace zq::qt
