#include "front/pictures/FishCards.h"

#include <algorithm>
#include <cstdint>
#include <map>

#include "toolkit/SheetGeometry.h"
#include "toolkit/SheetLayout.h"

namespace pelorin {

namespace {

constexpr SheetGrid kCardCells = sheet_layout::card::kCard;
constexpr int kCardWidth = kCardCells.first.width;
constexpr int kCardHeight = kCardCells.first.height;
// The cards letter the name, the size and the faces from this row down
// (tools/art/cards/lettering.py); the drawing of the catch lies above it.
constexpr int kLetteringTop = 102;
// The frame: a light top row and left column, a dark two-pixel edge at the
// right and the bottom.
constexpr int kFrameLeft = 1, kFrameTop = 1, kFrameRight = 2, kFrameBottom = 2;

constexpr std::uint32_t kShapeColour = 0xFF18161E;

// Dark, yet light enough beside the shape on the grey card too.
std::uint32_t dimmed(std::uint32_t colour) {
  const std::uint32_t red = (colour >> 16 & 0xFF) / 2, green = (colour >> 8 & 0xFF) / 2,
                      blue = (colour & 0xFF) / 2;
  return 0xFF000000u | red << 16 | green << 8 | blue;
}

std::uint32_t& at(Picture& picture, int x, int y) {
  return picture.pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) +
                        static_cast<std::size_t>(x)];
}

}  // namespace

Picture fishCardPicture(const Picture& cardSheet, int index) {
  const SheetRect cell = kCardCells.cell(index);
  if (cardSheet.width < cell.x + kCardWidth || cardSheet.height < cell.y + kCardHeight) return {};
  Picture card{kCardWidth, kCardHeight};
  card.pixels.resize(static_cast<std::size_t>(kCardWidth) * kCardHeight);
  for (int y = 0; y < kCardHeight; ++y) {
    for (int x = 0; x < kCardWidth; ++x)
      at(card, x, y) = cardSheet.pixel(cell.x + x, cell.y + y) | 0xFF000000u;
  }
  return card;
}

Picture cardSilhouette(const Picture& card) {
  if (card.width == 0 || card.indexed()) return {};
  const int right = card.width - kFrameRight;
  const int bottom = card.height - kFrameBottom;
  // The background is the colour most of the inside of the card shows.
  std::map<std::uint32_t, int> counts;
  for (int y = kFrameTop; y < bottom; ++y) {
    for (int x = kFrameLeft; x < right; ++x) ++counts[card.pixel(x, y)];
  }
  const std::uint32_t background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  Picture silhouette = card;
  for (int y = kFrameTop; y < bottom; ++y) {
    for (int x = kFrameLeft; x < right; ++x) {
      const bool drawing = y < kLetteringTop && card.pixel(x, y) != background;
      at(silhouette, x, y) = drawing ? kShapeColour : dimmed(background);
    }
  }
  return silhouette;
}

}  // namespace pelorin
