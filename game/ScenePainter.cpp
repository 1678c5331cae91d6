#include "game/ScenePainter.h"

#include "game/AnglerTable.h"

namespace pelorin {

namespace {

constexpr SheetCell sprite(int srcX, int srcY, int width, int height, int destX, int destY) {
  return SheetCell{Sheet::Sprite, srcX, srcY, width, height, destX, destY};
}

constexpr SheetCell kGullA = sprite(432, 424, 20, 18, 0, 0);
constexpr SheetCell kGullB = sprite(432, 408, 20, 18, 0, 0);
constexpr SheetCell kLampLit = sprite(320, 472, 16, 16, 131, 35);
constexpr SheetCell kLampDark = sprite(304, 472, 16, 16, 131, 35);
constexpr SheetCell kMouthA = sprite(432, 444, 8, 8, 76, 44);
constexpr SheetCell kMouthB = sprite(432, 452, 8, 8, 76, 44);
constexpr SheetCell kSurfCalm = sprite(304, 512, 152, 16, 0, 136);
constexpr SheetCell kSurfHigh = sprite(304, 528, 152, 16, 0, 136);
constexpr SheetCell kSurfLow = sprite(304, 544, 152, 16, 0, 136);

constexpr SheetCell snackIcon(int column, int row) {
  return sprite(304 + 32 * column, 408 + 32 * row, 32, 32, 79, 47);
}

}  // namespace

void ScenePainter::paint(const SheetCell& cell) {
  const Picture& picture =
      cell.sheet == Sheet::Sprite ? pictures_.spriteSheet : pictures_.fishCardSheet;
  image_.PaintPicture(picture, cell.destX, cell.destY, cell.srcX, cell.srcY, cell.width,
                      cell.height);
}

void ScenePainter::paintStatePicture(const AnglerState& state, const SheetCell& cell,
                                     RandomSource& random) {
  paint(cell);
  if (state.shownState == AnglerPhase::Snack) {
    const int column = random.roll(4);
    const int row = random.roll(2);
    paint(snackIcon(column, row));
  }
}

void ScenePainter::drawFishingLine(const AnglerState& state, LineShape& line) {
  if (anglerRow(state.shownState).hidesLine) {
    line.setVisible(false);
    return;
  }
  line.setVisible(true);
  line.setX1(static_cast<float>(state.lineTopX));
  line.setY1(static_cast<float>(state.lineTopY));
  line.setX2(static_cast<float>(state.lineBottomX + state.lineSwing));
}

void ScenePainter::animateAmbient(AnglerState& state) {
  if (anglerRow(state.shownState).freezesAmbient) return;
  const int t = state.animTick;
  if (t % 20 == 0) paint(kGullA);
  if (t % 20 == 10) paint(kGullB);
  if (t % 60 == 50) paint(kLampLit);
  if (t % 60 == 53) paint(kLampDark);
  if (state.shownState == AnglerPhase::Snack) {
    if (t % 10 == 1) paint(kMouthA);
    if (t % 10 == 6) paint(kMouthB);
  }
  state.animTick = static_cast<std::int16_t>(t + 1);
  switch (t) {
    case 0:
      paint(kSurfCalm);
      break;
    case 49:
      paint(kSurfLow);
      state.lineSwing = -2;
      break;
    case 54:
      paint(kSurfHigh);
      state.lineSwing = -4;
      break;
    case 64:
      paint(kSurfLow);
      state.lineSwing = -2;
      break;
    case 67:
      state.lineSwing = 0;
      state.animTick = 0;
      break;
    default:
      break;
  }
}

}  // namespace pelorin
