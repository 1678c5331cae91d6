#include "game/AnglerTable.h"

#include <array>
#include <stdexcept>

namespace pelorin {

namespace {

using P = AnglerPhase;

void goTo(AnglerState& state, AnglerPhase next, std::int16_t delay) {
  state.nextState = next;
  state.delayTicks = delay;
}

// One time in three a fish bites, 1 to 150 ticks from now.
void rollForBite(AnglerState& state, RandomSource& random) {
  if (random.roll(3) == 0) goTo(state, P::Bite, static_cast<std::int16_t>(random.roll(150)));
}

// Only a click resets the count, so the twelfth bored spell since one sends
// her away.
void countBoredom(AnglerState& state, RandomSource&) {
  if (state.boredRounds >= 11) goTo(state, P::Away, 100);
  if (state.boredRounds <= 10) ++state.boredRounds;
}

void pickOutcome(AnglerState& state, RandomSource&) {
  state.nextState = state.fightLevel == kLanded ? P::Caught : P::Escaped;
  state.fightLevel = 0;
}

void pullAtNothing(AnglerState& state, RandomSource&) {
  if (state.fightLevel == 0) goTo(state, P::Bored, 5);
}

constexpr SheetCell scene(int x, int y) { return SheetCell{Sheet::Sprite, x, y, 152, 136, 0, 0}; }
constexpr SheetCell tall(int x, int y) { return SheetCell{Sheet::Sprite, x, y, 152, 152, 0, 0}; }
constexpr SheetCell kCard{Sheet::FishCard, 0, 0, 144, 136, 4, 4};
constexpr LineAnchors kResting{32, 0, 24};
constexpr auto kNone = std::nullopt;
constexpr bool o = false, X = true;

// Indexed by the state's number.
// clang-format off
constexpr std::array<AnglerRow, 12> kTable = {{
//  picture           line anchors        next         delay hides frozen caption        bite  log  ends restart action
  {scene(0, 0),     kResting,             P::Bored,    100,  o,    o,     kNone,         o,    o,   o,   o,      rollForBite},   // Idle
  {scene(0, 136),   kResting,             P::Idle,     100,  o,    o,     kNone,         o,    o,   o,   o,      countBoredom},  // Bored
  {scene(304, 136), kResting,             kNone,       1000, o,    o,     Caption::Away, o,    o,   o,   o,      nullptr},       // Away
  {scene(0, 272),   kResting,             P::Idle,     500,  o,    o,     kNone,         o,    o,   o,   o,      nullptr},       // Snack
  {scene(152, 0),   LineAnchors{16, 8, 20}, P::Bored,  30,   o,    o,     Caption::Bite, X,    o,   o,   o,      nullptr},       // Bite
  {scene(152, 136), LineAnchors{51, 2, 24}, kNone,     0,    o,    o,     kNone,         o,    o,   o,   o,      pullAtNothing}, // Reel1
  {scene(152, 272), LineAnchors{20, 24, 0}, kNone,     0,    o,    o,     kNone,         o,    o,   o,   o,      nullptr},       // Reel2
  {scene(304, 272), LineAnchors{30, 1, 10}, kNone,     0,    o,    o,     kNone,         o,    o,   o,   o,      nullptr},       // Reel3
  {scene(304, 0),   kNone,                kNone,       15,   X,    o,     kNone,         o,    o,   o,   o,      pickOutcome},   // Tumble
  {tall(0, 408),    kNone,                P::Bored,    40,   X,    X,     kNone,         o,    o,   X,   X,      nullptr},       // Escaped
  {tall(152, 408),  kNone,                P::FishCard, 30,   X,    X,     kNone,         o,    X,   X,   X,      nullptr},       // Caught
  {kCard,           kNone,                P::Idle,     30,   X,    X,     kNone,         o,    o,   o,   X,      nullptr},       // FishCard
}};
// clang-format on

constexpr std::array<AnglerPhase, 3> kReelPhases = {P::Reel1, P::Reel2, P::Reel3};

}  // namespace

const AnglerRow& anglerRow(AnglerPhase phase) {
  return kTable.at(static_cast<std::size_t>(static_cast<std::int16_t>(phase)));
}

AnglerPhase reelPhase(std::int16_t fightLevel) {
  return kReelPhases.at(static_cast<std::size_t>(fightLevel - 1));
}

}  // namespace pelorin
