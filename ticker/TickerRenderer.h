#pragma once

#include <cstdint>
#include <functional>

#include "shell/runtime/Text.h"
#include "shell/toolkit/PersistentImage.h"
#include "shell/toolkit/Picture.h"

namespace pelorin {

struct TickerState {
  Text tickerText;
  std::int16_t tickerStep = 0;
};

// One Timer2 tick: scroll by one character, fetching the next line from
// `compose` when the current one has scrolled out, and paint all 14 cells.
void scrollTicker(TickerState& ticker, PersistentImage& image, const Picture& glyphStrip,
                  const std::function<Text()>& compose);

}  // namespace pelorin
