#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "game/LineFight.h"
#include "tests/support/AnglerRig.h"
#include "tests/support/FilledCatalog.h"

namespace pelorin {
namespace {

using P = AnglerPhase;

constexpr std::int16_t kMermaid = 0;      // pull 2, levels 3
constexpr std::int16_t kSeagull = 4;      // pull 2, levels 2
constexpr std::int16_t kSunfish = 9;      // pull 3, levels 3
constexpr std::int16_t kGoldfish = 11;    // pull 1, levels 2
constexpr std::int16_t kCoelacanth = 13;  // pull 3, levels 3

using test::filledCatalog;

const std::vector<P> kAllStates = {P::Idle,   P::Bored,   P::Away,   P::Snack,
                                   P::Bite,   P::Reel1,   P::Reel2,  P::Reel3,
                                   P::Tumble, P::Escaped, P::Caught, P::FishCard};

// A state between two ticks, with a delay and a next state that a click
// must either replace or leave alone.
AnglerState waiting(P shown) {
  AnglerState s;
  s.shownState = shown;
  s.nextState = P::Bored;
  s.delayTicks = 37;
  s.boredRounds = 5;
  s.fishIndex = 6;
  s.tension = 3;
  s.lineTopX = 51;
  s.lineTopY = 2;
  s.lineBottomX = 24;
  s.lineSwing = 9;
  s.animTick = 12;
  return s;
}

// With no fish on the line a click acts by the state on screen: a pull at
// nothing, a return, a hook, or nothing; every click clears the bored count.
TEST(AnglerClick, NoFishEveryState) {
  struct Case {
    P shown;
    std::function<void(AnglerState&)> changes;
  };
  const auto goNow = [](P next) {
    return [next](AnglerState& s) {
      s.nextState = next;
      s.delayTicks = 0;
    };
  };
  const auto nothing = [](AnglerState&) {};
  const std::vector<Case> cases = {
      {P::Idle, goNow(P::Reel1)},
      {P::Bored, goNow(P::Reel1)},
      {P::Away, goNow(P::Idle)},
      {P::Snack, nothing},
      {P::Bite,
       [](AnglerState& s) {
         s.fishIndex = kCoelacanth;
         s.nextState = P::Reel1;
         s.fightLevel = 1;
         s.tension = 0;
         s.delayTicks = 0;
       }},
      {P::Reel1, nothing},
      {P::Reel2, nothing},
      {P::Reel3, nothing},
      {P::Tumble, nothing},
      {P::Escaped, nothing},
      {P::Caught, nothing},
      {P::FishCard, nothing},
  };
  const FishCatalog& catalog = filledCatalog();
  for (const Case& c : cases) {
    SCOPED_TRACE(phaseName(c.shown));
    AnglerState state = waiting(c.shown);
    RandomSource random;
    if (c.shown == P::Bite) random.queueDraw(drawFor(kCoelacanth, 16));
    random.queueDraw(kUntouched);

    AnglerClick(state, catalog, random);

    AnglerState expected = waiting(c.shown);
    expected.boredRounds = 0;
    c.changes(expected);
    EXPECT_EQ(state, expected);
    EXPECT_EQ(random.next(), kUntouched) << "only the hook draws, and only once";
  }
}

// The hook picks each of the sixteen fish by the floor of r times 16.
TEST(AnglerClick, HookPicksFishByOneDraw) {
  const FishCatalog& catalog = filledCatalog();
  struct Case {
    double r;
    std::int16_t fish;
  };
  for (const Case& c : std::vector<Case>{{0.0, 0},
                                         {0.0624, 0},
                                         {0.0625, 1},
                                         {0.28125, 4},
                                         {0.84375, 13},
                                         {0.9375, 15},
                                         {0.9999999, 15}}) {
    AnglerState state = waiting(P::Bite);
    RandomSource random;
    random.queueDraw(c.r);
    AnglerClick(state, catalog, random);
    EXPECT_EQ(state.fishIndex, c.fish) << c.r;
  }
}

// With a fish on the line a click is a pull whatever state is on screen:
// below tension 0 it loses the fish, from 0 on it raises the level or lands
// the fish; a pull-3 fish tumbles her first.
TEST(AnglerClick, FishOnTheLineEveryState) {
  struct Case {
    const char* what;
    std::int16_t fish, level, tension;
    P next;
    std::int16_t levelAfter, tensionAfter;
  };
  const std::vector<Case> cases = {
      {"lost at -1, pull 3", kSunfish, 2, -1, P::Tumble, 2, -1},
      {"lost at -1, pull 1", kGoldfish, 1, -1, P::Escaped, 1, -1},
      {"lost at -14, pull 2", kMermaid, 3, -14, P::Escaped, 3, -14},
      {"good at exactly 0", kCoelacanth, 1, 0, P::Reel2, 2, -3},
      {"good at 14", kMermaid, 1, 14, P::Reel2, 2, -2},
      {"level 2 to 3", kCoelacanth, 2, 5, P::Reel3, 3, -3},
      {"landed at level 3, pull 3", kCoelacanth, 3, 0, P::Tumble, 99, -3},
      {"landed at level 3, pull 2", kMermaid, 3, 1, P::Caught, 99, -2},
      {"landed at level 2, levels 2, pull 2", kSeagull, 2, 0, P::Caught, 99, -2},
      {"landed at level 2, levels 2, pull 1", kGoldfish, 2, 12, P::Caught, 99, -1},
      {"a second click after landing, pull 2", kSeagull, 99, -2, P::Escaped, 99, -2},
      {"a second click after landing, pull 3", kCoelacanth, 99, -3, P::Tumble, 99, -3},
  };
  const FishCatalog& catalog = filledCatalog();
  for (const Case& c : cases) {
    for (const P shown : kAllStates) {
      SCOPED_TRACE(testing::Message() << c.what << " in " << phaseName(shown));
      AnglerState state = waiting(shown);
      state.fishIndex = c.fish;
      state.fightLevel = c.level;
      state.tension = c.tension;
      RandomSource random;
      random.queueDraw(kUntouched);

      AnglerClick(state, catalog, random);

      AnglerState expected = waiting(shown);
      expected.fishIndex = c.fish;
      expected.boredRounds = 0;
      expected.nextState = c.next;
      expected.delayTicks = 0;
      expected.fightLevel = c.levelAfter;
      expected.tension = c.tensionAfter;
      EXPECT_EQ(state, expected);
      EXPECT_EQ(random.next(), kUntouched) << "a pull draws nothing";
    }
  }
}

// Two clicks between the same two ticks: the second finds the tension the
// first left and loses the fish.
TEST(AnglerClick, SecondClickAfterAGoodPullLoses) {
  const FishCatalog& catalog = filledCatalog();
  RandomSource random;
  AnglerState state = waiting(P::Reel1);
  state.fishIndex = kMermaid;
  state.fightLevel = 1;
  state.tension = 0;
  AnglerClick(state, catalog, random);
  EXPECT_EQ(state.nextState, P::Reel2);
  AnglerClick(state, catalog, random);
  EXPECT_EQ(state.nextState, P::Escaped);
  EXPECT_EQ(state.fightLevel, 2);
}

// The walk moves the tension by -4 to +4; the band of level L is L - 15 to
// 15 - L with both ends inside; leaving it costs a level, or the fish at
// level 1 whatever its pull; the line swings by pull times the new tension.
TEST(TensionWalk, BandEdges) {
  struct Case {
    std::int16_t fish, level, tension;
    int step;
    P next;
    std::int16_t delay, levelAfter, tensionAfter, swing;
  };
  const std::vector<Case> cases = {
      // Inside the band the fight goes on as it was.
      {kCoelacanth, 3, 8, +4, P::Reel3, 9, 3, 12, 36},
      {kCoelacanth, 3, -8, -4, P::Reel3, 9, 3, -12, -36},
      {kMermaid, 2, 9, +4, P::Reel2, 9, 2, 13, 26},
      {kMermaid, 2, -9, -4, P::Reel2, 9, 2, -13, -26},
      {kCoelacanth, 1, 10, +4, P::Reel1, 9, 1, 14, 42},
      {kCoelacanth, 1, -10, -4, P::Reel1, 9, 1, -14, -42},
      {kGoldfish, 1, 0, 0, P::Reel1, 9, 1, 0, 0},
      {kGoldfish, 1, 3, -4, P::Reel1, 9, 1, -1, -1},
      // One past an end.
      {kCoelacanth, 3, 9, +4, P::Reel2, 0, 2, 0, 0},
      {kCoelacanth, 3, -12, -1, P::Reel2, 0, 2, 0, 0},
      {kMermaid, 2, 13, +1, P::Reel1, 0, 1, 0, 0},
      {kMermaid, 2, -10, -4, P::Reel1, 0, 1, 0, 0},
      {kCoelacanth, 1, -11, -4, P::Escaped, 0, 1, 0, 0},
      {kCoelacanth, 1, 14, +1, P::Escaped, 0, 1, 0, 0},
      {kGoldfish, 1, -14, -4, P::Escaped, 0, 1, 0, 0},
  };
  const FishCatalog& catalog = filledCatalog();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "fish " << c.fish << " level " << c.level << " tension "
                                    << c.tension << " step " << c.step);
    AnglerState start = waiting(reelPhase(c.level));
    start.nextState = reelPhase(c.level);
    start.delayTicks = 9;
    start.fishIndex = c.fish;
    start.fightLevel = c.level;
    start.tension = c.tension;
    RandomSource random;
    random.queueDraw(walkStep(c.step));
    random.queueDraw(kUntouched);

