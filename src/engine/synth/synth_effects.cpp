// synth_effects.cpp -- a clip from its layers: placed, folded into a loop,
// and brought to the table's level
#include "engine/synth/synth_effects.h"

#include <algorithm>
#include <cmath>

namespace wobblix::engine::synth {

KindContext::KindContext(const Layer& layer, const KindInfo& info, std::uint32_t seed, std::int64_t period)
    : layer_(layer), info_(info), seed_(seed), period_(period), rng_(seed) {}

double KindContext::num(std::string_view name) const {
  if (auto it = layer_.numbers.find(name); it != layer_.numbers.end()) return it->second;
  for (const ParamRange& p : info_.params) {
    if (name == p.name) return p.dflt;
  }
  return 0;
}

double KindContext::seconds() const {
  if (period_ > 0) return 3.0 * static_cast<double>(period_) / kRate;
  return num("length");
}

double KindContext::fit(double hz) const {
  if (period_ <= 0) return hz;
  const double loop = static_cast<double>(period_) / kRate;
  return std::max(1.0, std::round(hz * loop)) / loop;
}

float KindContext::noise(std::int64_t i) const {
  return noiseAt(seed_, period_ > 0 ? i % period_ : i);
}

std::string ClipRecipe::kindLabel() const {
  if (layers.empty()) return "";
  for (const Layer& l : layers) {
    if (l.kind != layers.front().kind) return "mix";
  }
  return layers.front().kind;
}

std::vector<float> renderRaw(const ClipRecipe& clip) {
  const std::uint32_t seed = nameSeed(clip.name);
  const auto period = static_cast<std::int64_t>(std::llround(clip.loop * kRate));
  std::vector<float> out(static_cast<std::size_t>(std::max<std::int64_t>(period, 0)), 0.0f);
  std::uint32_t n = 0;
  for (const Layer& layer : clip.layers) {
    const KindInfo* info = findKind(layer.kind);
    if (info == nullptr) continue;
    const bool steady = period > 0 && info->continuous;
    KindContext ctx(layer, *info, seed + 7919u * n++, steady ? period : 0);
    std::vector<float> part = info->render(ctx);
    const float g = amplitudeOf(static_cast<float>(layer.gainDb));
    const auto at = static_cast<std::int64_t>(std::llround(layer.at * kRate));
    if (steady) {
      // Rendered over three loops from a source that repeats: the middle
      // one has settled and joins its own start without a seam.
      for (std::int64_t i = 0; i < period; ++i) {
        const auto from = static_cast<std::size_t>(period + i);
        if (from < part.size()) out[static_cast<std::size_t>((i + at) % period)] += g * part[from];
      }
    } else if (period > 0) {
      // Events fold round: what rings past the end sounds at the start, as
      // it does when the loop plays on.
      for (std::size_t i = 0; i < part.size(); ++i) {
        out[static_cast<std::size_t>((at + static_cast<std::int64_t>(i)) % period)] += g * part[i];
      }
    } else {
      const std::size_t end = static_cast<std::size_t>(at) + part.size();
      if (out.size() < end) out.resize(end, 0.0f);
      for (std::size_t i = 0; i < part.size(); ++i) out[static_cast<std::size_t>(at) + i] += g * part[i];
    }
  }
  if (period <= 0) {
    // A one-shot ends in silence, however its last layer ends.
    const auto most = static_cast<std::size_t>(kMaxClipSeconds * kRate);
    const bool cut = out.size() > most;
    if (cut) out.resize(most);
    const std::size_t fade = std::min<std::size_t>(out.size(), cut ? kRate / 12 : kRate / 100);
    for (std::size_t i = 0; i < fade; ++i) out[out.size() - 1 - i] *= static_cast<float>(i) / fade;
  }
  return out;
}

std::vector<float> renderClip(const ClipRecipe& clip, float levelDb, float peakDb) {
  std::vector<float> out = renderRaw(clip);
  normalize(out, levelDb + static_cast<float>(clip.gainDb), peakDb);
  return out;
}

}  // namespace wobblix::engine::synth
