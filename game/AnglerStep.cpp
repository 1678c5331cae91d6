#include "game/AnglerStep.h"

namespace pelorin {

SheetCell stateCell(AnglerPhase phase, std::int16_t fishIndex) {
  SheetCell cell = anglerRow(phase).picture;
  if (cell.sheet == Sheet::FishCard) {
    cell.srcX = fishIndex % 4 * cell.width;
    cell.srcY = fishIndex / 4 * cell.height;
  }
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
