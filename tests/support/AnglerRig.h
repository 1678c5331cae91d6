#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "app/Form1.h"
#include "front/sim/HeadlessControls.h"
#include "tests/support/FixedClock.h"
#include "tests/support/TestFolder.h"

namespace pelorin {

// Failure messages show the whole state, as the scenario runner prints it.
inline void PrintTo(const AnglerState& s, std::ostream* out) {
  *out << "{shown=" << phaseName(s.shownState) << " next=" << phaseName(s.nextState)
       << " delay=" << s.delayTicks << " anim=" << s.animTick << " fight=" << s.fightLevel
       << " tension=" << s.tension << " bored=" << s.boredRounds << " fish=" << s.fishIndex
       << " top=" << s.lineTopX << "," << s.lineTopY << " bottom=" << s.lineBottomX
       << " swing=" << s.lineSwing << "}";
}

// The whole window object on headless controls, in a program folder of the
// test's own that holds the default message file. Without pictures painting
// copies nothing, so only the game's logic runs; tests that look at the
// image pass the real pictures in.
class AnglerRig {
 public:
  explicit AnglerRig(const PictureSet& pictures = PictureSet{}, Form1Events events = {})
      : folder_(test::withDefaultMessages(test::testFolder("angler-"))),
        pictures_(pictures),
        form_(controls.toolkit(), Runtime{clock, random, ProgramFolder{folder_}}, pictures_,
              std::move(events)) {
    random.fixSeed(1);
  }

  HeadlessToolkit controls;
  test::FixedClock clock;
  RandomSource random;

  Form1& form() { return form_; }
  AnglerState& state() { return form_.anglerState(); }
  const std::filesystem::path& folder() const { return folder_; }

  void start() { form_.Form_Load(); }
  void ticks(int count) {
    for (int i = 0; i < count; ++i) form_.Timer1_Timer();
  }
  void draws(const std::vector<double>& values) {
    for (const double r : values) random.queueDraw(r);
  }
  // Ticks until a step runs (a tick that starts with no delay left) and
  // answers how many ticks that took, the stepping one included.
  int ticksToNextStep(int most = 5000) {
    for (int n = 1; n <= most; ++n) {
      const bool steps = state().delayTicks == 0;
      form_.Timer1_Timer();
      if (steps) return n;
    }
    return -1;
  }

 private:
  std::filesystem::path folder_;
  PictureSet pictures_;
  Form1 form_;
};

// A draw that no step asks for: still at the head of the queue after a
// tick, it shows that nothing drew that should not.
constexpr double kUntouched = 0.625;
// A draw that makes a roll of n come out as `value`.
constexpr double drawFor(int value, int n) { return (value + 0.5) / n; }
// A draw that moves the tension walk by `step`, -4 to +4.
constexpr double walkStep(int step) { return drawFor(step + 4, 9); }

}  // namespace pelorin
