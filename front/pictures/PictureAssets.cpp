#include "front/pictures/PictureAssets.h"

#include <QImageReader>
#include <QList>
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

#include "runtime/RuntimeError.h"
#include "toolkit/SheetLayout.h"

namespace pelorin {

namespace {

constexpr char kCardSheet[] = ":/pictures/FishCardSheet.png";

// Every picture here is a PNG. Left to guess, Qt would first ask each image
// format plugin installed whether it reads the file, loading every one.
QImage readPng(const QString& resource) {
  QImageReader reader(resource, "PNG");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

void checkSize(const char* resource, QSize size, int width, int height) {
  if (size.isEmpty()) throw RuntimeError(resource, "picture missing or damaged");
  if (size != QSize(width, height)) throw RuntimeError(resource, "picture has the wrong size");
}

QImage loadImage(const char* resource, int width, int height) {
  QImage image = readPng(QString::fromLatin1(resource));
  checkSize(resource, image.size(), width, height);
  return image;
}

// From the file's header alone.
void checkPngSize(const char* resource, int width, int height) {
  QImageReader reader(QString::fromLatin1(resource), "PNG");
  reader.setAutoDetectImageFormat(false);
  checkSize(resource, reader.size(), width, height);
}

// The picture as palette indices, or nothing when it has too many colours
// for one byte a pixel. The palette lists the colours in the order the rows
// first show them, one entry each.
std::optional<Picture> indexedPicture(const QImage& image) {
  Picture picture;
  picture.width = image.width();
  picture.height = image.height();
  picture.indices.reserve(static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height));
  std::size_t colours = 0;
  const auto indexOf = [&](std::uint32_t colour) -> std::optional<std::uint8_t> {
    const auto end = picture.palette.begin() + static_cast<std::ptrdiff_t>(colours);
    auto found = std::find(picture.palette.begin(), end, colour);
    if (found == end) {
      if (colours == picture.palette.size()) return std::nullopt;
      *found = colour;
      ++colours;
    }
    return static_cast<std::uint8_t>(found - picture.palette.begin());
  };
  if (image.format() == QImage::Format_Indexed8) {
    // A palette PNG decodes to this: its indices map straight to ours, with
    // no full-colour copy of the picture on the way.
    const QList<QRgb> table = image.colorTable();
    std::array<std::optional<std::uint8_t>, 256> ours{};
    for (int y = 0; y < picture.height; ++y) {
      const uchar* row = image.constScanLine(y);
      for (int x = 0; x < picture.width; ++x) {
        std::optional<std::uint8_t>& index = ours[row[x]];
        if (!index) {
          if (row[x] >= table.size()) return std::nullopt;
          index = indexOf(table[row[x]] | 0xFF000000u);
        }
        picture.indices.push_back(*index);
      }
    }
    picture.colours = static_cast<int>(colours);
    return picture;
  }
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < picture.height; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t colour = row[x] | 0xFF000000u;
      // Runs of one colour are the rule in a drawing.
      if (!picture.indices.empty() && picture.palette[picture.indices.back()] == colour) {
        picture.indices.push_back(picture.indices.back());
        continue;
      }
      const std::optional<std::uint8_t> index = indexOf(colour);
      if (!index) return std::nullopt;
      picture.indices.push_back(*index);
    }
  }
  picture.colours = static_cast<int>(colours);
  return picture;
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

Picture sheetFromImage(const QImage& image) {
  std::optional<Picture> indexed = indexedPicture(image);
  return indexed ? std::move(*indexed) : pictureFromImage(image);
}

PictureSet loadPictureSet() {
  const auto cards = [] {
    return sheetFromImage(
        loadImage(kCardSheet, sheet_layout::card::kWidth, sheet_layout::card::kHeight));
  };
  // A card sheet missing from the build, or of the wrong size, stops the
  // program now rather than at the first catch.
  checkPngSize(kCardSheet, sheet_layout::card::kWidth, sheet_layout::card::kHeight);
  // The glyph strip is small and painted a cell at a time many times a
  // second, so it keeps whole pixels for the straight copy.
  return PictureSet{
      sheetFromImage(loadImage(":/pictures/SpriteSheet.png", sheet_layout::sprite::kWidth,
                               sheet_layout::sprite::kHeight)),
      pictureFromImage(loadImage(":/pictures/GlyphStrip.png", sheet_layout::glyph::kWidth,
                                 sheet_layout::glyph::kHeight)),
      DeferredPicture(std::function<Picture()>(cards))};
}

QImage iconImage(int size) {
  return readPng(size <= 16 ? QStringLiteral(":/pictures/icon-16.png")
                            : QStringLiteral(":/pictures/icon-32.png"));
}

}  // namespace pelorin
