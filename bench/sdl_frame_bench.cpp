// sdl_frame_bench.cpp -- what a frame of the desktop game costs on the offscreen
// driver and the software renderer: a still menu, a cell's cross-fade, the
// first frame of each level after its start button, memory on a walk, and
// the processor the loop takes while nothing moves
#ifdef WOBBLIX_HAVE_SDL

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "host/sdl_game.h"

namespace wobblix::engine::sdl {
namespace {

using SdlGame = host::SdlGame;

std::unique_ptr<SdlGame> startGame(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  SdlGameOptions o;
  if (const char* assets = std::getenv("WOBBLIX_TEST_ASSETS")) o.assetsDir = assets;
  o.memoryStore = true;
  o.cacheDir = std::filesystem::temp_directory_path().string();
  o.offscreen = true;
  o.openUrls = false;
  o.echoLog = false;
  std::string error;
  auto g = SdlGame::create(o, &error);
  if (!g) state.SkipWithError(error.c_str());
  return g;
}

// The main menu redrawn with nothing moving: the cost of one frame the loop
// would not even draw while it waits for input.
void BM_MenuFrame(benchmark::State& state) {
  auto g = startGame(state);
  if (!g) return;
  g->runFor(3);
  for (auto _ : state) g->frame(1.0f / 60);
}
BENCHMARK(BM_MenuFrame)->Unit(benchmark::kMillisecond);

// A cell picture the cache does not hold: read and decoded from its file
// (WOBBLIX_TEST_ASSETS=build/bench-assets/full, made by
// bench/full_pictures.py) or drawn as its placeholder, and made a texture,
// at the scene's size. Each round asks for another cell's picture; the one
// before goes at the end of the frame, as on a walk.
void BM_UncachedPicture(benchmark::State& state) {
  auto g = startGame(state);
  if (!g) return;
  g->game().BtnStartLvl4();
  g->runFor(1);
  std::vector<std::string> names;
  for (const auto& [key, cell] : g->game().CellsDic) names.push_back(key);
  if (names.empty()) {
    state.SkipWithError("no cells");
    return;
  }
  TextureCache& t = g->textures();
  std::size_t next = 0;
  for (auto _ : state) {
    t.beginFrame();
    benchmark::DoNotOptimize(t.picture(names[next++ % names.size()], {1280, 720}));
    state.PauseTiming();
    t.endFrame();  // the picture is still held: it goes at the next frame
    t.beginFrame();
    t.endFrame();
    state.ResumeTiming();
  }
  state.counters["pictures_held"] = static_cast<double>(t.pictureCount());
}
BENCHMARK(BM_UncachedPicture)->Unit(benchmark::kMillisecond);

// Frames of level 1's room ring while its pictures cross-fade, one move
// after the other (link 0 of each room turns left to the next room). The
// move itself runs outside the timing; the first frame of each fade, which
// makes the new picture, is inside it.
void BM_CrossFadeFrame(benchmark::State& state) {
  auto g = startGame(state);
  if (!g) return;
  MainScript& m = g->game();
  m.BtnStartLvl1();
  g->runFor(1);
  m.CurrCell = "005";
  m.Action(0);
  std::int64_t moves = 0;
  bool firstOfFade = false;
  double firstSeconds = 0;
  for (auto _ : state) {
    if (!m.T1TweenAlpha->running()) {
      state.PauseTiming();
      m.Action(0);
      ++moves;
      firstOfFade = true;
      state.ResumeTiming();
    }
    const auto t0 = std::chrono::steady_clock::now();
    g->frame(1.0f / 60);
    if (firstOfFade) {
      firstSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
      firstOfFade = false;
    }
  }
  state.counters["moves"] = static_cast<double>(moves);
  // The frame that makes the new picture, in milliseconds of wall-clock time.
  state.counters["first_frame_ms"] = moves > 0 ? firstSeconds * 1000 / static_cast<double>(moves) : 0;
}
BENCHMARK(BM_CrossFadeFrame)->Unit(benchmark::kMillisecond)->MinTime(3);

// A memory figure of this process from /proc ("VmHWM": the resident
// high-water mark, "VmRSS": resident now), in megabytes.
double residentMb(const char* field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size() + 1)) / 1024;
  }
  return 0;
}

