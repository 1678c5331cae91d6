#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "game/AnglerState.h"
#include "tests/support/AnglerRig.h"
#include "tests/support/FilledCatalog.h"

// A fight that lands a given fish, played as a player would who never
// misses: the first Idle step rolls a bite at once, the click on it hooks
// with the draw that picks the fish, and on each tick of the fight the walk
// leaves the tension at 0 or above (no step on the first, +4 after a pull)
// before a good pull, one pull a level until the last one lands the fish.
// The window object and the scenario runner play the same moves, so a test
// may land the fish either way.
namespace pelorin::test {

// The fish's number of reel levels: one good pull each.
inline int levelsOf(std::int16_t fish) {
  return filledCatalog().levels[static_cast<std::size_t>(fish)];
}

// What the walk draws on tick `pull` of the fight, counted from 0.
inline double landingWalk(int pull) { return walkStep(pull == 0 ? 0 : +4); }

// Plays the fight on a rig just started, up to the pull that lands the fish:
// the next tick runs the step that follows a landing (Caught, or Tumble first
// for a fish of pull 3). Answers the state after each tick, from the bite on,
// for tests that look at the fight itself.
inline std::vector<AnglerState> hookAndLand(AnglerRig& rig, std::int16_t fish) {
  std::vector<AnglerState> after;
  rig.draws({0.0, 0.0});
  rig.ticks(2);
  after.push_back(rig.state());
  rig.draws({drawFor(fish, 16)});
  rig.form().Form_Click();
  for (int pull = 0; pull < levelsOf(fish); ++pull) {
    rig.draws({landingWalk(pull)});
    rig.ticks(1);
    after.push_back(rig.state());
    rig.form().Form_Click();
  }
  return after;
}

// The same moves in the scenario runner's words, for a program started (or
// to be started by the first tick) whose view is closed.
inline std::string landingScript(std::int16_t fish) {
  // Written with every digit it needs to read back as the same number (the
  // browser build's libc++ has no to_chars for doubles).
  const auto number = [](double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    return std::string(text);
  };
  const std::string pull = "click 100 40\n";
  std::string script = "draws 0 0\ntick 2\ndraws " + number(drawFor(fish, 16)) + "\n" + pull;
  for (int n = 0; n < levelsOf(fish); ++n) {
    script += "draws " + number(landingWalk(n)) + "\ntick\n" + pull;
  }
  return script;
}

}  // namespace pelorin::test
