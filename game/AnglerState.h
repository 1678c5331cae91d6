#pragma once

#include <cstdint>

#include "game/AnglerPhase.h"

namespace pelorin {

// What the girl on the rock is doing. Every field is a 16-bit signed number;
// the zero of a new window is the start for those Form_Load does not set.
struct AnglerState {
  std::int16_t animTick = 0;  // the tick of the ambient cycle the scene painter runs
  AnglerPhase shownState = AnglerPhase::Idle;
  AnglerPhase nextState = AnglerPhase::Idle;
  std::int16_t fightLevel = 0;  // 0 no fish, 1..3 reel level, 99 landed
  std::int16_t tension = 0;
  std::int16_t delayTicks = 0;
  std::int16_t boredRounds = 0;
  std::int16_t lineTopX = 0;
  std::int16_t lineTopY = 0;
  std::int16_t lineBottomX = 0;
  std::int16_t lineSwing = 0;
  std::int16_t fishIndex = 0;

  friend bool operator==(const AnglerState&, const AnglerState&) = default;
};

// The fight level that marks a landed fish until the next step.
inline constexpr std::int16_t kLanded = 99;

}  // namespace pelorin
