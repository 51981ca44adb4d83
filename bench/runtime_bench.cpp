// runtime_bench.cpp -- the quest runtime on the whole headless game: one scene
// transition, one button layout and one level start on each shipped level
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <utility>

#include "bench_levels.h"
#include "engine/headless/headless_game.h"
#include "game/main_script.h"

namespace wobblix::engine {
namespace {

std::unique_ptr<HeadlessGame> levelGame(benchmark::State& state, int lvl) {
  std::string error;
  auto game = HeadlessGame::create({}, &error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return nullptr;
  }
  game->game().StartLevel(lvl);
  game->run(2);  // past the level's entrance: music fade, first next button
  return game;
}

// One entry an iteration, there and back in turn.
void BM_Action(benchmark::State& state) {
  const int lvl = static_cast<int>(state.range(0));
  auto game = levelGame(state, lvl);
  if (!game) return;
  MainScript& g = game->game();
  const bench::Pair p = bench::plainPair(g);
  if (p.there < 0) {
    state.SkipWithError("no two plain cells that link to each other");
    return;
  }
  // Stood in the first of the two as if walked there.
  g.CurrCell = p.from;
  g.UpdateBtns(p.from);
  const int there = p.there;
  const int back = p.back;
  state.SetLabel(p.from + " <-> " + (*g.CellsDic.find(p.from)->links)[there].target.str());
  bool away = false;
  for (auto _ : state) {
    g.Action(away ? back : there);
    away = !away;
  }
}
BENCHMARK(BM_Action)->DenseRange(1, 4)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_UpdateBtns(benchmark::State& state) {
  auto game = levelGame(state, static_cast<int>(state.range(0)));
  if (!game) return;
  MainScript& g = game->game();
  const std::string cell = g.CurrCell.str();
  state.SetLabel(cell);
  for (auto _ : state) {
    g.UpdateBtns(cell);
    benchmark::DoNotOptimize(g.showedLinks.data());
  }
}
BENCHMARK(BM_UpdateBtns)->DenseRange(1, 4)->Repetitions(9)->ReportAggregatesOnly(true);

// The start button's press: the level built, its first cell laid out, the
// screen switched. Leaving the level again is not timed.
void BM_StartLevel(benchmark::State& state) {
  const int lvl = static_cast<int>(state.range(0));
  std::string error;
  auto game = HeadlessGame::create({}, &error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  MainScript& g = game->game();
  const std::string handler = "BtnStartLvl" + std::to_string(lvl);
  std::size_t cells = 0;
  for (auto _ : state) {
    g.RunHandler(handler);
    state.PauseTiming();
    cells = g.CellsDic.size();
    g.ClearForMainMenu();
    state.ResumeTiming();
  }
  state.counters["cells"] = static_cast<double>(cells);
}
BENCHMARK(BM_StartLevel)
    ->DenseRange(1, 4)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace wobblix::engine
