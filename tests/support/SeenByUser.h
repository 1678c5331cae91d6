#pragma once

#include <cstdint>

#include "app/Form1.h"
#include "front/sim/HeadlessControls.h"
#include "runtime/RandomSource.h"
#include "runtime/Text.h"

namespace pelorin::test {

// What a tick can change that a user, the log or the generator would see: a
// tick that leaves all of it alone is one a front end may sleep through. The
// generator is compared by its next draw, so no draws may be queued.
struct SeenByUser {
  std::uint64_t paints;
  bool lineVisible;
  float x1, y1, x2;
  Text caption;
  int sounds;
  RandomSource random;

  SeenByUser(const Form1& form, const HeadlessToolkit& controls, const RandomSource& random)
      : paints(form.image().generation()),
        lineVisible(controls.line1.visible()),
        x1(controls.line1.x1()),
        y1(controls.line1.y1()),
        x2(controls.line1.x2()),
        caption(form.caption()),
        sounds(controls.sound.playCount()),
        random(random) {}

  bool same(const SeenByUser& other) const {
    RandomSource mine = random, theirs = other.random;
    return paints == other.paints && lineVisible == other.lineVisible && x1 == other.x1 &&
           y1 == other.y1 && x2 == other.x2 && caption == other.caption && sounds == other.sounds &&
           mine.next() == theirs.next();
  }
};

}  // namespace pelorin::test
