/*
 * Draws the window's picture in separate stages that share one AnglerState: the state picture, the
 * fishing line and the small ambient cells. The static functions work out what a tick will do
 * without painting; the members apply the result to the image or the line control. Ambient cells
 * are chosen from animTick before the cycle moves on, and the swing set by that move shifts the
 * line the next time it is placed.
 */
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
      cell.sheet == Sheet::Sprite ? pictures_.spriteSheet : pictures_.fishCardSheet.get();
  image_.PaintPicture(picture, cell.destX, cell.destY, cell.srcX, cell.srcY, cell.width,
                      cell.height);
}

void ScenePainter::paintStatePicture(const AnglerState& state, const SheetCell& cell,
                                     RandomSource& random) {
  paint(cell);
  if (state.shownState == AnglerPhase::Snack) {
    // Two statements fix the order of the draws, column before row; as arguments of one call their
    // order would be unspecified.
    const int column = random.roll(sprite::kSnackIcon.columns);
    const int row = random.roll(sprite::kSnackIcon.rows);
    paint(snackIcon(column, row));
  }
}

void ScenePainter::drawFishingLine(const AnglerState& state, LineShape& line) {
  line_ = placeLine(line_, state);
  // Visibility is set before the early return, so a line being hidden does reach the control.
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
  // The swing moves the lower end sideways: lineBottomX 100 with lineSwing -4 gives x2 = 96.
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
    // Stores the address, not a copy, so each cell added must outlive the call, as the constants
    // above do. Within ticks 0 to 67 at most two cells fall due together, for example gull and
    // surf at 0, well inside the array of four.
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
      // Replaces the increment made above, so tick 67 is followed by 0; the swing is back at 0
      // just as tick 0 paints the calm surf.
      state.animTick = 0;
      break;
    default:
      break;
  }
}

}  // namespace pelorin
