#include "ticker/TickerRenderer.h"

#include <utility>

#include "toolkit/SheetLayout.h"

namespace pelorin {

namespace {

namespace glyph = sheet_layout::glyph;

constexpr int kCells = TickerState::kCells;

// The strip's cell of a code: one of its two rows, or for a code with no
// glyph the blank cell of the space, which keeps the band white.
SheetRect glyphCell(CharCode code) {
  for (const auto& [row, firstCode] : {std::pair{glyph::kKana, glyph::kKanaFirstCode},
                                       std::pair{glyph::kAscii, glyph::kAsciiFirstCode}}) {
    if (code >= firstCode && code < firstCode + row.columns) return row.at(code - firstCode, 0);
  }
  return glyph::kAscii.at(' ' - glyph::kAsciiFirstCode, 0);
}

void paintGlyph(PersistentImage& image, const Picture& glyphStrip, int cell, CharCode code) {
  const SheetRect from = glyphCell(code);
  image.PaintPicture(glyphStrip, from.destX + from.width * cell, from.destY, from.x, from.y,
                     from.width, from.height);
}

}  // namespace

void scrollTicker(TickerState& ticker, PersistentImage& image, const Picture& glyphStrip,
                  const std::function<Text()>& compose) {
  // The last step shows the body's last character at the left, blanks after it.
  if (ticker.tickerStep == ticker.tickerText.length() - kLineBlanks || ticker.tickerStep == 0) {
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
