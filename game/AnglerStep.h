#pragma once

#include <cstdint>

#include "game/AnglerState.h"
#include "game/AnglerTable.h"
#include "game/SheetCell.h"
#include "runtime/RandomSource.h"

namespace pelorin {

// What a step asks of the rest of the program; apart from the check box's
// value nothing comes back.
class AnglerRequests {
 public:
  virtual ~AnglerRequests() = default;
  virtual void setCaption(Caption caption) = 0;
  virtual bool soundTicked() const = 0;
  virtual void playBiteSound() = 0;
  virtual void appendCatchRecord(std::int16_t fishIndex) = 0;
  virtual void paintStatePicture(const SheetCell& cell) = 0;
};

// The picture cell that the step of a state names.
SheetCell stateCell(AnglerPhase phase, std::int16_t fishIndex);

// One step: show nextState, run its row, have its picture painted.
void AnglerStep(AnglerState& state, RandomSource& random, AnglerRequests& requests);

}  // namespace pelorin
