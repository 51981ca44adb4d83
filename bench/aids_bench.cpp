// aids_bench.cpp -- one hint request on the shipped levels, from their first cells
#include <benchmark/benchmark.h>

#include "../tests/aids_bare_services.h"
#include "content/level_writer.h"
#include "game/main_script.h"

namespace wobblix {
namespace {

void hintFromFirstCell(benchmark::State& state, void (*write)(LevelWriter&), const char* first) {
  testing_aids::LogOnlySystem sys;
  testing_aids::EmptyScreen screen;
  sys.keepLines = false;  // the lines are still formatted, only not kept
  MainScript game(sys, screen);
  LevelWriter w(game.CellsDic, game.keyPointsDic);
  write(w);
  game.CurrCell = first;
  for (auto _ : state) {
    game.HelpGeneratePath();
    benchmark::DoNotOptimize(game.helpPath.data());
  }
  state.counters["route"] = static_cast<double>(game.helpPath.size());
  state.counters["discovered"] = game.testS4et4ik;
}

void BM_HelpGeneratePath_Level1(benchmark::State& state) {
  hintFromFirstCell(state, writeLevel1, "000-1");
}
void BM_HelpGeneratePath_Level2(benchmark::State& state) {
  hintFromFirstCell(state, writeLevel2, "038");
}

BENCHMARK(BM_HelpGeneratePath_Level1)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_HelpGeneratePath_Level2)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace wobblix
