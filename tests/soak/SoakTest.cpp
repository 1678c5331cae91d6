// Seven simulated days of play by a player who lands fish often, with clicks
// at random moments and the catch log view opened now and then: the angler's
// invariants hold after every tick, every catch is in the log exactly once,
// and memory stays flat.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "front/pictures/PictureAssets.h"
#include "front/sim/ScenarioRunner.h"
#include "tests/support/ScratchFolder.h"

namespace {

// Live heap bytes of this test program, counted by its own operator new.
std::atomic<std::int64_t> liveBytes{0};

}  // namespace

// Kept out of line: inlined, the compiler would see a delete reach before the
// block its own new handed out, and warn of it.
[[gnu::noinline]] void* operator new(std::size_t size) {
  void* block = std::malloc(size + sizeof(std::max_align_t));
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  liveBytes += static_cast<std::int64_t>(size);
  return static_cast<char*>(block) + sizeof(std::max_align_t);
}

[[gnu::noinline]] void operator delete(void* pointer) noexcept {
  if (!pointer) return;
  void* block = static_cast<char*>(pointer) - sizeof(std::max_align_t);
  liveBytes -= static_cast<std::int64_t>(*static_cast<std::size_t*>(block));
  std::free(block);
}

void operator delete(void* pointer, std::size_t) noexcept { operator delete(pointer); }

namespace pelorin {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kTicksPerDay = 864'000;

void expectInvariants(const AnglerState& s, std::int64_t tick) {
  SCOPED_TRACE("tick " + std::to_string(tick));
  ASSERT_GE(number(s.shownState), 0);
  ASSERT_LE(number(s.shownState), 11);
  ASSERT_GE(number(s.nextState), 0);
  ASSERT_LE(number(s.nextState), 11);
  ASSERT_GE(s.delayTicks, 0);
  ASSERT_GE(s.boredRounds, 0);
  ASSERT_LE(s.boredRounds, 11);
  ASSERT_GE(s.animTick, 0);
  ASSERT_LE(s.animTick, 67);
  if (s.fightLevel >= 1 && s.fightLevel <= 3) {
    ASSERT_GE(s.tension, -14);
    ASSERT_LE(s.tension, 14);
    ASSERT_GE(s.lineSwing, -42);
    ASSERT_LE(s.lineSwing, 42);
  }
}

std::int64_t lineCount(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::int64_t lines = 0;
  for (std::string line; std::getline(in, line);) ++lines;
  return lines;
}

// A player who watches the line. She hooks a bite after a moment's reaction,
// closing the view first when it is open, and pulls each level once the line
// has swung back to its resting place or right of it, a tick or two later
// than she could. Now and then she does something else: a click at a random
// spot and moment (which may cost her a fish), the view opened, a card looked
// at, the view's button pressed.
class Player {
 public:
  explicit Player(ScenarioRunner& runner) : runner_(runner) {}

  // What she does after a tick, in the runner's words.
  std::vector<std::string> moves() {
    const AnglerState& s = runner_.form().anglerState();
    std::vector<std::string> said;
    if (s.shownState == AnglerPhase::Bite && s.fightLevel == 0) {
      if (reaction_ < 0) reaction_ = std::uniform_int_distribution<int>(0, 20)(random_);
      if (reaction_-- == 0) {
        if (runner_.controls().list1.visible()) said.push_back("click 80 136");
        said.push_back("click 100 40");
      }
      return said;
    }
    reaction_ = -1;
    const bool fighting = s.fightLevel >= 1 && s.fightLevel <= 3;
    if (fighting && s.tension >= 0 && percent(random_) < 5000) {
      said.push_back("click 100 40");
      return said;
    }
    const int roll = percent(random_);
    if (roll < 40) {
      said.push_back("click " + std::to_string(40 + roll) + " 60");
    } else if (roll == 40) {
      said.push_back("dblclick 10 100");
    } else if (roll == 41) {
      said.push_back("select " + std::to_string(random_() % 50));
      said.push_back("dblclick 20 20");
    } else if (roll == 42) {
      said.push_back("click 80 136");
    }
    return said;
  }

 private:
  ScenarioRunner& runner_;
  std::mt19937_64 random_{42};
  std::uniform_int_distribution<int> percent{0, 9999};
  int reaction_ = -1;
};

TEST(Soak, SevenDaysOfPlayKeepEveryInvariantAndEveryCatch) {
  const fs::path folder = test::withDefaultMessages(test::scratchFolder("soak"));

  const PictureSet pictures = loadPictureSet();
  // Decoded at the first catch, once, whenever that comes: not growth.
  pictures.fishCardSheet.get();
  std::ostringstream out, errors;
  ScenarioRunner runner(folder, pictures, out, errors);
  int line = 0;
  const auto say = [&](const std::string& command) {
    ASSERT_TRUE(runner.runLine(command, ++line)) << command << "\n" << errors.str() << out.str();
  };
  say("clock 2026-12-28 08:00:00");
  say("seed 20261220");
  say("start");

  Player player(runner);
  std::int64_t bites = 0;
  std::int64_t catches = 0;
  std::int64_t bytesAfterFirstDay = 0;
  AnglerPhase lastShown = runner.form().anglerState().shownState;
  for (std::int64_t tick = 0; tick < 7 * kTicksPerDay; ++tick) {
    say("run 100");
    const AnglerState& s = runner.form().anglerState();
    expectInvariants(s, tick);
    if (s.shownState != lastShown && s.shownState == AnglerPhase::Bite) ++bites;
    if (s.shownState != lastShown && s.shownState == AnglerPhase::Caught) ++catches;
    lastShown = s.shownState;
    for (const std::string& move : player.moves()) say(move);
    out.str("");
    if (tick == kTicksPerDay) bytesAfterFirstDay = liveBytes;
  }
  std::cout << "[ FIGURES  ] " << bites << " bites, " << catches << " catches in seven days\n";
  RecordProperty("catches", std::to_string(catches));
  // A bite comes every minute and a half or so; she hooks nearly every one
  // and lands most of what she hooks (6476 of 7451 bites as written).
  EXPECT_GE(catches, 5000);
  EXPECT_GE(catches * 4, bites * 3);
  EXPECT_EQ(lineCount(folder / "qelpin.dat"), catches);
  // The list holds the log's records while the view has been opened; allow
  // for the records landed since the first day.
  const std::int64_t growth = liveBytes - bytesAfterFirstDay;
  EXPECT_LT(growth, 200 * catches + 64 * 1024) << "live heap grew by " << growth << " bytes";
}

}  // namespace
}  // namespace pelorin