// Different cells of level 4 (50, then 110) entered one after the other, each shown
// for 0.6 s of frames: memory follows the screen, not the cells seen.
void BM_Level4Walk(benchmark::State& state) {
  auto g = startGame(state);
  if (!g) return;
  MainScript& m = g->game();
  g->runFor(1);
  state.counters["menu_rss_mb"] = residentMb("VmRSS");
  for (auto _ : state) {
    m.BtnStartLvl4();
    g->runFor(1);
    std::set<std::string> seen{m.CurrCell.str()};
    while (seen.size() < static_cast<std::size_t>(state.range(0))) {
      const Cell* here = m.CellsDic.find(m.CurrCell);
      std::string next;
      std::int32_t link = -1;
      // The first link to a cell not yet seen; else any link out of here;
      // else (a dead end) a jump to an unseen cell through its own way in.
      for (std::size_t i = 0; here && here->links && i < here->links->size(); ++i) {
        const std::string target = (*here->links)[i].target.str();
        if (m.CellsDic.find(target) != nullptr && !seen.count(target)) {
          link = static_cast<std::int32_t>(i);
          break;
        }
      }
      if (link < 0) {
        for (const auto& [key, cell] : m.CellsDic) {
          for (std::size_t i = 0; cell.links && i < cell.links->size(); ++i) {
            const std::string target = (*cell.links)[i].target.str();
            if (link < 0 && m.CellsDic.find(target) != nullptr && !seen.count(target)) {
              m.CurrCell = key;
              link = static_cast<std::int32_t>(i);
            }
          }
        }
      }
      if (link < 0) break;
      m.Action(link);
      seen.insert(m.CurrCell.str());
      g->runFor(0.6f);
    }
    state.counters["cells"] = static_cast<double>(seen.size());
  }
  state.counters["peak_rss_mb"] = residentMb("VmHWM");
  state.counters["end_rss_mb"] = residentMb("VmRSS");
  state.counters["pictures_kept"] = static_cast<double>(g->textures().pictureCount());
}
BENCHMARK(BM_Level4Walk)->Arg(50)->Arg(110)->Unit(benchmark::kSecond)->Iterations(1);

SceneElement* buttonFor(SdlGame& g, const std::string& handler) {
  for (SceneElement* e : g.scene().inLayoutOrder()) {
    if (const ButtonWidget* b = e->buttonWidget(); b && b->handlerName() == handler) return e;
  }
  return nullptr;
}

// From the click on a level's start button (pushed through SDL's queue, as
// a player's) to that frame presented, in a game just started and taken to
// the level select: a player's first visit of the level. Wall-clock time.
void BM_LevelFirstFrame(benchmark::State& state) {
  const int lvl = static_cast<int>(state.range(0));
  const std::string handler = "BtnStartLvl" + std::to_string(lvl);
  for (auto _ : state) {
    state.PauseTiming();
    auto g = startGame(state);
    if (!g) break;
    for (const char* key : {"Lvl1", "Lvl2", "Lvl3"}) g->system().store().setInt(key, 1);
    g->game().BtnPlay();
    g->runFor(2);
    // The frames above run unpaced; a player looks at the level select a
    // moment at least before tapping, which the pictures made ahead use (a
    // second at most here), a frame putting each in its texture as the
    // loop does when the worker wakes it.
    for (int i = 0; i < 100 && !(g->readAhead().settled() && g->readAhead().held() == 0); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      g->frame(1.0f / 60);
    }
    SceneElement* button = buttonFor(*g, handler);
    const auto at = button ? g->windowPointOf(button) : std::nullopt;
    if (!at || !button->shownInTree()) {
      state.SkipWithError(("no start button shown for " + handler).c_str());
      break;
    }
    state.ResumeTiming();
    g->click(at->x, at->y);
    g->frame(1.0f / 60);
    state.PauseTiming();
    if (g->game().CurrentLvl != lvl) {
      state.SkipWithError(("the click did not start level " + std::to_string(lvl)).c_str());
      break;
    }
    g.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_LevelFirstFrame)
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

// The game's own loop left alone for five seconds with nothing moving, in
// the main menu (0) or in level 1's first cell (1). cpu_percent is the
// process's processor time over the wall-clock time, in per cent of one
// core; wakeups_per_s its voluntary context switches.
void BM_IdleLoop(benchmark::State& state) {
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
    auto seconds = [](const timeval& t) {
      return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
    };
    const double cpu = seconds(after.ru_utime) - seconds(before.ru_utime) + seconds(after.ru_stime) -
                       seconds(before.ru_stime);
    state.counters["cpu_percent"] = cpu / wall * 100;
    state.counters["wakeups_per_s"] = static_cast<double>(after.ru_nvcsw - before.ru_nvcsw) / wall;
  }
}
BENCHMARK(BM_IdleLoop)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace wobblix::engine::sdl

#endif  // WOBBLIX_HAVE_SDL
