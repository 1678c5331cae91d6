/*
 * Turns clicks, tension and outside requests into the angler's next state. A click on a bite hooks
 * a fish at level 1; further clicks raise the level until it is landed, while TensionWalk can take
 * levels away again. Each change reaches the screen when AnglerStep takes up nextState.
 */
#include "game/LineFight.h"

#include "game/AnglerTable.h"

namespace pelorin {

namespace {

void goNow(AnglerState& state, AnglerPhase next) {
  state.nextState = next;
  state.delayTicks = 0;
}

// A fish of pull 3 throws her off the stool before the outcome shows.
AnglerPhase outcome(std::int16_t pull, AnglerPhase outcomeForWeakFish) {
  return pull < 3 ? outcomeForWeakFish : AnglerPhase::Tumble;
}

void clickWithoutFish(AnglerState& state, RandomSource& random) {
  switch (state.shownState) {
    case AnglerPhase::Idle:
    case AnglerPhase::Bored:
      goNow(state, AnglerPhase::Reel1);
      break;
    case AnglerPhase::Away:
      goNow(state, AnglerPhase::Idle);
      break;
    case AnglerPhase::Bite:
      state.fishIndex = static_cast<std::int16_t>(random.roll(FishCatalog::kSize));
      state.fightLevel = 1;
      state.tension = 0;
      goNow(state, AnglerPhase::Reel1);
      break;
    // In the other states a click without a fish changes nothing but the bored count.
    default:
      break;
  }
}

void pull(AnglerState& state, const FishCatalog& catalog) {
  const auto fish = static_cast<size_t>(state.fishIndex);
  const std::int16_t fishPull = catalog.pulls[fish];
  // Tension below zero means the line has not recovered from the last pull, so clicking again
  // loses the fish.
  if (state.tension < 0) {
    goNow(state, outcome(fishPull, AnglerPhase::Escaped));
    return;
  }
  state.tension = static_cast<std::int16_t>(-fishPull);
  // A fish with 3 levels is hooked at 1, goes to 2 and 3 with two good pulls, and is landed by the
  // third.
  if (state.fightLevel < catalog.levels[fish]) {
    ++state.fightLevel;
    goNow(state, reelPhase(state.fightLevel));
  } else {
    state.fightLevel = kLanded;
    goNow(state, outcome(fishPull, AnglerPhase::Caught));
  }
}

}  // namespace

void AnglerClick(AnglerState& state, const FishCatalog& catalog, RandomSource& random) {
  state.boredRounds = 0;
  if (state.fightLevel == 0) {
    clickWithoutFish(state, random);
  } else {
    pull(state, catalog);
  }
}

// fightLevel must be 1 to 3: outside the band, 0 or kLanded would make reelPhase throw.
void TensionWalk(AnglerState& state, const FishCatalog& catalog, RandomSource& random) {
  state.tension = static_cast<std::int16_t>(state.tension + random.roll(9) - 4);
  // The band narrows as the level rises: -14 to 14 at level 1, -12 to 12 at level 3.
  const bool outsideBand =
      state.tension > 15 - state.fightLevel || state.tension < state.fightLevel - 15;
  if (outsideBand) {
    if (state.fightLevel == 1) {
      state.nextState = AnglerPhase::Escaped;
    } else {
      --state.fightLevel;
      state.nextState = reelPhase(state.fightLevel);
    }
    state.tension = 0;
    state.delayTicks = 0;
  }
  state.lineSwing = static_cast<std::int16_t>(catalog.pulls[static_cast<size_t>(state.fishIndex)] *
                                              state.tension);
}

bool RequestSnack(AnglerState& state) {
  switch (state.shownState) {
    case AnglerPhase::Idle:
    case AnglerPhase::Bored:
    // Asking again during a snack clears the delay, so the break starts over.
    case AnglerPhase::Snack:
      goNow(state, AnglerPhase::Snack);
      return true;
    default:
      return false;
  }
}

void ShowFishCard(AnglerState& state, std::int16_t index) {
  if (!FishCatalog::isIndex(index)) return;
  state.fishIndex = index;
  goNow(state, AnglerPhase::FishCard);
}

}  // namespace pelorin
