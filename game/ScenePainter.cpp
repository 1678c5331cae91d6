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
  line_ = placeLine(line_, state);
  line.setVisible(line_.visible);
  // A hidden line keeps its ends.
  if (!line_.visible) return;
  line.setX1(line_.x1);
  line.setY1(line_.y1);
  line.setX2(line_.x2);
}

LinePlacement ScenePainter::placeLine(LinePlacement line, const AnglerState& state) {
  if (anglerRow(state.shownState).hidesLine) {
    line.visible = false;
    return line;
  }
  line.visible = true;
  line.x1 = static_cast<float>(state.lineTopX);
  line.y1 = static_cast<float>(state.lineTopY);
  line.x2 = static_cast<float>(state.lineBottomX + state.lineSwing);
  return line;
}

void ScenePainter::animateAmbient(AnglerState& state) {
  const AmbientCells due = dueAmbientCells(state);
  for (int i = 0; i < due.count; ++i) paint(*due.cells[static_cast<size_t>(i)]);
  advanceAmbient(state);
}

AmbientCells ScenePainter::dueAmbientCells(const AnglerState& state) {
  AmbientCells due;
  if (anglerRow(state.shownState).freezesAmbient) return due;
  const auto add = [&due](const SheetCell& cell) {
    due.cells[static_cast<size_t>(due.count++)] = &cell;
  };
  const int t = state.animTick;
  if (t % 20 == 0) add(kGullA);
  if (t % 20 == 10) add(kGullB);
  if (t % 60 == 50) add(kLampLit);
  if (t % 60 == 53) add(kLampDark);
  if (state.shownState == AnglerPhase::Snack) {
    if (t % 10 == 1) add(kMouthA);
    if (t % 10 == 6) add(kMouthB);
  }
  switch (t) {
    case 0:
      add(kSurfCalm);
      break;
    case 49:
    case 64:
      add(kSurfLow);
      break;
    case 54:
      add(kSurfHigh);
      break;
    default:
      break;
  }
  return due;
}

void ScenePainter::advanceAmbient(AnglerState& state) {
  if (anglerRow(state.shownState).freezesAmbient) return;
  const int t = state.animTick;
  state.animTick = static_cast<std::int16_t>(t + 1);
  switch (t) {
    case 49:
    case 64:
      state.lineSwing = -2;
      break;
    case 54:
      state.lineSwing = -4;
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
