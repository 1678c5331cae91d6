#include "game/AnglerStep.h"

#include <array>
#include <optional>

namespace pelorin {

namespace {

struct LineAnchors {
  std::int16_t topX, topY, bottomX;
};

struct StateRow {
  SheetCell cell;                   // the card's source is computed from fishIndex
  std::optional<LineAnchors> line;  // nullopt: the line's anchors stay
};

constexpr SheetCell scene(int x, int y) { return SheetCell{Sheet::Sprite, x, y, 152, 136, 0, 0}; }
constexpr SheetCell tall(int x, int y) { return SheetCell{Sheet::Sprite, x, y, 152, 152, 0, 0}; }
constexpr LineAnchors kRestingLine{32, 0, 24};

// Indexed by the state's number, laid out like the table of the design.
constexpr std::array<StateRow, 12> kRows = {{
    /* Idle     */ {scene(0, 0), kRestingLine},
    /* Bored    */ {scene(0, 136), kRestingLine},
    /* Away     */ {scene(304, 136), kRestingLine},
    /* Snack    */ {scene(0, 272), kRestingLine},
    /* Bite     */ {scene(152, 0), LineAnchors{16, 8, 20}},
    /* Reel1    */ {scene(152, 136), LineAnchors{51, 2, 24}},
    /* Reel2    */ {scene(152, 272), LineAnchors{20, 24, 0}},
    /* Reel3    */ {scene(304, 272), LineAnchors{30, 1, 10}},
    /* Tumble   */ {scene(304, 0), std::nullopt},
    /* Escaped  */ {tall(0, 408), std::nullopt},
    /* Caught   */ {tall(152, 408), std::nullopt},
    /* FishCard */ {SheetCell{Sheet::FishCard, 0, 0, 144, 136, 4, 4}, std::nullopt},
}};

void goTo(AnglerState& state, AnglerPhase next, std::int16_t delay) {
  state.nextState = next;
  state.delayTicks = delay;
}

void runEntryActions(AnglerState& state, RandomSource& random, AnglerRequests& requests) {
  switch (state.shownState) {
    case AnglerPhase::Idle:
      goTo(state, AnglerPhase::Bored, 100);
      if (random.roll(3) == 0) goTo(state, AnglerPhase::Bite, static_cast<std::int16_t>(random.roll(150)));
      break;
    case AnglerPhase::Bored:
      if (state.boredRounds >= 11) {
        goTo(state, AnglerPhase::Away, 100);
      } else {
        goTo(state, AnglerPhase::Idle, 100);
      }
      if (state.boredRounds <= 10) ++state.boredRounds;
      break;
    case AnglerPhase::Away:
      state.delayTicks = 1000;
      requests.setCaption(Caption::Away);
      break;
    case AnglerPhase::Snack:
      goTo(state, AnglerPhase::Idle, 500);
      break;
    case AnglerPhase::Bite:
      goTo(state, AnglerPhase::Bored, 30);
      if (requests.soundTicked()) requests.playBiteSound();
      requests.setCaption(Caption::Bite);
      break;
    case AnglerPhase::Reel1:
      if (state.fightLevel == 0) goTo(state, AnglerPhase::Bored, 5);
      break;
    case AnglerPhase::Reel2:
    case AnglerPhase::Reel3:
      break;
    case AnglerPhase::Tumble:
      goTo(state, state.fightLevel == kLanded ? AnglerPhase::Caught : AnglerPhase::Escaped, 15);
      state.fightLevel = 0;
      break;
    case AnglerPhase::Escaped:
      goTo(state, AnglerPhase::Bored, 40);
      state.animTick = 0;
      state.fightLevel = 0;
      state.lineSwing = 0;
      break;
    case AnglerPhase::Caught:
      requests.appendCatchRecord(state.fishIndex);
      goTo(state, AnglerPhase::FishCard, 30);
      state.animTick = 0;
      state.fightLevel = 0;
      state.lineSwing = 0;
      break;
    case AnglerPhase::FishCard:
      goTo(state, AnglerPhase::Idle, 30);
      state.animTick = 0;
      break;
  }
}

}  // namespace

SheetCell stateCell(AnglerPhase phase, std::int16_t fishIndex) {
  SheetCell cell = kRows[static_cast<size_t>(number(phase))].cell;
  if (phase == AnglerPhase::FishCard) {
    cell.srcX = fishIndex % 4 * 144;
    cell.srcY = fishIndex / 4 * 136;
  }
  return cell;
}

void AnglerStep(AnglerState& state, RandomSource& random, AnglerRequests& requests) {
  requests.setCaption(Caption::Title);
  state.shownState = state.nextState;
  const StateRow& row = kRows[static_cast<size_t>(number(state.shownState))];
  if (row.line) {
    state.lineTopX = row.line->topX;
    state.lineTopY = row.line->topY;
    state.lineBottomX = row.line->bottomX;
  }
  runEntryActions(state, random, requests);
  requests.paintStatePicture(stateCell(state.shownState, state.fishIndex));
}

}  // namespace pelorin
