#include "game/AnglerTable.h"

#include <array>
#include <stdexcept>

#include "toolkit/SheetLayout.h"

namespace pelorin {

namespace {

using P = AnglerPhase;
namespace sprite = sheet_layout::sprite;
namespace line = sheet_layout::line;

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

constexpr SheetCell pic(const SheetRect& rect) { return cellOf(Sheet::Sprite, rect); }
// The first card; the step picks the card of the fish.
constexpr SheetCell kCard = cellOf(Sheet::FishCard, sheet_layout::card::kCard.first);
constexpr LineAnchors anchors(const SceneLine& at) {
  return LineAnchors{static_cast<std::int16_t>(at.topX), static_cast<std::int16_t>(at.topY),
                     static_cast<std::int16_t>(at.bottomX)};
}
constexpr auto kNone = std::nullopt;
constexpr bool o = false, X = true;

// Indexed by the state's number.
// clang-format off
constexpr std::array<AnglerRow, 12> kTable = {{
//  picture                 line anchors          next         delay hides frozen caption        bite  log  ends restart action
  {pic(sprite::kIdle),      anchors(line::kIdle),  P::Bored,    100,  o,    o,     kNone,         o,    o,   o,   o,      rollForBite},   // Idle
  {pic(sprite::kBored),     anchors(line::kBored), P::Idle,     100,  o,    o,     kNone,         o,    o,   o,   o,      countBoredom},  // Bored
  {pic(sprite::kAway),      anchors(line::kAway),  kNone,       1000, o,    o,     Caption::Away, o,    o,   o,   o,      nullptr},       // Away
  {pic(sprite::kSnack),     anchors(line::kSnack), P::Idle,     500,  o,    o,     kNone,         o,    o,   o,   o,      nullptr},       // Snack
  {pic(sprite::kBite),      anchors(line::kBite),  P::Bored,    30,   o,    o,     Caption::Bite, X,    o,   o,   o,      nullptr},       // Bite
  {pic(sprite::kReel1),     anchors(line::kReel1), kNone,       0,    o,    o,     kNone,         o,    o,   o,   o,      pullAtNothing}, // Reel1
  {pic(sprite::kReel2),     anchors(line::kReel2), kNone,       0,    o,    o,     kNone,         o,    o,   o,   o,      nullptr},       // Reel2
  {pic(sprite::kReel3),     anchors(line::kReel3), kNone,       0,    o,    o,     kNone,         o,    o,   o,   o,      nullptr},       // Reel3
  {pic(sprite::kTumble),    kNone,                 kNone,       15,   X,    o,     kNone,         o,    o,   o,   o,      pickOutcome},   // Tumble
  {pic(sprite::kEscaped),   kNone,                 P::Bored,    40,   X,    X,     kNone,         o,    o,   X,   X,      nullptr},       // Escaped
  {pic(sprite::kCaught),    kNone,                 P::FishCard, 30,   X,    X,     kNone,         o,    X,   X,   X,      nullptr},       // Caught
  {kCard,                   kNone,                 P::Idle,     30,   X,    X,     kNone,         o,    o,   o,   X,      nullptr},       // FishCard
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
