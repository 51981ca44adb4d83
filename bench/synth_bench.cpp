// synth_bench.cpp -- what making up the sounds costs: a tune's block as the
// mixer reads it, against the time that block plays for; every effect clip
// rendered whole, against a frame of a 60 Hz screen
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/synth/synth_dsp.h"
#include "engine/synth/synth_effects.h"
#include "engine/synth/synthesizer.h"

namespace wobblix::engine::synth {
namespace {

// Mixing each block of a tune in turn, as it plays. "of_playing_time" is the
// share of the block's own playing time the mixing takes (0.01: a hundredth).
void BM_TuneBlock(benchmark::State& state) {
  Synthesizer synth(WOBBLIX_ASSETS_DIR, nullptr);
  auto tune = synth.tune(static_cast<int>(state.range(0)));
  std::vector<float> block(WavStream::kBlock);
  std::size_t at = 0;
  for (auto _ : state) {
    const std::size_t n = std::min(block.size(), tune->samples() - at);
    tune->render(at, n, block.data());
    benchmark::DoNotOptimize(block.data());
    at = at + n >= tune->samples() ? 0 : at + n;
  }
  const double blockSeconds = static_cast<double>(WavStream::kBlock) / kRate;
  state.counters["of_playing_time"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * blockSeconds,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TuneBlock)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);

// Every clip of the table made once, as a level's first play of each does.
// "per_clip_of_a_frame" is the mean clip's share of a 16.7 ms frame.
void BM_AllEffects(benchmark::State& state) {
  Synthesizer synth(WOBBLIX_ASSETS_DIR, nullptr);
  const SoundTable* table = synth.table();
  if (table == nullptr) {
    state.SkipWithError("no sound table");
    return;
  }
  for (auto _ : state) {
    for (const auto& [name, clip] : table->clips()) {
      benchmark::DoNotOptimize(renderClip(clip, table->levelDb(), table->peakDb()));
    }
  }
  state.counters["per_clip_of_a_frame"] =
      benchmark::Counter(static_cast<double>(state.iterations() * table->clips().size()) / 60.0,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_AllEffects)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace wobblix::engine::synth