    AnglerState state = start;
    TensionWalk(state, catalog, random);

    AnglerState expected = start;
    expected.nextState = c.next;
    expected.delayTicks = c.delay;
    expected.fightLevel = c.levelAfter;
    expected.tension = c.tensionAfter;
    expected.lineSwing = c.swing;
    EXPECT_EQ(state, expected);
    EXPECT_EQ(random.next(), kUntouched) << "the walk draws exactly once";
  }
}

// Every one of the nine steps is reached by its ninth of the draws.
TEST(TensionWalk, NineEvenSteps) {
  const FishCatalog& catalog = filledCatalog();
  for (int k = 0; k < 9; ++k) {
    for (const double r : {k / 9.0, (k + 0.999) / 9.0}) {
      AnglerState state = waiting(P::Reel1);
      state.fightLevel = 1;
      state.tension = 0;
      state.fishIndex = kGoldfish;
      RandomSource random;
      random.queueDraw(r);
      TensionWalk(state, catalog, random);
      EXPECT_EQ(state.tension, k - 4) << r;
    }
  }
}

// The snack break is accepted only while she sits idle, bored or snacking.
TEST(RequestSnack, AcceptedOnlyInIdleBoredSnack) {
  for (const P shown : kAllStates) {
    SCOPED_TRACE(phaseName(shown));
    AnglerState state = waiting(shown);
    const bool accepts = shown == P::Idle || shown == P::Bored || shown == P::Snack;
    EXPECT_EQ(RequestSnack(state), accepts);
    AnglerState expected = waiting(shown);
    if (accepts) {
      expected.nextState = P::Snack;
      expected.delayTicks = 0;
    }
    EXPECT_EQ(state, expected);
  }
}

