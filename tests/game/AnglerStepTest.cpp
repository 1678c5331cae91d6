#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/AnglerStep.h"
#include "tests/support/AnglerRig.h"
#include "toolkit/SheetLayout.h"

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
  void paintStatePicture(const SheetCell&) override { log.push_back("paint"); }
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

void next(AnglerState& s, AnglerPhase phase, std::int16_t delay) {
  s.nextState = phase;
  s.delayTicks = delay;
}

AnglerState with(AnglerState s, const std::function<void(AnglerState&)>& change) {
  change(s);
  return s;
}

struct ActionCase {
  const char* what;
  AnglerState start;
  std::vector<double> draws;
  // What the step decides, over what every step of that state does.
  std::function<void(AnglerState&)> decided;
};

// The four steps that decide something: Idle's bite roll, Bored's count,
// Tumble's pick and the pull at nothing. Each takes exactly its own draws.
TEST(AnglerStep, TheDecidingSteps) {
  using P = AnglerPhase;
  // clang-format off
  const std::vector<ActionCase> cases = {
      {"Idle, no bite", before(P::Idle), {drawFor(1, 3)},
       [](AnglerState& s) { next(s, P::Bored, 100); }},
      {"Idle, no bite at the top roll", before(P::Idle), {drawFor(2, 3)},
       [](AnglerState& s) { next(s, P::Bored, 100); }},
      {"Idle, a bite at once", before(P::Idle), {0.0, 0.0},
       [](AnglerState& s) { next(s, P::Bite, 0); }},
      {"Idle, a bite at the last moment", before(P::Idle), {0.33, 0.9999},
       [](AnglerState& s) { next(s, P::Bite, 149); }},
      {"Bored, counting", before(P::Bored), {},
       [](AnglerState& s) { next(s, P::Idle, 100); s.boredRounds = 5; }},
      {"Bored, the eleventh", with(before(P::Bored), [](AnglerState& s) { s.boredRounds = 10; }), {},
       [](AnglerState& s) { next(s, P::Idle, 100); s.boredRounds = 11; }},
      {"Bored, the twelfth goes away", with(before(P::Bored), [](AnglerState& s) { s.boredRounds = 11; }), {},
       [](AnglerState& s) { next(s, P::Away, 100); }},
      {"Reel1, a pull at nothing", before(P::Reel1), {},
       [](AnglerState& s) { next(s, P::Bored, 5); }},
      {"Reel1 in a fight shows itself again", with(before(P::Reel1), [](AnglerState& s) { s.fightLevel = 1; }), {},
       [](AnglerState&) {}},
      {"Tumble after a landing", with(before(P::Tumble), [](AnglerState& s) { s.fightLevel = 99; }), {},
       [](AnglerState& s) { next(s, P::Caught, 15); s.fightLevel = 0; }},
      {"Tumble after a lost fish", with(before(P::Tumble), [](AnglerState& s) { s.fightLevel = 2; }), {},
       [](AnglerState& s) { next(s, P::Escaped, 15); s.fightLevel = 0; }},
  };
  // clang-format on
  for (const ActionCase& c : cases) {
    SCOPED_TRACE(c.what);
    AnglerState state = c.start;
    RandomSource random;
    for (const double r : c.draws) random.queueDraw(r);
    random.queueDraw(kUntouched);
    RecordingRequests requests;

    AnglerStep(state, random, requests);

    AnglerState expected = c.start;
    expected.shownState = c.start.nextState;
    const AnglerRow& row = anglerRow(expected.shownState);
    if (row.line) {
      expected.lineTopX = row.line->topX;
      expected.lineTopY = row.line->topY;
      expected.lineBottomX = row.line->bottomX;
    }
    c.decided(expected);
    EXPECT_EQ(state, expected);
    EXPECT_EQ(random.next(), kUntouched) << "the step made other draws than its own";
  }
}

// What a step asks for, in order: the title first and the picture last; the
// bite rings (when ticked) before its caption; a catch is logged before
// anything of it shows; the states that end a fight clear it.
TEST(AnglerStep, RequestsAndTheEndOfAFight) {
  using P = AnglerPhase;
  struct Case {
    const char* what;
    AnglerPhase state;
    bool sound;
    std::vector<std::string> requests;
    bool clearsFight;
    bool restartsAmbient;
  };
  const std::vector<Case> cases = {
      {"Idle", P::Idle, true, {"caption title", "paint"}, false, false},
      {"Away", P::Away, true, {"caption title", "caption away", "paint"}, false, false},
      {"Bite ticked",
       P::Bite,
       true,
       {"caption title", "sound", "caption bite", "paint"},
       false,
       false},
      {"Bite unticked", P::Bite, false, {"caption title", "caption bite", "paint"}, false, false},
      {"Reel3", P::Reel3, true, {"caption title", "paint"}, false, false},
      {"Escaped", P::Escaped, true, {"caption title", "paint"}, true, true},
      {"Caught", P::Caught, true, {"caption title", "append 6", "paint"}, true, true},
      {"FishCard", P::FishCard, true, {"caption title", "paint"}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AnglerState state = with(before(c.state), [](AnglerState& s) { s.fightLevel = 2; });
    RandomSource random;
    random.queueDraw(0.9);
    RecordingRequests requests;
    requests.sound = c.sound;
    AnglerStep(state, random, requests);
    EXPECT_EQ(requests.log, c.requests);
    EXPECT_EQ(state.fightLevel, c.clearsFight ? 0 : 2);
    EXPECT_EQ(state.lineSwing, c.clearsFight ? 0 : 7);
    EXPECT_EQ(state.animTick, c.restartsAmbient ? 0 : 33);
    EXPECT_EQ(state.tension, 5) << "no step touches the tension";
    EXPECT_EQ(state.fishIndex, 6) << "no step touches the fish";
  }
}

// The card of a fish is the cell of its index on the four-by-four sheet.
TEST(AnglerStep, CardCellOfEachIndex) {
  struct Case {
    std::int16_t index;
    int column, row;
  };
  for (const Case& c : std::vector<Case>{{0, 0, 0}, {3, 3, 0}, {4, 0, 1}, {13, 1, 3}, {15, 3, 3}}) {
    EXPECT_EQ(stateCell(AnglerPhase::FishCard, c.index),
              cellOf(Sheet::FishCard, sheet_layout::card::kCard.at(c.column, c.row)))
        << c.index;
  }
}

}  // namespace
}  // namespace pelorin
