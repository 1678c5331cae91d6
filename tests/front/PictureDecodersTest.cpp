// The pictures as the program decodes them (stb_image) against Qt's own PNG
// decoder, pixel for pixel, alpha included where the window keeps it: the
// window paints the one and once painted the other.
#include <gtest/gtest.h>

#include <QImage>
#include <cstdint>
#include <string>

#include "front/pictures/PictureAssets.h"
#include "front/pictures/PictureFiles.h"
#include "front/qt/IconImage.h"
#include "toolkit/SheetLayout.h"

namespace pelorin {
namespace {

QImage qtDecoded(const std::string& name) {
  for (const PictureFile& file : pictureFiles()) {
    if (file.name == name) {
      return QImage::fromData(file.bytes.data(), static_cast<int>(file.bytes.size()), "PNG");
    }
  }
  return {};
}

// How many pixels of the picture differ from the image's.
int differingPixels(const Picture& picture, const QImage& image, bool alpha) {
  const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
  if (picture.width != argb.width() || picture.height != argb.height()) return -1;
  int differing = 0;
  for (int y = 0; y < argb.height(); ++y) {
    for (int x = 0; x < argb.width(); ++x) {
      const std::uint32_t qt = argb.pixel(x, y) | (alpha ? 0u : 0xFF000000u);
      if (picture.pixel(x, y) != qt) ++differing;
    }
  }
  return differing;
}

TEST(PictureDecoders, SheetsHoldQtsPixels) {
  const PictureSet set = loadPictureSet();
  const struct {
    const char* name;
    const Picture& picture;
  } sheets[] = {
      {"SpriteSheet.png", set.spriteSheet},
      {"GlyphStrip.png", set.glyphStrip},
      {"FishCardSheet.png", set.fishCardSheet.get()},
  };
  for (const auto& sheet : sheets) {
    SCOPED_TRACE(sheet.name);
    const QImage image = qtDecoded(sheet.name);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(differingPixels(sheet.picture, image, false), 0);
  }
}

TEST(PictureDecoders, IconHoldsQtsPixelsAndAlpha) {
  for (const int size : {16, 32}) {
    SCOPED_TRACE(size);
    const QImage image = qtDecoded("icon-" + std::to_string(size) + ".png");
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(differingPixels(iconPicture(size), image, true), 0);
    const QImage window = iconImage(size);
    EXPECT_EQ(window.format(), QImage::Format_ARGB32);
    EXPECT_EQ(window, image.convertToFormat(QImage::Format_ARGB32));
  }
}

}  // namespace
}  // namespace pelorin
