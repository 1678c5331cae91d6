#include "game/ScenePainter.h"

#include <array>
#include <optional>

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

// The ticks of the ambient cycle, t = 0 to kCycle - 1.
constexpr int kCycle = 68;

// What the ambient stage does at a tick t of the cycle where t % every ==
// at: paints the cell, if any, and sets the line's swing, if any. The swing
// is set after the line was drawn, so it shows from the next tick.
struct AmbientCue {
  const SheetCell* cell;
  int every;
  int at;
  bool onlyChewing;  // only while she has her snack
  std::optional<std::int16_t> swing;
};

constexpr bool o = false, X = true;
constexpr auto kSame = std::nullopt;

// In the order the cells are painted: gulls, lamp, mouth, surf; the surf
// pushes the line's lower end left, and the end of the cycle puts it back.
// clang-format off
constexpr std::array<AmbientCue, 11> kCues = {{
//  cell        every   at  chewing swing
  {&kGullA,     20,     0,  o,      kSame},
  {&kGullB,     20,     10, o,      kSame},
  {&kLampLit,   60,     50, o,      kSame},
  {&kLampDark,  60,     53, o,      kSame},
  {&kMouthA,    10,     1,  X,      kSame},
  {&kMouthB,    10,     6,  X,      kSame},
  {&kSurfCalm,  kCycle, 0,  o,      kSame},
  {&kSurfLow,   kCycle, 49, o,      -2},
  {&kSurfHigh,  kCycle, 54, o,      -4},
  {&kSurfLow,   kCycle, 64, o,      -2},
  {nullptr,     kCycle, 67, o,      0},
}};
// clang-format on

constexpr bool isDue(const AmbientCue& cue, int t, bool chewing) {
  return t % cue.every == cue.at && (chewing || !cue.onlyChewing);
}

// No tick, chewing or not, has more cells due than a tick can paint.
constexpr bool cellsFitEveryTick() {
  for (int t = 0; t < kCycle; ++t) {
    int cells = 0;
    for (const AmbientCue& cue : kCues) cells += cue.cell != nullptr && isDue(cue, t, true);
    if (cells > static_cast<int>(AmbientCells{}.cells.size())) return false;
  }
  return true;
}
static_assert(cellsFitEveryTick());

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
  const bool chewing = state.shownState == AnglerPhase::Snack;
  for (const AmbientCue& cue : kCues) {
    if (cue.cell != nullptr && isDue(cue, state.animTick, chewing))
      due.cells[static_cast<size_t>(due.count++)] = cue.cell;
  }
  return due;
}

void ScenePainter::advanceAmbient(AnglerState& state) {
  if (anglerRow(state.shownState).freezesAmbient) return;
  const int t = state.animTick;
  const bool chewing = state.shownState == AnglerPhase::Snack;
  for (const AmbientCue& cue : kCues) {
    if (cue.swing && isDue(cue, t, chewing)) state.lineSwing = *cue.swing;
  }
  state.animTick = static_cast<std::int16_t>(t + 1 == kCycle ? 0 : t + 1);
}

}  // namespace pelorin
