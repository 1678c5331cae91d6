#pragma once

#include <cstdint>
#include <optional>

#include "game/AnglerState.h"
#include "game/SheetCell.h"
#include "runtime/RandomSource.h"

namespace pelorin {

// The captions a step sets: the title, and the two that a step puts over it.
enum class Caption { Title, Away, Bite };

// Where the fishing line hangs from the rod and falls into the surf.
struct LineAnchors {
  std::int16_t topX, topY, bottomX;
};

// One of the few entry actions that decide something, run after the row's
// next state and delay are set.
using AnglerAction = void (*)(AnglerState& state, RandomSource& random);

// Everything a state is: one row of the angler's table.
struct AnglerRow {
  SheetCell picture;                // the card's source follows from fishIndex
  std::optional<LineAnchors> line;  // nothing: the anchors stay as they were
  std::optional<AnglerPhase> next;  // nothing: the next step shows this state again
  std::int16_t delay;               // ticks before the next step
  bool hidesLine;                   // the line is not drawn while this state shows
  bool freezesAmbient;              // gulls, lamp and surf stand still
  std::optional<Caption> caption;   // put over the title
  bool ringsBite;                   // plays the bite sound when "sound" is ticked
  bool logsCatch;                   // appends fishIndex to the catch log, first of all
  bool endsFight;                   // fightLevel and lineSwing back to 0
  bool restartsAmbient;             // animTick back to 0
  AnglerAction action;              // or nullptr
};

const AnglerRow& anglerRow(AnglerPhase phase);

// The reel state that shows a fight level of 1 to 3.
AnglerPhase reelPhase(std::int16_t fightLevel);

}  // namespace pelorin
