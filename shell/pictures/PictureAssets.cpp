#include "shell/pictures/PictureAssets.h"

#include <cstring>

#include "shell/runtime/RuntimeError.h"

namespace pelorin {

namespace {

Picture loadPicture(const char* resource, int width, int height) {
  const QImage image(QString::fromLatin1(resource));
  if (image.isNull()) throw RuntimeError(resource, "picture missing or damaged");
  if (image.width() != width || image.height() != height) {
    throw RuntimeError(resource, "picture has the wrong size");
  }
  return pictureFromImage(image);
}

}  // namespace

Picture pictureFromImage(const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  Picture picture;
  picture.width = rgb.width();
  picture.height = rgb.height();
  picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    std::memcpy(picture.pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width),
                rgb.constScanLine(y), static_cast<size_t>(picture.width) * sizeof(std::uint32_t));
  }
  return picture;
}

PictureSet loadPictureSet() {
  return PictureSet{loadPicture(":/pictures/SpriteSheet.png", 456, 560),
                    loadPicture(":/pictures/GlyphStrip.png", 640, 24),
                    loadPicture(":/pictures/FishCardSheet.png", 576, 544)};
}

QImage iconImage(int size) {
  return QImage(size <= 16 ? QStringLiteral(":/pictures/icon-16.png")
                           : QStringLiteral(":/pictures/icon-32.png"));
}

}  // namespace pelorin
