/*
 * Names a state for the runner's output; the names must stay in the order of the enum's numbers.
 */
#include "game/AnglerPhase.h"

#include <array>

namespace pelorin {

std::string_view phaseName(AnglerPhase phase) {
  static constexpr std::array<std::string_view, 12> kNames = {
      "Idle",  "Bored", "Away",   "Snack",   "Bite",   "Reel1",
      "Reel2", "Reel3", "Tumble", "Escaped", "Caught", "FishCard"};
  // A negative number turns into a huge index, so the single bound test answers "?" for it too.
  const auto index = static_cast<size_t>(number(phase));
  return index < kNames.size() ? kNames[index] : std::string_view("?");
}

}  // namespace pelorin
