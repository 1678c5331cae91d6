#include "game/ScenePainter.h"

#include "game/AnglerTable.h"
#include "toolkit/SheetLayout.h"

namespace pelorin {

namespace {

namespace sprite = sheet_layout::sprite;

constexpr SheetCell pic(const SheetRect& rect) { return cellOf(Sheet::Sprite, rect); }

constexpr SheetCell kGullA = pic(sprite::kGullA);
constexpr SheetCell kGullB = pic(sprite::kGullB);
constexpr SheetCell kLampLit = pic(sprite::kLampLit);
constexpr SheetCell kLampDark = pic(sprite::kLampDark);
constexpr SheetCell kMouthA = pic(sprite::kMouthA);
constexpr SheetCell kMouthB = pic(sprite::kMouthB);
constexpr SheetCell kSurfCalm = pic(sprite::kSurfCalm);
constexpr SheetCell kSurfHigh = pic(sprite::kSurfHigh);
constexpr SheetCell kSurfLow = pic(sprite::kSurfLow);

constexpr SheetCell snackIcon(int column, int row) {
  return pic(sprite::kSnackIcon.at(column, row));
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
    const int column = random.roll(sprite::kSnackIcon.columns);
    const int row = random.roll(sprite::kSnackIcon.rows);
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
