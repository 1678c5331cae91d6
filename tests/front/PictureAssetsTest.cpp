#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "front/pictures/PictureAssets.h"
#include "front/pictures/PictureFiles.h"
#include "runtime/RuntimeError.h"
#include "toolkit/SheetLayout.h"

namespace pelorin {
namespace {

std::span<const unsigned char> fileBytes(const std::string& name) {
  for (const PictureFile& file : pictureFiles()) {
    if (file.name == name) return file.bytes;
  }
  ADD_FAILURE() << name << " is not compiled in";
  return {};
}

Picture wholePixels(int width, int height, std::vector<std::uint32_t> pixels) {
  Picture picture;
  picture.width = width;
  picture.height = height;
  picture.pixels = std::move(pixels);
  return picture;
}

// The three sheets at the sizes of the layout; the two of few colours keep a
// byte a pixel. (Tests built with Qt hold every pixel to Qt's decoder.)
TEST(PictureAssets, SheetsComeAtTheirSizes) {
  const PictureSet set = loadPictureSet();
  const struct {
    const char* name;
    const Picture& picture;
    int width;
    int height;
    bool indexed;
  } sheets[] = {
      {"sprite", set.spriteSheet, sheet_layout::sprite::kWidth, sheet_layout::sprite::kHeight,
       true},
      {"glyph", set.glyphStrip, sheet_layout::glyph::kWidth, sheet_layout::glyph::kHeight, false},
      {"cards", set.fishCardSheet.get(), sheet_layout::card::kWidth, sheet_layout::card::kHeight,
       true},
  };
  for (const auto& sheet : sheets) {
    SCOPED_TRACE(sheet.name);
    EXPECT_EQ(sheet.picture.width, sheet.width);
    EXPECT_EQ(sheet.picture.height, sheet.height);
    EXPECT_EQ(sheet.picture.indexed(), sheet.indexed);
    const std::size_t pixels = static_cast<std::size_t>(sheet.width) * sheet.height;
    EXPECT_EQ(sheet.indexed ? sheet.picture.indices.size() : sheet.picture.pixels.size(), pixels);
    EXPECT_EQ(sheet.picture.pixel(0, 0) >> 24, 0xFFu) << "opaque";
  }
}

// Kept whole, as the page keeps them, the sheets are the same pixels as
// indexed: only their memory differs.
TEST(PictureAssets, WholeSheetsAreTheIndexedSheetsPixels) {
  const PictureSet indexed = loadPictureSet();
  const PictureSet whole = loadPictureSet(SheetPixels::Whole);
  const struct {
    const char* name;
    const Picture& indexed;
    const Picture& whole;
  } sheets[] = {
      {"sprite", indexed.spriteSheet, whole.spriteSheet},
      {"cards", indexed.fishCardSheet.get(), whole.fishCardSheet.get()},
  };
  for (const auto& sheet : sheets) {
    SCOPED_TRACE(sheet.name);
    ASSERT_FALSE(sheet.whole.indexed());
    ASSERT_EQ(sheet.whole.width, sheet.indexed.width);
    ASSERT_EQ(sheet.whole.height, sheet.indexed.height);
    int differing = 0;
    for (int y = 0; y < sheet.whole.height; ++y) {
      for (int x = 0; x < sheet.whole.width; ++x) {
        differing += sheet.whole.pixel(x, y) != sheet.indexed.pixel(x, y) ? 1 : 0;
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

// The icon keeps its alpha: the hat stands on a transparent ground.
TEST(PictureAssets, IconKeepsItsAlpha) {
  for (const int size : {16, 32}) {
    const Picture icon = iconPicture(size);
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    int clear = 0;
    int opaque = 0;
    for (const std::uint32_t pixel : icon.pixels) {
      clear += (pixel >> 24) == 0;
      opaque += (pixel >> 24) == 0xFF;
    }
    EXPECT_GT(clear, 0) << size;
    EXPECT_GT(opaque, 0) << size;
  }
}

// The tray's icons come at the size asked for, or the nearest drawn, and
// each mark is a picture of its own.
TEST(PictureAssets, TrayIconsAtEachSize) {
  for (const auto& [asked, drawn] : std::vector<std::pair<int, int>>{
           {16, 16}, {20, 22}, {22, 22}, {24, 24}, {32, 32}, {48, 32}}) {
    SCOPED_TRACE(asked);
    const Picture plain = trayIconPicture(IconMark::None, asked);
    const Picture bite = trayIconPicture(IconMark::Bite, asked);
    const Picture away = trayIconPicture(IconMark::Away, asked);
    for (const Picture* icon : {&plain, &bite, &away}) {
      EXPECT_EQ(icon->width, drawn);
      EXPECT_EQ(icon->height, drawn);
      EXPECT_EQ(icon->pixels.front() >> 24, 0u) << "a transparent corner";
    }
    EXPECT_NE(plain.pixels, bite.pixels);
    EXPECT_NE(plain.pixels, away.pixels);
    EXPECT_NE(bite.pixels, away.pixels);
  }
  EXPECT_EQ(trayIconPicture(IconMark::None, 16).pixels, iconPicture(16).pixels);
}

// A picture that is no PNG, or a cut one, is missing or damaged; one of
// another size is told so, from its header, before any decoding.
TEST(PictureAssets, DamagedOrWrongSizedPicturesAreTold) {
  const std::span<const unsigned char> glyphs = fileBytes("GlyphStrip.png");
  ASSERT_GT(glyphs.size(), 100u);
  const std::vector<unsigned char> noPng = {'G', 'I', 'F', '8', '9', 'a', 0, 0};
  const struct {
    const char* what;
    std::span<const unsigned char> bytes;
    int width;
    const char* cause;
  } cases[] = {
      {"nothing", {}, sheet_layout::glyph::kWidth, "picture missing or damaged"},
      {"no PNG", noPng, sheet_layout::glyph::kWidth, "picture missing or damaged"},
      {"the signature alone", glyphs.first(8), sheet_layout::glyph::kWidth,
       "picture missing or damaged"},
      {"the header without the pixels", glyphs.first(60), sheet_layout::glyph::kWidth,
       "picture missing or damaged"},
      {"the pixels cut short", glyphs.first(glyphs.size() - 40), sheet_layout::glyph::kWidth,
       "picture missing or damaged"},
      {"another width", glyphs, sheet_layout::glyph::kWidth + 1, "picture has the wrong size"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      decodePng("GlyphStrip.png", c.bytes, c.width, sheet_layout::glyph::kHeight);
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.file(), "GlyphStrip.png");
      EXPECT_EQ(error.cause(), c.cause);
    }
  }
  EXPECT_EQ(
      decodePng("GlyphStrip.png", glyphs, sheet_layout::glyph::kWidth, sheet_layout::glyph::kHeight)
          .width,
      sheet_layout::glyph::kWidth);
}

// The palette lists the colours in the order the rows first show them, each
// once, whatever the runs between them.
TEST(PictureAssets, SheetsIndexColoursInTheOrderTheRowsShowThem) {
  const std::uint32_t red = 0xFFC80000u, green = 0xFF00C800u, blue = 0xFF0000C8u;
  const Picture sheet =
      asSheet(wholePixels(5, 2, {green, green, red, red, green, blue, red, red, green, red}));
  ASSERT_TRUE(sheet.indexed());
  EXPECT_EQ(sheet.colours, 3);
  EXPECT_EQ(sheet.palette[0], green);
  EXPECT_EQ(sheet.palette[1], red);
  EXPECT_EQ(sheet.palette[2], blue);
  EXPECT_EQ(sheet.indices, (std::vector<std::uint8_t>{0, 0, 1, 1, 0, 2, 1, 1, 0, 1}));
}

// One colour too many for a byte a pixel keeps whole pixels.
TEST(PictureAssets, ManyColoursKeepWholePixels) {
  for (const int colours : {256, 257}) {
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(colours));
    for (int x = 0; x < colours; ++x) {
      pixels.push_back(0xFF000007u | static_cast<std::uint32_t>(x % 256) << 16 |
                       static_cast<std::uint32_t>(x / 256) << 8);
    }
    const Picture sheet = asSheet(wholePixels(colours, 1, pixels));
    EXPECT_EQ(sheet.indexed(), colours <= 256) << colours;
    for (int x = 0; x < colours; ++x) {
      ASSERT_EQ(sheet.pixel(x, 0), pixels[static_cast<std::size_t>(x)]) << colours << " " << x;
    }
  }
}

}  // namespace
}  // namespace pelorin
