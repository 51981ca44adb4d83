// aids_bench.cpp -- one route to the next key point on each shipped level, from its first cell
#include <benchmark/benchmark.h>

#include "../tests/aids_bare_services.h"
#include "content/level_writer.h"
#include "game/main_script.h"

namespace wobblix {
namespace {

// Builds one level into a bare game and times only HelpGeneratePath on it; the set-up runs once,
// before the timed loop.
void hintFromFirstCell(benchmark::State& state, void (*write)(LevelWriter&), const char* first) {
  testing_aids::LogOnlySystem sys;
  testing_aids::EmptyScreen screen;
  sys.keepLines = false;  // the lines are still formatted, only not kept
  MainScript game(sys, screen);
  // The writer works on the game's own dictionaries, so the level written here is the one the
  // search walks.
  LevelWriter w(game.CellsDic, game.keyPointsDic);
  write(w);
  // HelpGeneratePath takes no argument, so its starting cell is handed over through this field.
  game.CurrCell = first;
  for (auto _ : state) {
    game.HelpGeneratePath();
    benchmark::DoNotOptimize(game.helpPath.data());
  }
  // Read after the loop, so this is the length left by the last call, not a sum over the
  // iterations.
  state.counters["route"] = static_cast<double>(game.helpPath.size());
  state.counters["discovered"] = game.testS4et4ik;
}

void BM_HelpGeneratePath_Level1(benchmark::State& state) {
  hintFromFirstCell(state, writeLevel1, "000-1");
}
void BM_HelpGeneratePath_Level2(benchmark::State& state) {
  hintFromFirstCell(state, writeLevel2, "038");
}
void BM_HelpGeneratePath_Level3(benchmark::State& state) {
  hintFromFirstCell(state, writeLevel3, "088");
}
void BM_HelpGeneratePath_Level4(benchmark::State& state) {
  hintFromFirstCell(state, writeLevel4, "160");
}

// Nine repetitions are run, and only their aggregates, such as mean and median, are printed.
BENCHMARK(BM_HelpGeneratePath_Level1)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_HelpGeneratePath_Level2)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_HelpGeneratePath_Level3)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_HelpGeneratePath_Level4)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace wobblix
