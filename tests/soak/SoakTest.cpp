// Seven simulated days of play with clicks at random moments and the catch
// log view opened now and then: the angler's invariants hold after every
// tick, every catch is in the log exactly once, and memory stays flat.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <sstream>
#include <string>

#include "front/common/PictureAssets.h"
#include "front/sim/ScenarioRunner.h"
#include "tests/support/ScratchFolder.h"

namespace {

// Live heap bytes of this test program, counted by its own operator new.
std::atomic<std::int64_t> liveBytes{0};

}  // namespace

void* operator new(std::size_t size) {
  void* block = std::malloc(size + sizeof(std::max_align_t));
  if (!block) throw std::bad_alloc();
  *static_cast<std::size_t*>(block) = size;
  liveBytes += static_cast<std::int64_t>(size);
  return static_cast<char*>(block) + sizeof(std::max_align_t);
}

void operator delete(void* pointer) noexcept {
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

TEST(Soak, SevenDaysOfRandomPlayKeepEveryInvariantAndEveryCatch) {
  const fs::path folder = test::withDefaultMessages(test::scratchFolder("soak"));

  const PictureSet pictures = loadPictureSet();
  std::ostringstream out, errors;
  ScenarioRunner runner(folder, pictures, out, errors);
  int line = 0;
  const auto say = [&](const std::string& command) {
    ASSERT_TRUE(runner.runLine(command, ++line)) << command << "\n" << errors.str() << out.str();
  };
  say("clock 2026-12-28 08:00:00");
  say("seed 20261220");
  say("start");

  std::mt19937_64 player(42);
  std::uniform_int_distribution<int> percent(0, 9999);
  std::int64_t catches = 0;
  std::int64_t bytesAfterFirstDay = 0;
  AnglerPhase lastShown = runner.form().anglerState().shownState;
  for (std::int64_t tick = 0; tick < 7 * kTicksPerDay; ++tick) {
    say("run 100");
    const AnglerState& s = runner.form().anglerState();
    expectInvariants(s, tick);
    if (s.shownState == AnglerPhase::Caught && lastShown != AnglerPhase::Caught) ++catches;
    lastShown = s.shownState;

    const int roll = percent(player);
    if (roll < 40) {
      say("click " + std::to_string(40 + roll) + " 60");
    } else if (roll == 40) {
      say("dblclick 10 100");
    } else if (roll == 41) {
      say("select " + std::to_string(player() % 50));
      say("dblclick 20 20");
    } else if (roll == 42) {
      say("click 80 136");
    }
    out.str("");
    if (tick == kTicksPerDay) bytesAfterFirstDay = liveBytes;
  }
  EXPECT_GT(catches, 0);
  EXPECT_EQ(lineCount(folder / "qelpin.dat"), catches);
  // The list holds the log's records while the view has been opened; allow
  // for the records landed since the first day.
  const std::int64_t growth = liveBytes - bytesAfterFirstDay;
  EXPECT_LT(growth, 200 * catches + 64 * 1024) << "live heap grew by " << growth << " bytes";
}

}  // namespace
}  // namespace pelorin
