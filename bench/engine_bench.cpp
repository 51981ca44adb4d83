// engine_bench.cpp -- loading the shipped layout, and one idle frame of a whole game
#include <benchmark/benchmark.h>

#include <string>

#include "engine/headless/headless_audio.h"
#include "engine/json_file.h"
#include "engine/layout.h"
#include "game/main_script.h"
#include "host/headless_game.h"

namespace wobblix::engine {
namespace {

using HeadlessGame = host::HeadlessGame;

// Reading the file is left out: what is measured is parsing, checking and
// building the scene and its bindings.
void BM_LoadLayout(benchmark::State& state) {
  std::string text, error;
  if (!readTextFile(std::string(WOBBLIX_ASSETS_DIR) + "/layout.json", &text, &error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  for (auto _ : state) {
    AssetRegistry assets;
    HeadlessAudio audio;
    LayoutContext context{assets, audio, MainScript::HandlerNames()};
    auto layout = loadLayoutText(text, "layout.json", context, &error);
    if (!layout) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(layout);
  }
}
BENCHMARK(BM_LoadLayout)->Unit(benchmark::kMicrosecond);

// The main menu with nothing going on: every tween and timed call checked, the
// game's frame step run, no work to do.
void BM_IdleFrame(benchmark::State& state) {
  std::string error;
  auto game = HeadlessGame::create({}, &error);
  if (!game) {
    state.SkipWithError(error.c_str());
    return;
  }
  game->run(5);  // past the menu's entrance animation
  for (auto _ : state) game->frame(1.0f / 60);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

void BM_StartGame(benchmark::State& state) {
  std::string error;
  for (auto _ : state) {
    auto game = HeadlessGame::create({}, &error);
    if (!game) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(game);
  }
}
BENCHMARK(BM_StartGame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wobblix::engine
