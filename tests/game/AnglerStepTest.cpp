#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/AnglerRig.h"
#include "game/AnglerStep.h"

namespace pelorin {
namespace {

// Writes down every request a step makes, in order.
class RecordingRequests final : public AnglerRequests {
 public:
  bool sound = true;
  std::vector<std::string> log;

  void setCaption(Caption caption) override {
    log.push_back(caption == Caption::Title  ? "caption title"
                  : caption == Caption::Away ? "caption away"
                                             : "caption bite");
  }
  bool soundTicked() const override { return sound; }
  void playBiteSound() override { log.push_back("sound"); }
  void appendCatchRecord(std::int16_t fishIndex) override {
    log.push_back("append " + std::to_string(fishIndex));
  }
  void paintStatePicture(const SheetCell& cell) override {
    log.push_back(std::string("paint ") + (cell.sheet == Sheet::Sprite ? "sprite " : "card ") +
                  std::to_string(cell.srcX) + "," + std::to_string(cell.srcY) + " " +
                  std::to_string(cell.width) + "x" + std::to_string(cell.height) + " at " +
                  std::to_string(cell.destX) + "," + std::to_string(cell.destY));
  }
};

// Every field set to a value no step would choose, so that a field a row
// leaves alone shows as unchanged.
AnglerState before(AnglerPhase next) {
  AnglerState s;
  s.animTick = 33;
  s.shownState = AnglerPhase::Snack;
  s.nextState = next;
  s.fightLevel = 0;
  s.tension = 5;
  s.delayTicks = 0;
  s.boredRounds = 4;
  s.lineTopX = 1;
  s.lineTopY = 2;
  s.lineBottomX = 3;
  s.lineSwing = 7;
  s.fishIndex = 6;
  return s;
}

struct StepCase {
  const char* what;
  AnglerState start;
  std::vector<double> draws;
  bool sound;
  // The changes the row makes to the start, over shownState := nextState.
  std::function<void(AnglerState&)> changes;
  std::vector<std::string> requests;
};

void line(AnglerState& s, std::int16_t topX, std::int16_t topY, std::int16_t bottomX) {
  s.lineTopX = topX;
  s.lineTopY = topY;
  s.lineBottomX = bottomX;
}

void next(AnglerState& s, AnglerPhase phase, std::int16_t delay) {
  s.nextState = phase;
  s.delayTicks = delay;
}

AnglerState with(AnglerState s, const std::function<void(AnglerState&)>& change) {
  change(s);
  return s;
}

// Each row of the state table: the picture, the line, the next state and its
// delay, the rolls, the captions, the sound and the catch, and nothing else.
TEST(AnglerStep, EveryRowOfTheTable) {
  using P = AnglerPhase;
  // clang-format off
  const std::vector<StepCase> cases = {
      {"Idle, no bite", before(P::Idle), {drawFor(1, 3)}, true,
       [](AnglerState& s) { line(s, 32, 0, 24); next(s, P::Bored, 100); },
       {"caption title", "paint sprite 0,0 152x136 at 0,0"}},
      {"Idle, no bite at the top roll", before(P::Idle), {drawFor(2, 3)}, true,
       [](AnglerState& s) { line(s, 32, 0, 24); next(s, P::Bored, 100); },
       {"caption title", "paint sprite 0,0 152x136 at 0,0"}},
      {"Idle, a bite at once", before(P::Idle), {0.0, 0.0}, true,
       [](AnglerState& s) { line(s, 32, 0, 24); next(s, P::Bite, 0); },
       {"caption title", "paint sprite 0,0 152x136 at 0,0"}},
      {"Idle, a bite at the last moment", before(P::Idle), {0.33, 0.9999}, true,
       [](AnglerState& s) { line(s, 32, 0, 24); next(s, P::Bite, 149); },
       {"caption title", "paint sprite 0,0 152x136 at 0,0"}},
      {"Bored, counting", before(P::Bored), {}, true,
       [](AnglerState& s) { line(s, 32, 0, 24); next(s, P::Idle, 100); s.boredRounds = 5; },
       {"caption title", "paint sprite 0,136 152x136 at 0,0"}},
      {"Bored, the eleventh", with(before(P::Bored), [](AnglerState& s) { s.boredRounds = 10; }),
       {}, true,
       [](AnglerState& s) { line(s, 32, 0, 24); next(s, P::Idle, 100); s.boredRounds = 11; },
       {"caption title", "paint sprite 0,136 152x136 at 0,0"}},
      {"Bored, the twelfth goes away",
       with(before(P::Bored), [](AnglerState& s) { s.boredRounds = 11; }), {}, true,
       [](AnglerState& s) { line(s, 32, 0, 24); next(s, P::Away, 100); },
       {"caption title", "paint sprite 0,136 152x136 at 0,0"}},
      {"Away", before(P::Away), {}, true,
       [](AnglerState& s) { line(s, 32, 0, 24); s.delayTicks = 1000; },
       {"caption title", "caption away", "paint sprite 304,136 152x136 at 0,0"}},
      {"Snack", before(P::Snack), {}, true,
       [](AnglerState& s) { line(s, 32, 0, 24); next(s, P::Idle, 500); },
       {"caption title", "paint sprite 0,272 152x136 at 0,0"}},
      {"Bite with the sound ticked", before(P::Bite), {}, true,
       [](AnglerState& s) { line(s, 16, 8, 20); next(s, P::Bored, 30); },
       {"caption title", "sound", "caption bite", "paint sprite 152,0 152x136 at 0,0"}},
      {"Bite without the sound", before(P::Bite), {}, false,
       [](AnglerState& s) { line(s, 16, 8, 20); next(s, P::Bored, 30); },
       {"caption title", "caption bite", "paint sprite 152,0 152x136 at 0,0"}},
      {"Reel1, a pull at nothing", before(P::Reel1), {}, true,
       [](AnglerState& s) { line(s, 51, 2, 24); next(s, P::Bored, 5); },
       {"caption title", "paint sprite 152,136 152x136 at 0,0"}},
      {"Reel1 in a fight", with(before(P::Reel1), [](AnglerState& s) { s.fightLevel = 1; }), {},
       true, [](AnglerState& s) { line(s, 51, 2, 24); },
       {"caption title", "paint sprite 152,136 152x136 at 0,0"}},
      {"Reel2", with(before(P::Reel2), [](AnglerState& s) { s.fightLevel = 2; }), {}, true,
       [](AnglerState& s) { line(s, 20, 24, 0); },
       {"caption title", "paint sprite 152,272 152x136 at 0,0"}},
      {"Reel3", with(before(P::Reel3), [](AnglerState& s) { s.fightLevel = 3; }), {}, true,
       [](AnglerState& s) { line(s, 30, 1, 10); },
       {"caption title", "paint sprite 304,272 152x136 at 0,0"}},
      {"Tumble after a landing", with(before(P::Tumble), [](AnglerState& s) { s.fightLevel = 99; }),
       {}, true, [](AnglerState& s) { next(s, P::Caught, 15); s.fightLevel = 0; },
       {"caption title", "paint sprite 304,0 152x136 at 0,0"}},
      {"Tumble after a lost fish",
       with(before(P::Tumble), [](AnglerState& s) { s.fightLevel = 2; }), {}, true,
       [](AnglerState& s) { next(s, P::Escaped, 15); s.fightLevel = 0; },
       {"caption title", "paint sprite 304,0 152x136 at 0,0"}},
      {"Escaped", with(before(P::Escaped), [](AnglerState& s) { s.fightLevel = 1; }), {}, true,
       [](AnglerState& s) {
         next(s, P::Bored, 40); s.animTick = 0; s.fightLevel = 0; s.lineSwing = 0;
       },
       {"caption title", "paint sprite 0,408 152x152 at 0,0"}},
      {"Caught", with(before(P::Caught), [](AnglerState& s) { s.fishIndex = 13; }), {}, true,
       [](AnglerState& s) {
         next(s, P::FishCard, 30); s.animTick = 0; s.fightLevel = 0; s.lineSwing = 0;
       },
       {"caption title", "append 13", "paint sprite 152,408 152x152 at 0,0"}},
      {"FishCard", with(before(P::FishCard), [](AnglerState& s) { s.fishIndex = 13; }), {}, true,
       [](AnglerState& s) { next(s, P::Idle, 30); s.animTick = 0; },
       {"caption title", "paint card 144,408 144x136 at 4,4"}},
  };
  // clang-format on
  constexpr double kUntouched = 0.625;
  for (const StepCase& c : cases) {
    SCOPED_TRACE(c.what);
    AnglerState state = c.start;
    RandomSource random;
    for (const double r : c.draws) random.queueDraw(r);
    random.queueDraw(kUntouched);
    RecordingRequests requests;
    requests.sound = c.sound;

    AnglerStep(state, random, requests);

    AnglerState expected = c.start;
    expected.shownState = c.start.nextState;
    c.changes(expected);
    EXPECT_EQ(state, expected);
    EXPECT_EQ(requests.log, c.requests);
    EXPECT_EQ(random.next(), kUntouched) << "the step made other draws than its own";
  }
}

// The card of a fish is the cell of its index on the four-by-four sheet.
TEST(AnglerStep, CardCellOfEachIndex) {
  struct Case {
    std::int16_t index;
    int x, y;
  };
  for (const Case& c :
       std::vector<Case>{{0, 0, 0}, {3, 432, 0}, {4, 0, 136}, {13, 144, 408}, {15, 432, 408}}) {
    EXPECT_EQ(stateCell(AnglerPhase::FishCard, c.index),
              (SheetCell{Sheet::FishCard, c.x, c.y, 144, 136, 4, 4}))
        << c.index;
  }
}

}  // namespace
}  // namespace pelorin
