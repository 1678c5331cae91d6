#include "front/pictures/PictureAssets.h"

#include <stb_image.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "front/pictures/PictureFiles.h"
#include "runtime/RuntimeError.h"
#include "toolkit/SheetLayout.h"

namespace pelorin {

namespace {

constexpr char kCardSheet[] = "FishCardSheet.png";

[[noreturn]] void damaged(const std::string& name) {
  throw RuntimeError(name, "picture missing or damaged");
}

void checkSize(const std::string& name, int actualWidth, int actualHeight, int width, int height) {
  if (actualWidth != width || actualHeight != height) {
    throw RuntimeError(name, "picture has the wrong size");
  }
}

std::span<const unsigned char> bytesOf(const std::string& name) {
  for (const PictureFile& file : pictureFiles()) {
    if (file.name == name) return file.bytes;
  }
  damaged(name);
}

int lengthOf(const std::string& name, std::span<const unsigned char> png) {
  if (png.empty() || png.size() > static_cast<std::size_t>(INT_MAX)) damaged(name);
  return static_cast<int>(png.size());
}

// The size from the file's header alone.
void checkHeader(const std::string& name, std::span<const unsigned char> png, int width,
                 int height) {
  int actualWidth = 0;
  int actualHeight = 0;
  int channels = 0;
  if (!stbi_info_from_memory(png.data(), lengthOf(name, png), &actualWidth, &actualHeight,
                             &channels)) {
    damaged(name);
  }
  checkSize(name, actualWidth, actualHeight, width, height);
}

struct StbFree {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

// Whole pixels, opaque or with the file's alpha.
Picture decode(const std::string& name, std::span<const unsigned char> png, int width, int height,
               bool alpha) {
  // A picture of the wrong size is told so, not decoded.
  checkHeader(name, png, width, height);
  int actualWidth = 0;
  int actualHeight = 0;
  int channels = 0;
  const int wanted = alpha ? 4 : 3;
  const std::unique_ptr<stbi_uc, StbFree> bytes(stbi_load_from_memory(
      png.data(), lengthOf(name, png), &actualWidth, &actualHeight, &channels, wanted));
  if (!bytes || actualWidth != width || actualHeight != height) damaged(name);
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  const stbi_uc* at = bytes.get();
  for (std::uint32_t& pixel : picture.pixels) {
    const std::uint32_t a = alpha ? at[3] : 0xFFu;
    pixel = a << 24 | std::uint32_t{at[0]} << 16 | std::uint32_t{at[1]} << 8 | at[2];
    at += wanted;
  }
  return picture;
}

// The picture as palette indices, or nothing when it has too many colours
// for one byte a pixel. The palette lists the colours in the order the rows
// first show them, one entry each.
std::optional<Picture> indexedPicture(const Picture& whole) {
  Picture picture;
  picture.width = whole.width;
  picture.height = whole.height;
  picture.indices.reserve(whole.pixels.size());
  std::size_t colours = 0;
  for (const std::uint32_t colour : whole.pixels) {
    // Runs of one colour are the rule in a drawing.
    if (!picture.indices.empty() && picture.palette[picture.indices.back()] == colour) {
      picture.indices.push_back(picture.indices.back());
      continue;
    }
    const auto end = picture.palette.begin() + static_cast<std::ptrdiff_t>(colours);
    auto found = std::find(picture.palette.begin(), end, colour);
    if (found == end) {
      if (colours == picture.palette.size()) return std::nullopt;
      *found = colour;
      ++colours;
    }
    picture.indices.push_back(static_cast<std::uint8_t>(found - picture.palette.begin()));
  }
  picture.colours = static_cast<int>(colours);
  return picture;
}

Picture loadPicture(const std::string& name, int width, int height) {
  return decodePng(name, bytesOf(name), width, height);
}

}  // namespace

Picture decodePng(const std::string& name, std::span<const unsigned char> png, int width,
                  int height) {
  return decode(name, png, width, height, false);
}

Picture asSheet(Picture whole) {
  std::optional<Picture> indexed = indexedPicture(whole);
  return indexed ? std::move(*indexed) : std::move(whole);
}

PictureSet loadPictureSet(SheetPixels sheets) {
  const auto kept = [sheets](Picture whole) {
    return sheets == SheetPixels::Indexed ? asSheet(std::move(whole)) : whole;
  };
  const auto cards = [kept] {
    return kept(loadPicture(kCardSheet, sheet_layout::card::kWidth, sheet_layout::card::kHeight));
  };
  // A card sheet missing from the build, or of the wrong size, stops the
  // program now rather than at the first catch.
  checkHeader(kCardSheet, bytesOf(kCardSheet), sheet_layout::card::kWidth,
              sheet_layout::card::kHeight);
  // The glyph strip is small and painted a cell at a time many times a
  // second, so it keeps whole pixels for the straight copy.
  return PictureSet{
      kept(loadPicture("SpriteSheet.png", sheet_layout::sprite::kWidth,
                       sheet_layout::sprite::kHeight)),
      loadPicture("GlyphStrip.png", sheet_layout::glyph::kWidth, sheet_layout::glyph::kHeight),
      DeferredPicture(std::function<Picture()>(cards))};
}

Picture iconPicture(int size) {
  const int pixels = size <= 16 ? 16 : 32;
  const std::string name = "icon-" + std::to_string(pixels) + ".png";
  return decode(name, bytesOf(name), pixels, pixels, true);
}

Picture trayIconPicture(IconMark mark, int size) {
  int pixels = 32;
  for (const int drawn : {16, 22, 24}) {
    if (size <= drawn) {
      pixels = drawn;
      break;
    }
  }
  const char* state = mark == IconMark::Bite ? "bite" : mark == IconMark::Away ? "away" : "plain";
  const std::string name = std::string("tray-") + state + "-" + std::to_string(pixels) + ".png";
  return decode(name, bytesOf(name), pixels, pixels, true);
}

}  // namespace pelorin
