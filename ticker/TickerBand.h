#pragma once

namespace pelorin {

// The band under the scene: this many cells of the glyph strip side by side,
// through which each line scrolls a character a tick.
inline constexpr int kBandCells = 14;

// The blanks before and after the body of every line the composer gives the
// band: one fewer than the band has cells, so that the body comes in at the
// band's right edge and goes out at its left with only blanks beside it.
inline constexpr int kLineBlanks = kBandCells - 1;

}  // namespace pelorin
