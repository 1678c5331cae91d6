// How fast the game runs without a window: single ticks of each kind, and
// whole simulated days through the scenario runner.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <sstream>

#include "shell/Form1.h"
#include "shell/pictures/PictureAssets.h"
#include "shell/sim/ScenarioRunner.h"
#include "shell/sim/VirtualClock.h"
#include "shell/toolkit/HeadlessControls.h"

namespace {

using namespace pelorin;

std::filesystem::path defaultFolder() {
  return std::filesystem::path(PELORIN_SOURCE_DIR) / "data";
}

const PictureSet& pictures() {
  static const PictureSet set = loadPictureSet();
  return set;
}

// A started window on a fixed clock, with the default message file.
struct Game {
  VirtualClock clock{DateTime{Date{2026, 3, 12}, TimeOfDay{14, 5, 0}}};
  RandomSource random;
  HeadlessToolkit controls;
  Form1 form{controls.toolkit(), Runtime{clock, random, ProgramFolder{defaultFolder()}}, pictures()};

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

void BM_Timer2Scroll(benchmark::State& state) {
  Game game;
  game.form.Timer2_Timer();
  for (auto _ : state) {
    // Keep the line from running out, so no tick composes a message.
    if (game.form.ticker().tickerStep >= game.form.ticker().tickerText.length() - 14) {
      state.PauseTiming();
      Game fresh;
      state.ResumeTiming();
    }
    game.form.Timer2_Timer();
  }
}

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
