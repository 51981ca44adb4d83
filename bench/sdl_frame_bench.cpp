// sdl_frame_bench.cpp -- what a frame of the desktop game costs on the offscreen
// driver and the software renderer: a still menu, and a cell's cross-fade
#ifdef WOBBLIX_HAVE_SDL

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "engine/sdl/sdl_game.h"

namespace wobblix::engine::sdl {
namespace {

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
  for (auto _ : state) {
    if (!m.T1TweenAlpha->running()) {
      state.PauseTiming();
      m.Action(0);
      ++moves;
      state.ResumeTiming();
    }
    g->frame(1.0f / 60);
  }
  state.counters["moves"] = static_cast<double>(moves);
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

}  // namespace
}  // namespace wobblix::engine::sdl

#endif  // WOBBLIX_HAVE_SDL
