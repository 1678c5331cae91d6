#pragma once

#include <cstdint>
#include <string_view>

namespace pelorin {

// The girl's states, numbered as the scenario runner and the table of rows
// (AnglerTable.h) count them; what a state does is its row, not its number.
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

std::string_view phaseName(AnglerPhase phase);

}  // namespace pelorin
