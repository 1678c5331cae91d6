// Which Timer1 ticks change nothing, and the scheduler that lets a front end
// sleep through them.
#include <gtest/gtest.h>

#include <vector>

#include "app/TickScheduler.h"
#include "front/pictures/PictureAssets.h"
#include "tests/support/AnglerRig.h"
#include "tests/support/SeenByUser.h"

namespace pelorin {
namespace {

using P = AnglerPhase;

// Runs `count` ticks and answers the indices of those that changed
// something. Each one's prediction is checked against what it did: quiet
// exactly when quietTicksAhead() was above 0, and one fewer after a quiet one.
std::vector<int> wakingTicks(AnglerRig& rig, int count) {
  std::vector<int> waking;
  int before = -1;
  for (int i = 0; i < count; ++i) {
    const int ahead = rig.form().quietTicksAhead();
    if (before > 0) {
      EXPECT_EQ(ahead, before - 1) << "tick " << i;
    }
    const test::SeenByUser seen(rig.form(), rig.controls, rig.random);
    rig.ticks(1);
    const bool quiet = seen.same(test::SeenByUser(rig.form(), rig.controls, rig.random));
    EXPECT_EQ(quiet, ahead > 0) << "tick " << i << " predicted " << ahead;
    if (!quiet) waking.push_back(i);
    before = ahead;
  }
  return waking;
}

// Through one ambient cycle the program wakes only for the gulls, the lamp,
// the surf and the line that the surf moves a tick later; a hidden line
// moves no one, chewing adds its own ticks, a fight wakes every tick, and
// the frozen states sleep through their whole delay.
TEST(QuietTicks, EachStateWakesOnlyForWhatChanges) {
  const PictureSet pictures = loadPictureSet();
  std::vector<int> everyTick(14);
  for (int i = 0; i < 14; ++i) everyTick[static_cast<size_t>(i)] = i;
  struct Case {
    const char* name;
    P shown;
    std::int16_t fightLevel;
    int ticks;
    std::vector<int> waking;
  };
  const std::vector<int> ambient = {0, 10, 20, 30, 40, 49, 50, 53, 54, 55, 60, 64, 65};
  const Case cases[] = {
      {"Idle", P::Idle, 0, 68, ambient},
      {"Away", P::Away, 0, 68, ambient},
      {"Snack", P::Snack, 0, 68, {0,  1,  6,  10, 11, 16, 20, 21, 26, 30, 31, 36, 40, 41,
                                  46, 49, 50, 51, 53, 54, 55, 56, 60, 61, 64, 65, 66}},
      {"Tumble", P::Tumble, 0, 68, {0, 10, 20, 30, 40, 49, 50, 53, 54, 60, 64}},
      {"fight", P::Reel1, 1, 14, everyTick},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnglerRig rig(pictures);
    rig.start();
    AnglerState& s = rig.state();
    s.shownState = c.shown;
    s.nextState = c.shown;
    s.delayTicks = 1000;
    s.fightLevel = c.fightLevel;
    s.fishIndex = 2;
    EXPECT_EQ(wakingTicks(rig, c.ticks), c.waking);
  }

  // The steps into the frozen states wake, and the next step; nothing between.
  for (const auto& [frozen, delay] : {std::pair{P::Escaped, 40}, {P::Caught, 30}}) {
    SCOPED_TRACE(phaseName(frozen));
    AnglerRig rig(pictures);
    rig.start();
    rig.state().nextState = frozen;
    EXPECT_EQ(wakingTicks(rig, delay + 3), (std::vector<int>{0, delay + 1}));
  }
}

// Before the first tick and whenever a click or a message has cleared the
// delay, the next tick steps, so nothing is quiet.
TEST(QuietTicks, AClearedDelayMakesTheNextTickStep) {
  AnglerRig rig;
  rig.start();
  EXPECT_EQ(rig.form().quietTicksAhead(), 0);
  rig.draws({drawFor(1, 3)});
  rig.ticks(1);
  ASSERT_EQ(rig.state().nextState, P::Bored);
  EXPECT_EQ(rig.form().quietTicksAhead(), 9) << "quiet until gull B at t=10";
  rig.form().Form_Click();
  EXPECT_EQ(rig.form().quietTicksAhead(), 0);
  rig.ticks(1);
  rig.state().shownState = P::Idle;
  rig.state().delayTicks = 50;
  ASSERT_TRUE(rig.form().RequestSnack());
  EXPECT_EQ(rig.form().quietTicksAhead(), 0);
}

// The scheduler on a Form1 that has just shown Escaped: ticks 2 to 41 are
// quiet, tick 42 steps to Bored. Each row is one call and what it leaves.
TEST(TickScheduler, RunsDueTicksAndFoldsLateOnes) {
  struct Call {
    char what;  // c: catchUp(now), s: settle(now)
    std::int64_t now;
    int ran;  // ticks run by this call
    std::int64_t last;
    std::int64_t wake;
  };
  struct Case {
    const char* name;
    std::vector<Call> calls;
  };
  const Case cases[] = {
      {"on time: every quiet tick runs, the step when it falls due",
       {{'c', 1, 1, 1, 42}, {'c', 5, 4, 5, 42}, {'c', 5, 0, 5, 42}, {'c', 42, 37, 42, 52}}},
      {"woken late for the step: the quiet ticks, then one for the rest",
       {{'c', 1, 1, 1, 42}, {'c', 50, 41, 50, 60}}},
      {"a handler that ran through ticks 2 to 9: one of them stays due",
       {{'c', 1, 1, 1, 42}, {'s', 9, 0, 8, 49}, {'c', 9, 1, 9, 49}, {'c', 20, 11, 20, 49}}},
      {"a handler that ran into tick 2 only: it is still due",
       {{'c', 1, 1, 1, 42}, {'s', 2, 0, 1, 42}, {'c', 2, 1, 2, 42}}},
      {"a handler that ran through the step's time: the step moves on",
       {{'c', 1, 1, 1, 42}, {'s', 60, 0, 59, 100}, {'c', 100, 41, 100, 110}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    AnglerRig rig;
    rig.start();
    rig.state().nextState = P::Escaped;
    int ran = 0;
    TickScheduler scheduler(rig.form(), [&] {
      ++ran;
      rig.form().Timer1_Timer();
    });
    EXPECT_EQ(scheduler.wakeTick(), 1);
    for (const Call& call : c.calls) {
      SCOPED_TRACE(testing::Message() << call.what << " " << call.now);
      ran = 0;
      if (call.what == 'c') {
        EXPECT_EQ(scheduler.catchUp(call.now), call.ran > 0);
      } else {
        scheduler.settle(call.now);
      }
      EXPECT_EQ(ran, call.ran);
      EXPECT_EQ(scheduler.lastTick(), call.last);
      EXPECT_EQ(scheduler.wakeTick(), call.wake);
    }
    if (scheduler.lastTick() >= 42) {
      EXPECT_EQ(rig.state().shownState, P::Bored);
    }
  }
}

}  // namespace
}  // namespace pelorin
