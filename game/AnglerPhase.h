#pragma once

#include <cstdint>
#include <string_view>

namespace pelorin {

// The girl's states. The numbers are fixed: a reel state is its fight level
// plus 4, states from Tumble on hide the line, states after Tumble freeze the
// ambient animation, and Tumble picks Escaped or Caught by adding 1.
enum class AnglerPhase : std::int16_t {
  Idle = 0,
  Bored = 1,
  Away = 2,
  Snack = 3,
  Bite = 4,
  Reel1 = 5,
  Reel2 = 6,
  Reel3 = 7,
  Tumble = 8,
  Escaped = 9,
  Caught = 10,
  FishCard = 11,
};

constexpr std::int16_t number(AnglerPhase phase) { return static_cast<std::int16_t>(phase); }
constexpr AnglerPhase reelPhase(std::int16_t fightLevel) {
  return static_cast<AnglerPhase>(fightLevel + 4);
}

std::string_view phaseName(AnglerPhase phase);

}  // namespace pelorin
