// synth_effects.h -- the kinds of effect the synthesizer knows, and a clip
// of the sound table made from them
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/synth/sound_table.h"
#include "engine/synth/synth_dsp.h"

namespace wobblix::engine::synth {

struct ParamRange {
  const char* name;
  double dflt, lo, hi;
};

// What renders one layer. Seconds and Hz unless a setting says otherwise.
class KindContext;
using KindFn = std::vector<float> (*)(KindContext&);

struct KindInfo {
  const char* name;
  std::vector<ParamRange> params;
  KindFn render;
  // A steady sound (a hum, a radio) rather than events: in a loop it runs
  // the whole length and repeats exactly, instead of being folded round.
  bool continuous = false;
  bool notes = false;  // plays "notes" on a "voice" at a "tempo"
};

// No clip runs longer: decoded for the mixer (44.1 kHz stereo) it stays
// under the 256 KB the desktop keeps of decoded effects.
inline constexpr double kMaxClipSeconds = 1.45;

[[nodiscard]] const KindInfo* findKind(std::string_view name);
[[nodiscard]] std::string kindNames();

// The clip made whole and brought to the table's level. A one-shot that
// would ring past kMaxClipSeconds fades out by then.
[[nodiscard]] std::vector<float> renderClip(const ClipRecipe& clip, float levelDb, float peakDb);

// The same before the level is set, as the kinds make it.
[[nodiscard]] std::vector<float> renderRaw(const ClipRecipe& clip);

// What a kind reads while it renders.
class KindContext {
 public:
  KindContext(const Layer& layer, const KindInfo& info, std::uint32_t seed, std::int64_t period);
  [[nodiscard]] double num(std::string_view name) const;
  [[nodiscard]] const Layer& layer() const { return layer_; }
  [[nodiscard]] std::uint32_t seed() const { return seed_; }
  // In a loop of a steady kind: the loop's samples (the sound must repeat
  // after them), else 0.
  [[nodiscard]] std::int64_t period() const { return period_; }
  // The length a steady kind runs for: its "length", or three loops.
  [[nodiscard]] double seconds() const;
  // A frequency nudged so a whole number of its cycles fits the loop.
  [[nodiscard]] double fit(double hz) const;
  // White noise that repeats with the loop.
  [[nodiscard]] float noise(std::int64_t i) const;
  float random(float lo, float hi) { return rng_.range(lo, hi); }

 private:
  const Layer& layer_;
  const KindInfo& info_;
  std::uint32_t seed_;
  std::int64_t period_;
  Rng rng_;
};

}  // namespace wobblix::engine::synth
