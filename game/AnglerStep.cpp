#include "game/AnglerStep.h"

#include "game/FishCatalog.h"
#include "toolkit/SheetLayout.h"

namespace pelorin {

namespace {

constexpr SheetGrid kCards = sheet_layout::card::kCard;
static_assert(kCards.count() == FishCatalog::kSize, "a card for every fish, and no more");

}  // namespace

SheetCell stateCell(AnglerPhase phase, std::int16_t fishIndex) {
  const SheetCell& cell = anglerRow(phase).picture;
  // The row names the first card; the fish's own lies on the sheet's grid.
  if (cell.sheet == Sheet::FishCard) return cellOf(Sheet::FishCard, kCards.cell(fishIndex));
  return cell;
}

void AnglerStep(AnglerState& state, RandomSource& random, AnglerRequests& requests) {
  requests.setCaption(Caption::Title);
  state.shownState = state.nextState;
  const AnglerRow& row = anglerRow(state.shownState);
  if (row.line) {
    state.lineTopX = row.line->topX;
    state.lineTopY = row.line->topY;
    state.lineBottomX = row.line->bottomX;
  }
  // The catch is written before anything else, so a log that cannot take it
  // ends the program with nothing of the landing shown.
  if (row.logsCatch) requests.appendCatchRecord(state.fishIndex);
  if (row.next) state.nextState = *row.next;
  state.delayTicks = row.delay;
  if (row.action) row.action(state, random);
  if (row.ringsBite && requests.soundTicked()) requests.playBiteSound();
  if (row.caption) requests.setCaption(*row.caption);
  if (row.endsFight) {
    state.fightLevel = 0;
    state.lineSwing = 0;
  }
  if (row.restartsAmbient) state.animTick = 0;
  requests.paintStatePicture(stateCell(state.shownState, state.fishIndex));
}

}  // namespace pelorin
