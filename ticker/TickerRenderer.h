#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "runtime/Text.h"
#include "ticker/TickerBand.h"
#include "toolkit/PersistentImage.h"
#include "toolkit/Picture.h"

namespace pelorin {

struct TickerState {
  static constexpr int kCells = kBandCells;
  static constexpr std::int32_t kUnpainted = -1 << 20;

  Text tickerText;
  // As wide as a text's length: a 16-bit step would run over in a line of
  // more than 32,767 characters, and the band would read outside it.
  std::int32_t tickerStep = 0;
  // The code each cell of the band shows. Nothing but the ticker paints the
  // band, so a cell whose character stays need not be copied again: the
  // picture is the same as with every cell painted on every tick, and the
  // blanks around each line cost nothing.
  std::array<std::int32_t, kCells> shownCodes = unpaintedBand();

  static constexpr std::array<std::int32_t, kCells> unpaintedBand() {
    std::array<std::int32_t, kCells> codes{};
    codes.fill(kUnpainted);
    return codes;
  }
};

// One Timer2 tick: scroll by one character, fetching the next line from
// `compose` when the current one has scrolled out, and paint every cell.
void scrollTicker(TickerState& ticker, PersistentImage& image, const Picture& glyphStrip,
                  const std::function<Text()>& compose);

}  // namespace pelorin
