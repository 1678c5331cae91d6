#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <cstdint>

#include "front/pictures/PictureAssets.h"

namespace pelorin {
namespace {

// How many pixels of the picture differ from the image's, read as opaque
// colours.
int differingPixels(const Picture& picture, const QImage& image) {
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  if (picture.width != rgb.width() || picture.height != rgb.height()) return -1;
  int differing = 0;
  for (int y = 0; y < rgb.height(); ++y) {
    for (int x = 0; x < rgb.width(); ++x) {
      if (picture.pixel(x, y) != (rgb.pixel(x, y) | 0xFF000000u)) ++differing;
    }
  }
  return differing;
}

QImage resource(const char* name) {
  QImageReader reader(QString::fromLatin1(name), "PNG");
  return reader.read();
}

// Every pixel of each sheet as the program holds it is the drawing's; the
// two sheets of few colours keep a byte a pixel.
TEST(PictureAssets, SheetsHoldTheDrawingsPixels) {
  const PictureSet set = loadPictureSet();
  const struct {
    const char* resource;
    const Picture& picture;
    bool indexed;
  } sheets[] = {
      {":/pictures/SpriteSheet.png", set.spriteSheet, true},
      {":/pictures/GlyphStrip.png", set.glyphStrip, false},
      {":/pictures/FishCardSheet.png", set.fishCardSheet.get(), true},
  };
  for (const auto& sheet : sheets) {
    SCOPED_TRACE(sheet.resource);
    const QImage drawing = resource(sheet.resource);
    ASSERT_FALSE(drawing.isNull());
    EXPECT_EQ(differingPixels(sheet.picture, drawing), 0);
    EXPECT_EQ(sheet.picture.indexed(), sheet.indexed);
  }
}

// A palette image is read through its colour table, a full-colour one pixel
// by pixel; both give the same indices and palette: the colours in the order
// the rows first show them, each once, however often the table repeats one.
TEST(PictureAssets, PaletteAndFullColourImagesIndexAlike) {
  QImage palette(5, 2, QImage::Format_Indexed8);
  palette.setColorTable({qRgb(200, 0, 0), qRgb(0, 200, 0), qRgb(200, 0, 0), qRgb(0, 0, 200)});
  const int rows[2][5] = {{1, 1, 2, 0, 1}, {3, 0, 0, 1, 2}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 5; ++x) palette.setPixel(x, y, static_cast<uint>(rows[y][x]));
  }
  for (const QImage& image : {palette, palette.convertToFormat(QImage::Format_RGB32)}) {
    SCOPED_TRACE(image.format());
    const Picture picture = sheetFromImage(image);
    ASSERT_TRUE(picture.indexed());
    EXPECT_EQ(picture.colours, 3);
    EXPECT_EQ(picture.palette[0], 0xFF00C800u);
    EXPECT_EQ(picture.palette[1], 0xFFC80000u);
    EXPECT_EQ(picture.palette[2], 0xFF0000C8u);
    EXPECT_EQ(picture.indices, (std::vector<std::uint8_t>{0, 0, 1, 1, 0, 2, 1, 1, 0, 1}));
    EXPECT_EQ(differingPixels(picture, image), 0);
  }
}

// One colour too many for a byte a pixel keeps whole pixels.
TEST(PictureAssets, ManyColoursKeepWholePixels) {
  for (const int colours : {256, 257}) {
    QImage image(colours, 1, QImage::Format_RGB32);
    for (int x = 0; x < colours; ++x) image.setPixel(x, 0, qRgb(x % 256, x / 256, 7));
    const Picture picture = sheetFromImage(image);
    EXPECT_EQ(picture.indexed(), colours <= 256) << colours;
    EXPECT_EQ(differingPixels(picture, image), 0) << colours;
  }
}

}  // namespace
}  // namespace pelorin
