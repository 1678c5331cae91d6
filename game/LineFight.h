#pragma once

#include <cstdint>

#include "game/AnglerState.h"
#include "game/FishCatalog.h"
#include "runtime/RandomSource.h"

namespace pelorin {

// Everything outside the step that steers the girl only sets nextState and
// clears the delay, so its effect shows at the next tick.

// A click on the window: a pull at nothing, the hook, a good pull or a lost fish.
void AnglerClick(AnglerState& state, const FishCatalog& catalog, RandomSource& random);

// The hooked fish's tension wanders one step; outside its band it costs a level.
void TensionWalk(AnglerState& state, const FishCatalog& catalog, RandomSource& random);

// The snack break the ticker asks for; refused unless the girl sits idle,
// bored or already snacking.
bool RequestSnack(AnglerState& state);

// The card of a catch from the log. An index outside the catalog is ignored:
// it has no card and no entry.
void ShowFishCard(AnglerState& state, std::int16_t index);

}  // namespace pelorin
