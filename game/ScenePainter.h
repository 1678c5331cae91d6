#pragma once

#include <array>

#include "game/AnglerState.h"
#include "game/SheetCell.h"
#include "runtime/RandomSource.h"
#include "toolkit/Controls.h"
#include "toolkit/Layout.h"
#include "toolkit/PersistentImage.h"
#include "toolkit/Picture.h"

namespace pelorin {

// Line1 as the painter last set it; before the first tick it stands at its
// designed place.
struct LinePlacement {
  bool visible = true;
  float x1 = layout::kLine1X1;
  float y1 = layout::kLine1Y1;
  float x2 = layout::kLine1X2;
  friend bool operator==(const LinePlacement&, const LinePlacement&) = default;
};

// The cells the ambient stage paints in one tick, in the order it paints them.
struct AmbientCells {
  std::array<const SheetCell*, 4> cells{};
  int count = 0;
  bool empty() const { return count == 0; }
};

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
  // Gulls, lamp, chewing and surf, each on its own ticks of the ambient cycle.
  void animateAmbient(AnglerState& state);

  // What drawFishingLine has set on the line so far.
  const LinePlacement& line() const { return line_; }

  // The rules of the two stages, for whoever needs to know a tick ahead what
  // they will do: where drawFishingLine puts a line that stands at `line`,
  static LinePlacement placeLine(LinePlacement line, const AnglerState& state);
  // what animateAmbient paints at the state's place in the cycle,
  static AmbientCells dueAmbientCells(const AnglerState& state);
  // and how it moves the cycle and the surf's swing on.
  static void advanceAmbient(AnglerState& state);

 private:
  void paint(const SheetCell& cell);

  PersistentImage& image_;
  const PictureSet& pictures_;
  LinePlacement line_;
};

}  // namespace pelorin
