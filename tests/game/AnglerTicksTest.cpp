#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/AnglerRig.h"

namespace pelorin {
namespace {

using P = AnglerPhase;

// A step that sets a delay of N is followed by the next step N + 1 ticks
// later; a step that sets none by a step on the very next tick.
TEST(AnglerTicks, NPlusOneTicksFromStepToStep) {
  struct Case {
    const char* what;
    std::function<void(AnglerState&)> setUp;
    std::vector<double> draws;  // for the first step
    int ticks;
    P then;
  };
  const auto show = [](P phase, const std::function<void(AnglerState&)>& more = {}) {
    return [phase, more](AnglerState& s) {
      s.nextState = phase;
      if (more) more(s);
    };
  };
  const std::vector<Case> cases = {
      {"Idle to Bored", show(P::Idle), {drawFor(1, 3)}, 101, P::Bored},
      {"Idle to Bite, shortest", show(P::Idle), {0.0, drawFor(0, 150)}, 1, P::Bite},
      {"Idle to Bite, longest", show(P::Idle), {0.0, drawFor(149, 150)}, 150, P::Bite},
      {"Bored to Idle", show(P::Bored), {}, 101, P::Idle},
      {"Bored to Away",
       show(P::Bored, [](AnglerState& s) { s.boredRounds = 11; }),
       {},
       101,
       P::Away},
      {"Away to Away", show(P::Away), {}, 1001, P::Away},
      {"Snack to Idle", show(P::Snack), {}, 501, P::Idle},
      {"Bite to Bored", show(P::Bite), {}, 31, P::Bored},
      {"Reel1 after a pull at nothing", show(P::Reel1), {}, 6, P::Bored},
      {"Reel1 in a fight",
       show(P::Reel1, [](AnglerState& s) { s.fightLevel = 1; }),
       {walkStep(0)},
       1,
       P::Reel1},
      {"Reel3 in a fight",
       show(P::Reel3, [](AnglerState& s) { s.fightLevel = 3; }),
       {walkStep(0)},
       1,
       P::Reel3},
      {"Tumble to Caught",
       show(P::Tumble, [](AnglerState& s) { s.fightLevel = 99; }),
       {},
       16,
       P::Caught},
      {"Tumble to Escaped",
       show(P::Tumble, [](AnglerState& s) { s.fightLevel = 2; }),
       {},
       16,
       P::Escaped},
      {"Escaped to Bored", show(P::Escaped), {}, 41, P::Bored},
      {"Caught to FishCard", show(P::Caught), {}, 31, P::FishCard},
      {"FishCard to Idle", show(P::FishCard), {}, 31, P::Idle},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnglerRig rig;
    rig.start();
    c.setUp(rig.state());
    rig.draws(c.draws);
    rig.draws({drawFor(1, 3), drawFor(1, 3)});  // a later Idle step does not bite
    const P first = rig.state().nextState;
    rig.ticks(1);
    ASSERT_EQ(rig.state().shownState, first);
    EXPECT_EQ(rig.ticksToNextStep(), c.ticks);
    EXPECT_EQ(rig.state().shownState, c.then);
  }
}

// After the bite, the 30 ticks that follow only count down: a click on any of
// them hooks the fish, while a click after the 31st is a pull at nothing.
TEST(AnglerTicks, BiteCanBeAnsweredForThirtyTicks) {
  for (const int wait : {0, 15, 30, 31}) {
    SCOPED_TRACE(testing::Message() << wait << " ticks after the bite");
    AnglerRig rig;
    rig.start();
    rig.draws({0.0, 0.0});
    rig.ticks(2);
    ASSERT_EQ(rig.state().shownState, P::Bite);
    rig.ticks(wait);
    rig.draws({drawFor(7, 16)});
    rig.form().Form_Click();
    rig.draws({walkStep(0)});
    rig.ticks(1);
    EXPECT_EQ(rig.state().shownState, P::Reel1);
    EXPECT_EQ(rig.state().fightLevel, wait < 31 ? 1 : 0);
    EXPECT_EQ(rig.state().fishIndex, wait < 31 ? 7 : 0);
  }
}

// Counting from a click, the Bored steps raise the count 1 to 11, and the
// twelfth chooses Away, shown 101 ticks later with its caption; a click
// brings her back on the next tick.
TEST(AnglerTicks, TwelfthBoredStepGoesAway) {
  AnglerRig rig;
  rig.start();
  for (int i = 0; i < 20; ++i) rig.draws({drawFor(2, 3)});
  rig.ticks(1);
  rig.form().Form_Click();
  rig.ticks(1);
  ASSERT_EQ(rig.state().shownState, P::Reel1);
  for (int round = 1; round <= 12; ++round) {
    SCOPED_TRACE(testing::Message() << "Bored step " << round);
    EXPECT_EQ(rig.ticksToNextStep(), round == 1 ? 6 : 101);
    ASSERT_EQ(rig.state().shownState, P::Bored);
    EXPECT_EQ(rig.state().boredRounds, round < 12 ? round : 11);
    EXPECT_EQ(rig.state().nextState, round < 12 ? P::Idle : P::Away);
    if (round < 12) {
      EXPECT_EQ(rig.ticksToNextStep(), 101);
      EXPECT_EQ(rig.state().shownState, P::Idle);
    }
  }
  EXPECT_EQ(rig.ticksToNextStep(), 101);
  EXPECT_EQ(rig.state().shownState, P::Away);
  EXPECT_EQ(rig.form().caption().toUtf8(), "○○ おでかけ ○○");
  EXPECT_EQ(rig.ticksToNextStep(), 1001);
  EXPECT_EQ(rig.state().shownState, P::Away);
  EXPECT_EQ(rig.form().caption().toUtf8(), "○○ おでかけ ○○");

  rig.form().Form_Click();
  EXPECT_EQ(rig.state().boredRounds, 0);
  rig.ticks(1);
  EXPECT_EQ(rig.state().shownState, P::Idle);
  EXPECT_EQ(rig.form().caption().toUtf8(), "Pelorin");
}

// The card shown while she is away runs its 31 ticks, then Idle; with no
// click the count is still 11, so the next Bored step goes away again.
TEST(AnglerTicks, CardDuringAwayThenAwayAgain) {
  AnglerRig rig;
  rig.start();
  rig.state().nextState = P::Away;
  rig.state().boredRounds = 11;
  rig.ticks(1);
  rig.ticks(500);
  rig.form().ShowFishCard(13);
  rig.ticks(1);
  EXPECT_EQ(rig.state().shownState, P::FishCard);
  rig.draws({drawFor(1, 3)});
  EXPECT_EQ(rig.ticksToNextStep(), 31);
  EXPECT_EQ(rig.state().shownState, P::Idle);
  EXPECT_EQ(rig.ticksToNextStep(), 101);
  EXPECT_EQ(rig.state().shownState, P::Bored);
  EXPECT_EQ(rig.state().nextState, P::Away);
}

// Within a tick the draws come in this order: the Idle step's rolls, the
// snack picture's two, then the tension walk's.
TEST(AnglerTicks, DrawOrderWithinATick) {
  // A card shown during a fight leads to Idle with the fish still on.
  {
    SCOPED_TRACE("Idle step during a fight");
    AnglerRig rig;
    rig.start();
    AnglerState& s = rig.state();
    s.nextState = P::Idle;
    s.fightLevel = 2;
    s.fishIndex = 13;
    s.tension = 0;
    rig.draws({0.0, drawFor(75, 150), walkStep(+4), kUntouched});
    rig.ticks(1);
    EXPECT_EQ(s.shownState, P::Idle);
    EXPECT_EQ(s.nextState, P::Bite);
    EXPECT_EQ(s.delayTicks, 75);
    EXPECT_EQ(s.tension, 4);
    EXPECT_EQ(s.lineSwing, 12);
    EXPECT_EQ(rig.random.next(), kUntouched);
  }
  {
    SCOPED_TRACE("Snack step during a fight");
    AnglerRig rig;
    rig.start();
    AnglerState& s = rig.state();
    s.nextState = P::Snack;
    s.fightLevel = 1;
    s.fishIndex = 4;
    s.tension = 0;
    rig.draws({0.1, 0.6, walkStep(-3), kUntouched});
    rig.ticks(1);
    EXPECT_EQ(s.shownState, P::Snack);
    EXPECT_EQ(s.tension, -3);
    EXPECT_EQ(s.lineSwing, -6);
    EXPECT_EQ(rig.random.next(), kUntouched);
  }
  {
    SCOPED_TRACE("no walk once the Tumble step has ended the fight");
    AnglerRig rig;
    rig.start();
    rig.state().nextState = P::Tumble;
    rig.state().fightLevel = 99;
    rig.draws({kUntouched});
    rig.ticks(1);
    EXPECT_EQ(rig.state().fightLevel, 0);
    EXPECT_EQ(rig.random.next(), kUntouched);
  }
}

// A card shown during a fight does not end it: the walk goes on every tick
// with the card's fish, the line stays hidden, and a click still pulls.
TEST(AnglerTicks, CardDuringAFightKeepsTheFight) {
  AnglerRig rig;
  rig.start();
  AnglerState& s = rig.state();
  s.nextState = P::Reel2;
  s.fightLevel = 2;
  s.fishIndex = 0;
  s.tension = 0;
  rig.draws({walkStep(0)});
  rig.ticks(1);
  rig.form().ShowFishCard(9);
  rig.draws({walkStep(+1), walkStep(+1)});
  rig.ticks(2);
  EXPECT_EQ(s.shownState, P::FishCard);
  EXPECT_EQ(s.fightLevel, 2);
  EXPECT_EQ(s.tension, 2);
  EXPECT_EQ(s.lineSwing, 6);
  EXPECT_FALSE(rig.controls.line1.visible());
  rig.form().Form_Click();
  EXPECT_EQ(s.fightLevel, 3);
  EXPECT_EQ(s.nextState, P::Reel3);
}

}  // namespace
}  // namespace pelorin