// A card request sets the fish, the card and no delay, and touches nothing
// else, so a fight in progress goes on.
TEST(ShowFishCard, InRangeShowsTheCard) {
  for (const std::int16_t index : std::initializer_list<std::int16_t>{0, 4, 13, 15}) {
    AnglerState state = waiting(P::Reel2);
    state.fightLevel = 2;
    state.tension = -1;
    ShowFishCard(state, index);
    AnglerState expected = waiting(P::Reel2);
    expected.fightLevel = 2;
    expected.tension = -1;
    expected.fishIndex = index;
    expected.nextState = P::FishCard;
    expected.delayTicks = 0;
    EXPECT_EQ(state, expected) << index;
  }
}

// An index outside the catalog has no card and no entry: the request is
// ignored.
TEST(ShowFishCard, OutOfRangeIgnored) {
  for (const std::int16_t index : std::initializer_list<std::int16_t>{-1, 16, 99, -32768, 32767}) {
    AnglerState state = waiting(P::Idle);
    ShowFishCard(state, index);
    EXPECT_EQ(state, waiting(P::Idle)) << index;
  }
}

// The catalog's fixed identities: three fish of pull 3, six of two levels,
// and the names the log writes.
TEST(FishCatalog, FixedEntries) {
  const FishCatalog& catalog = filledCatalog();
  std::vector<int> strong, twoLevels;
  for (int i = 0; i < FishCatalog::kSize; ++i) {
    const auto at = static_cast<size_t>(i);
    EXPECT_GE(catalog.pulls[at], 1);
    EXPECT_LE(catalog.pulls[at], 3);
    if (catalog.pulls[at] == 3) strong.push_back(i);
    if (catalog.levels[at] == 2) twoLevels.push_back(i);
    EXPECT_TRUE(catalog.levels[at] == 2 || catalog.levels[at] == 3);
  }
  EXPECT_EQ(strong, (std::vector<int>{1, 9, 13}));
  EXPECT_EQ(twoLevels, (std::vector<int>{3, 4, 5, 7, 11, 12}));
  EXPECT_EQ(catalog.names[0].toUtf8(), "人魚さん");
  EXPECT_EQ(catalog.names[4].toUtf8(), "うみねこ");
  EXPECT_EQ(catalog.names[13].toUtf8(), "シーラカンス");
  EXPECT_EQ(catalog.names[15].toUtf8(), "ウミイグアナ");
  EXPECT_EQ(catalog.names[10].length(), 9);
}

}  // namespace
}  // namespace pelorin
