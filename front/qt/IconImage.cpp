#include "front/qt/IconImage.h"

#include <cstring>

namespace pelorin {

namespace {

QImage imageOf(const Picture& picture) {
  // The picture's pixels are 0xAARRGGBB words, not premultiplied, as
  // QImage::Format_ARGB32 holds them.
  QImage image(picture.width, picture.height, QImage::Format_ARGB32);
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(image.scanLine(y),
                picture.pixels.data() +
                    static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width),
                static_cast<std::size_t>(picture.width) * sizeof(std::uint32_t));
  }
  return image;
}

}  // namespace

QImage iconImage(int size) { return imageOf(iconPicture(size)); }

QImage trayIconImage(IconMark mark, int size) { return imageOf(trayIconPicture(mark, size)); }

}  // namespace pelorin
