// runtime_bench.cpp -- one move, one button layout and one level start on the
// headless game: on cells built to be busy, and on the shipped levels
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "bench_levels.h"
#include "content/setup.h"
#include "host/headless_game.h"

namespace wobblix {
namespace {

std::unique_ptr<host::HeadlessGame> newGame() {
  std::string error;
  auto game = host::HeadlessGame::create({}, &error);
  if (!game) std::fprintf(stderr, "runtime_bench: no game: %s\n", error.c_str());
  return game;
}

void flags(FlagsWriter& f) {
  f("одел рубашку", true)("одел штаны", true)("бежит", false)("бежит2", false);
  for (int i = 0; i < 8; ++i) f("флаг " + std::to_string(i), false);
}

// A cell of realistic size: eight links (six directions, a use link, an item
// link), four scene objects, ten events, a link sound, a cell sound, a loop.
void busyCell(LevelWriter& w, const char* key, const char* other) {
  CellWriter c = w.cell(key);
  c.boy().help().sound("Hmm").loop("Gym");
  c.go("налево", other, {-1, -0.6f}).linkSound("Door");
  c.go("направо", other, {1, -0.6f}).flags({"одел рубашку"});
  c.go("назад", other, {0.26f, -0.63f}).noflags({"флаг 7"});
  c.go("вперед", other, {0, 0.27f}).noitems({"1-мяч"});
  c.go("вперед-направо", other, {0.6f, 0.2f}).flags({"флаг 0"});
  c.go("вперед-налево", other, {-0.6f, 0.2f}).noflags({"флаг 1", "флаг 2"});
  c.use("1-ключ", other).noitems({"1-ключ"});
  c.item("1-ключ", other).items({"1-ключ"});
  c.obj("1-ключ", {10, 20, 0}, 0, {1, 1, 1});
  c.obj("1-мяч", {30, 40, 0}, 0, {1, 1, 1});
  c.obj("1-сыр", {50, 60, 0}, 0, {1, 1, 1}, "флаг 3");
  c.obj("1-молот", {70, 80, 0}, 15, {1, 1, 1});
  for (int i = 0; i < 8; ++i) c.set("флаг " + std::to_string(i), i % 2 == 0);
  // The coin is the one item that leaves the picked-up names again, so the
  // flags and items stay the same from one move to the next; the cell does
  // not (each move goes to the other one), so every move saves the level.
  c.give("3-монетка").take("3-монетка");
}

// Level 1 with other flags and cells, starting in "001".
LevelSection asLevel1(void (*f)(FlagsWriter&), void (*cells)(LevelWriter&)) {
  LevelSection s = *levelSection(1);
  s.flags = f;
  s.cells = cells;
  s.firstCell = "001";
  return s;
}

void twoBusyCells(LevelWriter& w) {
  busyCell(w, "001", "007");
  busyCell(w, "007", "001");
}

void BM_Action(benchmark::State& state) {
  auto game = newGame();
  if (!game) return state.SkipWithError("no game");
  ScopedLevelSection section(1, asLevel1(flags, twoBusyCells));
  MainScript& g = game->game();
  g.BtnStartLvl1();
  for (auto _ : state) {
    g.Action(0);
    benchmark::DoNotOptimize(g.showedLinks.data());
  }
  state.counters["links"] = static_cast<double>(g.showedLinks.size());
  state.counters["log"] = static_cast<double>(game->log().size());
}

void BM_UpdateBtns(benchmark::State& state) {
  auto game = newGame();
  if (!game) return state.SkipWithError("no game");
  ScopedLevelSection section(1, asLevel1(flags, twoBusyCells));
  MainScript& g = game->game();
  g.BtnStartLvl1();
  const std::string cell = "001";
  for (auto _ : state) {
    g.UpdateBtns(cell);
    benchmark::DoNotOptimize(g.showedLinks.data());
  }
  state.counters["links"] = static_cast<double>(g.showedLinks.size());
}

// 130 cells in rings of four, each with four links, an object, two events and
// its hint edges, about the size of the largest level.
void bigLevel(LevelWriter& w) {
  constexpr int kCells = 130;
  // Appended, not added: g++ 12 at -O3 misreads "c" + std::to_string(i) as an overlapping copy.
  auto key = [](int i) { return i == 0 ? std::string("001") : std::string("c").append(std::to_string(i)); };
  for (int i = 0; i < kCells; ++i) {
    CellWriter c = w.cell(key(i));
    c.pic("001").boy().help();
    c.go("налево", key((i + 1) % kCells), {-1, -0.6f});
    c.go("направо", key((i + kCells - 1) % kCells), {1, -0.6f});
    c.go("вперед", key((i + 4) % kCells), {0, 0.27f}).flags({"флаг 0"});
    c.use("1-ключ", key((i + 8) % kCells)).noitems({"1-ключ"});
    c.obj("1-ключ", {10, 20, 0}, 0, {1, 1, 1});
    c.set("флаг " + std::to_string(i % 8), true).give("1-мяч");
  }
  w.keyPoints({"c10", "c20", "c30", "c40", "c50", "c60", "c70", "c80", "c90", "c100", "c110", "c120"});
}

void BM_LevelStart130Cells(benchmark::State& state) {
  auto game = newGame();
  if (!game) return state.SkipWithError("no game");
  ScopedLevelSection section(1, asLevel1(flags, bigLevel));
  MainScript& g = game->game();
  for (auto _ : state) {
    g.BtnStartLvl1();
    benchmark::DoNotOptimize(g.CellsDic.size());
  }
  state.counters["cells"] = static_cast<double>(g.CellsDic.size());
}

// The start button's press on a shipped level: the level built, its first
// cell laid out, the screen switched. Each start is from the menus, as a
// player's; going back to them is not timed.
void BM_LevelStart(benchmark::State& state) {
  auto game = newGame();
  if (!game) return state.SkipWithError("no game");
  MainScript& g = game->game();
  const std::string handler = "BtnStartLvl" + std::to_string(state.range(0));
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

// A shipped level past its entrance, stood in the first of two plain cells
// that link to each other (bench_levels.h).
std::unique_ptr<host::HeadlessGame> inShippedLevel(benchmark::State& state, bench::Pair* pair) {
  auto game = newGame();
  if (!game) return nullptr;
  MainScript& g = game->game();
  g.StartLevel(static_cast<int>(state.range(0)));
  game->run(2);
  if (pair == nullptr) return game;
  *pair = bench::plainPair(g);
  if (pair->there < 0) return nullptr;
  g.CurrCell = pair->from;
  g.UpdateBtns(pair->from);
  return game;
}

// One entry an iteration, there and back in turn.
void BM_ActionShippedLevel(benchmark::State& state) {
  bench::Pair p;
  auto game = inShippedLevel(state, &p);
  if (!game) return state.SkipWithError("no game, or no two plain cells that link to each other");
  MainScript& g = game->game();
  std::string label = p.from;
  label.append(" <-> ").append(
      (*g.CellsDic.find(p.from)->links)[static_cast<std::size_t>(p.there)].target.str());
  state.SetLabel(label);
  bool away = false;
  for (auto _ : state) {
    g.Action(away ? p.back : p.there);
    away = !away;
  }
}

// The buttons of the level's first cell.
void BM_UpdateBtnsShippedLevel(benchmark::State& state) {
  auto game = inShippedLevel(state, nullptr);
  if (!game) return state.SkipWithError("no game");
  MainScript& g = game->game();
  const std::string cell = g.CurrCell.str();
  state.SetLabel(cell);
  for (auto _ : state) {
    g.UpdateBtns(cell);
    benchmark::DoNotOptimize(g.showedLinks.data());
  }
}

BENCHMARK(BM_Action)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_UpdateBtns)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelStart130Cells)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_LevelStart)
    ->DenseRange(1, 4)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_ActionShippedLevel)->DenseRange(1, 4)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(BM_UpdateBtnsShippedLevel)->DenseRange(1, 4)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace wobblix
