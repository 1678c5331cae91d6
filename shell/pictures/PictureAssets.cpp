/*
 * Decodes PNG pictures from Qt resources into plain 32-bit pixels. loadPictureSet takes each
 * picture through readPng, a check of its size and pictureFromImage; the first failure throws, so
 * a partly filled set is never returned. iconImage does neither the check nor the conversion and
 * returns the QImage as read, which is null when reading failed.
 */
#include "shell/pictures/PictureAssets.h"

#include <QImageReader>
#include <cstring>

#include "shell/runtime/RuntimeError.h"

namespace pelorin {

namespace {

// Every picture here is a PNG. Left to guess, Qt would first ask each image
// format plugin installed whether it reads the file, loading every one.
QImage readPng(const QString& resource) {
  QImageReader reader(resource, "PNG");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

Picture loadPicture(const char* resource, int width, int height) {
  const QImage image = readPng(QString::fromLatin1(resource));
  if (image.isNull()) throw RuntimeError(resource, "picture missing or damaged");
  if (image.width() != width || image.height() != height) {
    throw RuntimeError(resource, "picture has the wrong size");
  }
  return pictureFromImage(image);
}

}  // namespace

Picture pictureFromImage(const QImage& image) {
  // RGB32 holds one 32-bit value per pixel with the top byte 0xFF, so the rows below can be copied
  // as they are.
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  Picture picture;
  picture.width = rgb.width();
  picture.height = rgb.height();
  picture.pixels.resize(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) {
    // Goes row by row because a QImage's scan lines may be padded, while pixels has no gaps: at
    // width 456, row 2 starts at index 912.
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
  return readPng(size <= 16 ? QStringLiteral(":/pictures/icon-16.png")
                           : QStringLiteral(":/pictures/icon-32.png"));
}

}  // namespace pelorin
