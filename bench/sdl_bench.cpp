// sdl_bench.cpp -- the desktop game as a player meets it, drawn by SDL's
// software renderer at 1280 × 720 on the offscreen video driver: the cost of
// a frame, the first frame of a level, and the processor left idle
#ifdef WOBBLIX_HAVE_SDL

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "bench_levels.h"
#include "engine/sdl/sdl_game.h"

namespace wobblix::engine::sdl {
namespace {

constexpr float kFrame = 1.0f / 60;

// WOBBLIX_BENCH_ASSETS points the game at another assets folder (one with
// full-size pictures, say); the shipped one otherwise.
std::string assetsDir() {
  const char* env = std::getenv("WOBBLIX_BENCH_ASSETS");
  return env != nullptr ? env : WOBBLIX_ASSETS_DIR;
}

std::unique_ptr<SdlGame> startGame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlGameOptions o;
  o.assetsDir = assetsDir();
  o.memoryStore = true;
  o.cacheDir = std::filesystem::temp_directory_path().string();
  o.offscreen = true;
  o.software = true;
  o.windowWidth = 1280;
  o.windowHeight = 720;
  o.openUrls = false;
  o.echoLog = false;
  std::string error;
  auto g = SdlGame::create(o, &error);
  if (!g) state.SkipWithError(error.c_str());
  return g;
}

// Processor time of the whole process (SDL's threads included), in seconds.
double processSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

double msCounter(double seconds, double count) {
  return count > 0 ? seconds * 1000 / count : 0;
}

SceneElement* buttonFor(SdlGame& g, const std::string& handler) {
  for (SceneElement* e : g.scene().inLayoutOrder()) {
    if (const ButtonWidget* b = e->buttonWidget(); b && b->handlerName() == handler) return e;
  }
  return nullptr;
}

// The main menu once its entrance is over: nothing moves, so the loop would
// draw no frame at all; this is what one costs when something asks for it.
void BM_SdlFrame_MenuIdle(benchmark::State& state) {
  auto g = startGame(state);
  if (!g) return;
  g->runFor(3);
  for (auto _ : state) g->frame(kFrame);
  state.counters["drawn"] = static_cast<double>(g->game().CurrentLvl);
}
BENCHMARK(BM_SdlFrame_MenuIdle)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// One cell cross-fade an iteration, from the tap to the fade's last frame,
// walking between two plain cells of level 2. frame_ms is the processor
// time of an average frame of the fade; first_ms that of its first frame,
// which makes the new picture; later_ms that of the others.
void BM_SdlFrame_CrossFade(benchmark::State& state) {
  auto g = startGame(state);
  if (!g) return;
  MainScript& m = g->game();
  m.StartLevel(2);
  g->runFor(3);
  const bench::Pair p = bench::plainPair(m);
  if (p.there < 0) {
    state.SkipWithError("no two plain cells that link to each other");
    return;
  }
  m.CurrCell = p.from;
  m.UpdateBtns(p.from);
  const auto* fade = dynamic_cast<const ElementTween*>(m.T1TweenAlpha);
  if (fade == nullptr) {
    state.SkipWithError("the scene picture has no fade");
    return;
  }
  bool away = false;
  double frames = 0, first = 0, later = 0;
  for (auto _ : state) {
    m.Action(away ? p.back : p.there);
    away = !away;
    double t0 = processSeconds();
    g->frame(kFrame);
    double t1 = processSeconds();
    first += t1 - t0;
    frames += 1;
    while (fade->running()) {
      g->frame(kFrame);
      const double t2 = processSeconds();
      later += t2 - t1;
      t1 = t2;
      frames += 1;
    }
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["frames"] = frames / iterations;
  state.counters["frame_ms"] = msCounter(first + later, frames);
  state.counters["first_ms"] = msCounter(first, iterations);
  state.counters["later_ms"] = msCounter(later, frames - iterations);
  state.counters["pictures"] = static_cast<double>(g->textures().pictureCount());
}
BENCHMARK(BM_SdlFrame_CrossFade)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// From the click on a level's start button (pushed through SDL's queue, as
// a player's) to that frame presented, in a game just started and taken to
// the level select, as a player's first visit of the level. Wall-clock time.
void BM_SdlLevelFirstFrame(benchmark::State& state) {
  const int lvl = static_cast<int>(state.range(0));
  const std::string handler = "BtnStartLvl" + std::to_string(lvl);
  for (auto _ : state) {
    state.PauseTiming();
    auto g = startGame(state);
    if (!g) break;
    for (const char* key : {"Lvl1", "Lvl2", "Lvl3"}) g->system().store().setInt(key, 1);
    g->game().BtnPlay();
    g->runFor(2);
    SceneElement* button = buttonFor(*g, handler);
    const auto at = button ? g->windowPointOf(button) : std::nullopt;
    if (!at || !button->shownInTree()) {
      state.SkipWithError(("no start button shown for " + handler).c_str());
      break;
    }
    state.ResumeTiming();
    g->click(at->x, at->y);
    g->frame(kFrame);
    state.PauseTiming();
    if (g->game().CurrentLvl != lvl) {
      state.SkipWithError(("the click did not start level " + std::to_string(lvl)).c_str());
      break;
    }
    g.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SdlLevelFirstFrame)
    ->DenseRange(1, 4)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(15)
    ->Repetitions(3)
    ->UseRealTime()
    ->ReportAggregatesOnly(true);

Uint32 pushQuit(Uint32, void*) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  return 0;
}

// The game's own loop, left alone for a few seconds with nothing moving, in
// the main menu (0) or in level 1's first cell (1). cpu_percent is the
// process's processor time over the wall-clock time, as a share of one core.
void BM_SdlIdleCpu(benchmark::State& state) {
  for (auto _ : state) {
    auto g = startGame(state);
    if (!g) return;
    if (state.range(0) == 1) g->game().StartLevel(1);
    g->runFor(3);
    rusage before{};
    getrusage(RUSAGE_SELF, &before);
    const auto wall0 = std::chrono::steady_clock::now();
    SDL_AddTimer(5000, pushQuit, nullptr);
    g->run();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    rusage after{};
    getrusage(RUSAGE_SELF, &after);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec * 1e-6; };
    const double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
                       seconds(before.ru_stime);
    state.counters["cpu_percent"] = cpu / wall * 100;
    state.counters["wall_s"] = wall;
    state.counters["woken"] = static_cast<double>(after.ru_nvcsw - before.ru_nvcsw);
  }
}
BENCHMARK(BM_SdlIdleCpu)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace wobblix::engine::sdl

#endif  // WOBBLIX_HAVE_SDL
