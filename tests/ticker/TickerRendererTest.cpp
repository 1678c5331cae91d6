#include <gtest/gtest.h>

#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "front/pictures/PictureAssets.h"
#include "ticker/TickerRenderer.h"
#include "toolkit/SheetLayout.h"

namespace pelorin {
namespace {

namespace glyph = sheet_layout::glyph;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
// The band's first cell; the others follow it to the right.
constexpr SheetRect kFirst = glyph::kAscii.first;
constexpr PixelRect kBand{kFirst.destX, kFirst.destY, kFirst.width* TickerState::kCells,
                          kFirst.height};

// Lines handed out in order, and a count of how many were asked for.
struct LineQueue {
  std::deque<Text> lines;
  int fetched = 0;
  Text next() {
    ++fetched;
    Text line = lines.front();
    lines.pop_front();
    return line;
  }
};

Text framed(const Text& body) { return Text::blanks(13) + body + Text::blanks(13); }

const Picture& glyphStrip() {
  static const PictureSet pictures = loadPictureSet();
  return pictures.glyphStrip;
}

// The pixels of a cell of the strip.
std::vector<std::uint32_t> stripCell(const SheetRect& at) {
  std::vector<std::uint32_t> cell;
  for (int row = 0; row < at.height; ++row)
    for (int column = 0; column < at.width; ++column)
      cell.push_back(glyphStrip().pixel(at.x + column, at.y + row));
  return cell;
}

std::vector<std::uint32_t> bandCell(const PersistentImage& image, int cell) {
  std::vector<std::uint32_t> pixels;
  for (int row = 0; row < kFirst.height; ++row)
    for (int column = 0; column < kFirst.width; ++column)
      pixels.push_back(image.pixel(kBand.x + kFirst.width * cell + column, kBand.y + row));
  return pixels;
}

// What a code shows: its glyph from one of the strip's two rows, or a blank
// white cell for a code the strip has no glyph for.
std::vector<std::uint32_t> expectedCell(CharCode code) {
  if (code >= 160 && code <= 223) return stripCell(glyph::kKana.at(code - 160, 0));
  if (code >= 32 && code <= 95) return stripCell(glyph::kAscii.at(code - 32, 0));
  return std::vector<std::uint32_t>(static_cast<size_t>(kFirst.width * kFirst.height), kWhite);
}

// One line a tick: the first tick fetches, the step runs from 1 to the
// line's length minus 13, and the tick after that fetches the next line.
TEST(TickerRenderer, TheStepRule) {
  struct Case {
    const char* what;
    Text line;
    int ticks;
  };
  const std::vector<Case> cases = {
      {"a body of 20 characters", framed("ABCDEFGHIJKLMNOPQRST"_t), 33},
      {"the separator", framed("^__"_t), 16},
      {"a dropped message", Text::blanks(26), 13},
      {"a body of one character", framed("A"_t), 14},
      {"a body longer than a 16-bit step runs", framed(Text::repeat(40000, 'A')), 40013},
  };
  const Picture& strip = glyphStrip();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineQueue queue{{c.line, framed("NEXT"_t)}};
    TickerState ticker;
    PersistentImage image;
    const auto compose = [&] { return queue.next(); };
    for (int tick = 1; tick <= c.ticks; ++tick) {
      scrollTicker(ticker, image, strip, compose);
      ASSERT_EQ(ticker.tickerStep, tick);
      ASSERT_EQ(queue.fetched, 1);
    }
    scrollTicker(ticker, image, strip, compose);
    EXPECT_EQ(queue.fetched, 2);
    EXPECT_EQ(ticker.tickerStep, 1);
    EXPECT_EQ(ticker.tickerText, framed("NEXT"_t));
  }
}

// Every cell of every tick, pixel for pixel against the strip: both rows of
// glyphs, and codes of neither row, double-byte characters among them.
TEST(TickerRenderer, PaintsEachCodesGlyphIntoTheBand) {
  Text body;
  for (CharCode code = 32; code <= 95; ++code) body += Text::character(code);
  for (CharCode code = 160; code <= 223; ++code) body += Text::character(code);
  for (const CharCode code :
       std::initializer_list<CharCode>{0, 31, 96, 97, 122, 127, 159, 224, 255}) {
    body += Text::character(code);
  }
  body += Text::fromBytes("\x82\xa0\x88\x9f");
  const Text line = framed(body);
  const Picture& strip = glyphStrip();
  TickerState ticker;
  PersistentImage image;
  // Something to be painted over, so that a cell left alone would show.
  const Picture red{152, 166, std::vector<std::uint32_t>(152 * 166, 0xFFFF0000)};
  image.PaintPicture(red, 0, 0, 0, 0, 152, 166);
  for (int tick = 1; tick <= line.length() - 13; ++tick) {
    scrollTicker(ticker, image, strip, [&]() -> const Text& { return line; });
    ASSERT_EQ(ticker.tickerStep, tick);
    for (int cell = 0; cell < 14; ++cell) {
      const CharCode code = line.code(tick + cell - 1);
      ASSERT_EQ(bandCell(image, cell), expectedCell(code))
          << "tick " << tick << " cell " << cell << " code " << code;
    }
  }
  // Nothing outside the band is painted.
  for (int y = 0; y < PersistentImage::kHeight; ++y) {
    for (int x = 0; x < PersistentImage::kWidth; ++x) {
      if (!kBand.contains(x, y)) {
        ASSERT_EQ(image.pixel(x, y), 0xFFFF0000u) << x << "," << y;
      }
    }
  }
}

// Cells by what they show: あ from the top row, A from the bottom row, the
// separator's fish side by side; the rightmost cell, and the band's edges.
TEST(TickerRenderer, CellsOfTheLayout) {
  const Picture& strip = glyphStrip();
  TickerState ticker;
  ticker.tickerText = Text::blanks(13) +
                      "\xb1"
                      "A^__"_t +
                      Text::blanks(13);
  ticker.tickerStep = 13;
  PersistentImage image;
  scrollTicker(ticker, image, strip, [] { return Text(); });
  const SheetRect kanaA = glyph::kKana.at(17, 0);
  const SheetRect latinA = glyph::kAscii.at(33, 0);
  EXPECT_EQ(bandCell(image, 0), stripCell(kanaA));
  EXPECT_EQ(bandCell(image, 1), stripCell(latinA));
  EXPECT_EQ(bandCell(image, 2), stripCell(glyph::kAscii.at(62, 0)));
  EXPECT_EQ(bandCell(image, 3), stripCell(glyph::kAscii.at(63, 0)));
  EXPECT_EQ(bandCell(image, 4), stripCell(glyph::kAscii.at(63, 0)));

  // A line's first tick brings its first character into the rightmost cell.
  TickerState fresh;
  scrollTicker(fresh, image, strip, [] { return Text::blanks(13) + "A"_t + Text::blanks(13); });
  EXPECT_EQ(bandCell(image, 13), stripCell(latinA));
  EXPECT_EQ(image.pixel(kBand.x + kBand.width, kBand.y), PersistentImage::kBackground);
  EXPECT_EQ(image.pixel(kBand.x - 1, kBand.y), PersistentImage::kBackground);
  EXPECT_EQ(image.pixel(kBand.x, kBand.y - 1), PersistentImage::kBackground);
  EXPECT_EQ(image.pixel(kBand.x, kBand.y + kBand.height), PersistentImage::kBackground);
}

}  // namespace
}  // namespace pelorin
