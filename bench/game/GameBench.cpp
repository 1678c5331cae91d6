// How fast the game runs without a window: single ticks of each kind, and
// whole simulated days through the scenario runner.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "app/Form1.h"
#include "front/pictures/PictureAssets.h"
#include "front/sim/HeadlessControls.h"
#include "front/sim/ScenarioRunner.h"
#include "front/sim/VirtualClock.h"
#include "ticker/MessageLoader.h"
#include "ticker/TickerRenderer.h"

namespace {

using namespace pelorin;

std::filesystem::path defaultFolder() { return std::filesystem::path(PELORIN_SOURCE_DIR) / "data"; }

const PictureSet& pictures() {
  static const PictureSet set = loadPictureSet();
  return set;
}

// A started window on a fixed clock, with the default message file.
struct Game {
  VirtualClock clock{DateTime{Date{2026, 3, 12}, TimeOfDay{14, 5, 0}}};
  RandomSource random;
  HeadlessToolkit controls;
  Form1 form{controls.toolkit(), Runtime{clock, random, ProgramFolder{defaultFolder()}},
             pictures()};

  Game() {
    random.fixSeed(7);
    form.Form_Load();
  }
};

void BM_Timer1WithoutStep(benchmark::State& state) {
  Game game;
  for (auto _ : state) {
    game.form.anglerState().delayTicks = 100;
    game.form.anglerState().shownState = AnglerPhase::Idle;
    game.form.Timer1_Timer();
  }
}
BENCHMARK(BM_Timer1WithoutStep);

void BM_Timer1WithStep(benchmark::State& state) {
  Game game;
  for (auto _ : state) {
    game.form.anglerState().nextState = AnglerPhase::Bored;
    game.form.anglerState().delayTicks = 0;
    game.form.Timer1_Timer();
  }
}
BENCHMARK(BM_Timer1WithStep);

void BM_Timer1WithSnackStep(benchmark::State& state) {
  Game game;
  for (auto _ : state) {
    game.form.anglerState().nextState = AnglerPhase::Snack;
    game.form.anglerState().delayTicks = 0;
    game.form.Timer1_Timer();
  }
}
BENCHMARK(BM_Timer1WithSnackStep);

void BM_Timer1DuringFight(benchmark::State& state) {
  Game game;
  for (auto _ : state) {
    AnglerState& angler = game.form.anglerState();
    angler.shownState = AnglerPhase::Reel1;
    angler.nextState = AnglerPhase::Reel1;
    angler.fightLevel = 1;
    angler.tension = 0;
    angler.fishIndex = 13;
    angler.delayTicks = 0;
    game.form.Timer1_Timer();
  }
}
BENCHMARK(BM_Timer1DuringFight);

// One Timer2 tick that only scrolls: the line is long enough never to run out.
void BM_Timer2WithoutMSset(benchmark::State& state) {
  Game game;
  PersistentImage image;
  TickerState ticker{
      Text::blanks(kLineBlanks) + Text::repeat(1 << 20, 'A') + Text::blanks(kLineBlanks), 1};
  const std::function<Text()> compose = [&game] { return game.form.MSset(); };
  for (auto _ : state) scrollTicker(ticker, image, pictures().glyphStrip, compose);
}
BENCHMARK(BM_Timer2WithoutMSset);

// One Timer2 tick that composes the next line first.
void BM_Timer2WithMSset(benchmark::State& state) {
  Game game;
  PersistentImage image;
  TickerState ticker;
  const std::function<Text()> compose = [&game] { return game.form.MSset(); };
  for (auto _ : state) {
    ticker.tickerStep = 0;
    scrollTicker(ticker, image, pictures().glyphStrip, compose);
  }
}
BENCHMARK(BM_Timer2WithMSset);

// The loader on a file of 100 messages and the end marker.
void BM_LoadHundredMessages(benchmark::State& state) {
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / "pelorin-bench-100.mes";
  {
    std::ofstream out(file, std::ios::binary);
    for (int i = 0; i < 100; ++i)
      out << i % 3 << ",1/1,12/31,0:00:00,23:59:59,\"MESSAGE " << i << " ON @1 AT @3 ;;\"\r\n";
    out << "9,1/1,12/31,0:00,23:59,\"END\"\r\n";
  }
  MessageTable table;
  std::int16_t cursor = 0;
  for (auto _ : state) loadMessageTable(file, table, cursor);
  std::filesystem::remove(file);
}
BENCHMARK(BM_LoadHundredMessages);

void BM_MSset(benchmark::State& state) {
  Game game;
  for (auto _ : state) benchmark::DoNotOptimize(game.form.MSset());
}
BENCHMARK(BM_MSset);

// Simulated days of play, Timer1 and Timer2 interleaved as the runner
// delivers them, painting included. items_per_second is Timer1 ticks.
void BM_SimulatedDay(benchmark::State& state) {
  std::ostringstream out, errors;
  ScenarioRunner runner(defaultFolder(), pictures(), out, errors);
  runner.runLine("clock 2026-03-12 00:00:00", 1);
  runner.runLine("seed 7", 2);
  runner.runLine("start", 3);
  std::int64_t ticks = 0;
  for (auto _ : state) {
    runner.runLine("run 86400000", 4);
    ticks += 864000;
  }
  state.SetItemsProcessed(ticks);
}
BENCHMARK(BM_SimulatedDay)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
