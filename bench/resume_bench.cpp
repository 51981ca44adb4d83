// resume_bench.cpp -- what saving the level in progress costs a move: the state
// taken and written as JSON, and the whole save through the atomic file writer
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "game/level_state.h"
#include "host/headless_game.h"
#include "shell/resume_file.h"

namespace wobblix {
namespace {

// A shipped level a few seconds in, with its saves going to `dataDir`
// (in memory when empty).
std::unique_ptr<host::HeadlessGame> inLevel(int level, const std::string& dataDir) {
  engine::GameOptions options;
  options.dataDir = dataDir;
  std::string error;
  auto game = host::HeadlessGame::create(options, &error);
  if (!game) {
    std::fprintf(stderr, "resume_bench: no game: %s\n", error.c_str());
    return nullptr;
  }
  game->game().StartFreshLevel(level);
  game->run(2);
  return game;
}

void BM_CaptureLevel(benchmark::State& state) {
  auto game = inLevel(static_cast<int>(state.range(0)), "");
  if (!game) return state.SkipWithError("no game");
  for (auto _ : state) benchmark::DoNotOptimize(captureLevel(game->game()));
}

void BM_CaptureAndEncode(benchmark::State& state) {
  auto game = inLevel(static_cast<int>(state.range(0)), "");
  if (!game) return state.SkipWithError("no game");
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = encodeResume(captureLevel(game->game()));
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_DecodeAndCheck(benchmark::State& state) {
  auto game = inLevel(static_cast<int>(state.range(0)), "");
  if (!game) return state.SkipWithError("no game");
  const std::string text = encodeResume(captureLevel(game->game()));
  for (auto _ : state) {
    std::string why;
    auto s = decodeResume(text, &why);
    benchmark::DoNotOptimize(levelStateFault(game->game(), *s));
  }
}

// The whole save after a move, as the frame pays for it: the state taken,
// compared with the last one and written as JSON, then handed to the
// documents' writer thread, which replaces resume.json in a temporary folder
// (temporary file, flush to the disk, rename).
void BM_SaveLevelInProgress(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "wobblix-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) return state.SkipWithError("no temporary folder");
  {
    auto game = inLevel(static_cast<int>(state.range(0)), folder);
    if (!game) return state.SkipWithError("no game");
    MainScript& g = game->game();
    for (auto _ : state) {
      g.dumbTimer += 0.001f;  // a state of its own each time, so every save writes
      g.SaveLevelInProgress();
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

// The same, waiting each time for the file to be on the disk: what the
// writer's thread spends, off the frame.
void BM_SaveAndFlush(benchmark::State& state) {
  std::string folder = (std::filesystem::temp_directory_path() / "wobblix-bench-XXXXXX").string();
  if (::mkdtemp(folder.data()) == nullptr) return state.SkipWithError("no temporary folder");
  {
    auto game = inLevel(static_cast<int>(state.range(0)), folder);
    if (!game) return state.SkipWithError("no game");
    MainScript& g = game->game();
    for (auto _ : state) {
      g.dumbTimer += 0.001f;
      g.SaveLevelInProgress();
      g.sys.documents()->flush();
    }
  }
  std::error_code ec;
  std::filesystem::remove_all(folder, ec);
}

BENCHMARK(BM_CaptureLevel)->DenseRange(1, 4)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CaptureAndEncode)->DenseRange(1, 4)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DecodeAndCheck)
    ->DenseRange(1, 4)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveAndFlush)
    ->DenseRange(1, 4)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_SaveLevelInProgress)
    ->DenseRange(1, 4)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace wobblix
