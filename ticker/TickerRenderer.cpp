#include "ticker/TickerRenderer.h"

namespace pelorin {

namespace {

constexpr int kCells = TickerState::kCells;
constexpr int kCellWidth = 10;
constexpr int kCellHeight = 12;

void paintGlyph(PersistentImage& image, const Picture& glyphStrip, int cell, CharCode code) {
  const int destX = kCellWidth * cell + 6;
  constexpr int destY = 153;
  if (code > 159 && code <= 223) {
    image.PaintPicture(glyphStrip, destX, destY, kCellWidth * (code - 160), 0, kCellWidth,
                       kCellHeight);
  } else if (code >= 32 && code <= 95) {
    image.PaintPicture(glyphStrip, destX, destY, kCellWidth * (code - 32), kCellHeight, kCellWidth,
                       kCellHeight);
  } else {
    // No glyph for this code: the strip's blank cell keeps the band white.
    image.PaintPicture(glyphStrip, destX, destY, 0, kCellHeight, kCellWidth, kCellHeight);
  }
}

}  // namespace

void scrollTicker(TickerState& ticker, PersistentImage& image, const Picture& glyphStrip,
                  const std::function<Text()>& compose) {
  if (ticker.tickerStep == ticker.tickerText.length() - 13 || ticker.tickerStep == 0) {
    ticker.tickerText = compose();
    ticker.tickerStep = 0;
  }
  ++ticker.tickerStep;
  for (int i = 0; i < kCells; ++i) {
    const int position = ticker.tickerStep + i;
    const CharCode code = position <= ticker.tickerText.length()
                              ? ticker.tickerText.code(position - 1)
                              : CharCode{' '};
    auto& shown = ticker.shownCodes[static_cast<std::size_t>(i)];
    if (shown == code) continue;
    paintGlyph(image, glyphStrip, i, code);
    shown = code;
  }
}

}  // namespace pelorin
