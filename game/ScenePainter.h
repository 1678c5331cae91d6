#pragma once

#include "game/AnglerState.h"
#include "game/SheetCell.h"
#include "runtime/RandomSource.h"
#include "toolkit/Controls.h"
#include "toolkit/PersistentImage.h"
#include "toolkit/Picture.h"

namespace pelorin {

// Paints the upper 152 x 152 pixels of the window into its persistent image:
// only what changes, the full picture only after a step.
class ScenePainter {
 public:
  ScenePainter(PersistentImage& image, const PictureSet& pictures)
      : image_(image), pictures_(pictures) {}

  // The picture of the state the step has just shown; for Snack also a
  // snack rolled from two draws.
  void paintStatePicture(const AnglerState& state, const SheetCell& cell, RandomSource& random);
  void drawFishingLine(const AnglerState& state, LineShape& line);
  // Gulls, lamp, chewing and surf, each on its own tick of the 68-tick cycle.
  void animateAmbient(AnglerState& state);

 private:
  void paint(const SheetCell& cell);

  PersistentImage& image_;
  const PictureSet& pictures_;
};

}  // namespace pelorin
