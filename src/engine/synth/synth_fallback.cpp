// synth_fallback.cpp -- blips and four-bar tunes, made from a name alone
#include "engine/synth/synth_fallback.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/synth/synth_dsp.h"

namespace wobblix::engine::synth {

namespace {

enum class Wave { Sine, Triangle, Soft };

float oscillator(Wave wave, float phase) {  // phase in cycles
  const float p = phase - std::floor(phase);
  switch (wave) {
    case Wave::Sine:
      return sine(p);
    case Wave::Triangle:
      return 4 * std::fabs(p - 0.5f) - 1;
    case Wave::Soft:
      return sine(p) + sine(3 * p) / 3 + sine(5 * p) / 5;
  }
  return 0;
}

// A note's loudness over its length: a fast attack and an exponential fall
// that reaches silence by the end.
std::vector<float> envelope(std::size_t length) {
  std::vector<float> env(length);
  const std::size_t attack = std::min<std::size_t>(length / 8, kRate / 200);
  for (std::size_t i = 0; i < length; ++i) {
    const float rel = static_cast<float>(i) / static_cast<float>(length);
    env[i] = std::exp(-4.0f * rel) * (1 - rel);
    if (i < attack) env[i] *= static_cast<float>(i) / static_cast<float>(attack);
  }
  return env;
}

void addNote(std::vector<float>& buf, std::size_t start, const std::vector<float>& env, float hz, Wave wave,
             float gain) {
  for (std::size_t i = 0; i < env.size() && start + i < buf.size(); ++i) {
    const float t = static_cast<float>(i) / kRate;
    buf[start + i] += gain * env[i] * oscillator(wave, hz * t);
  }
}

struct Tune {
  int root;  // MIDI note of the key
  bool minor;
  int bpm;
};

constexpr std::size_t kBeats = 16;  // four bars of four

Tune tuneOf(int number) {
  static constexpr std::array<Tune, 5> kTunes = {
      {{57, false, 88}, {60, false, 100}, {62, true, 96}, {55, true, 108}, {64, false, 92}}};
  return kTunes[static_cast<std::size_t>(std::clamp(number, 0, 4))];
}

// Beat k (0 to 15) mixed into buf, one beat long. No note outlasts its beat,
// so a beat mixes alone.
void mixBeat(const Tune& tune, std::size_t k, const std::vector<float>& whole, const std::vector<float>& half,
             std::vector<float>& buf) {
  // I vi IV V in major, i VI iv v in minor.
  static constexpr std::array<int, 4> kMajor = {0, 9, 5, 7};
  static constexpr std::array<int, 4> kMinor = {0, 8, 5, 7};
  const std::size_t beat = buf.size();
  const auto bar = static_cast<int>(k / 4);
  const auto b = static_cast<int>(k % 4);
  std::fill(buf.begin(), buf.end(), 0.0f);
  const int chord = tune.root + (tune.minor ? kMinor : kMajor)[static_cast<std::size_t>(bar)];
  const bool minorChord = tune.minor ? (bar == 0 || bar == 2 || bar == 3) : (bar == 1);
  const std::array<int, 4> tones = {chord, chord + (minorChord ? 3 : 4), chord + 7, chord + 12};
  addNote(buf, 0, whole, hzOf(static_cast<float>(chord - 12)), Wave::Sine, 0.28f);
  for (int part = 0; part < 2; ++part) {
    const int tone = tones[static_cast<std::size_t>((b * 2 + part) % 4)];
    addNote(buf, static_cast<std::size_t>(part) * (beat / 2), half, hzOf(static_cast<float>(tone + 12)),
            Wave::Triangle, 0.14f);
  }
}

class FallbackTune final : public BlockSource {
 public:
  explicit FallbackTune(int number)
      : tune_(tuneOf(number)),
        beat_(static_cast<std::size_t>(kRate * 60 / tune_.bpm)),
        whole_(envelope(beat_)),
        half_(envelope(beat_ / 2)),
        mix_(beat_) {}
  [[nodiscard]] std::size_t samples() const override { return beat_ * kBeats; }
  void render(std::size_t from, std::size_t n, float* out) override {
    for (std::size_t i = 0; i < n; ++i) {
      const std::size_t at = from + i;
      const std::size_t k = at / beat_;
      if (k != mixed_) {
        mixBeat(tune_, k, whole_, half_, mix_);
        mixed_ = k;
      }
      out[i] = mix_[at - k * beat_];
    }
  }

 private:
  Tune tune_;
  std::size_t beat_;
  std::vector<float> whole_, half_, mix_;
  std::size_t mixed_ = static_cast<std::size_t>(-1);
};

}  // namespace

std::optional<int> musicNumber(std::string_view clipName) {
  if (clipName.size() == 4 && clipName.starts_with("mus") && clipName[3] >= '0' && clipName[3] <= '4') {
    return clipName[3] - '0';
  }
  return std::nullopt;
}

std::vector<float> fallbackTone(std::string_view name) {
  if (name.starts_with("ui-click")) {
    // A high tick that dies in a few milliseconds over a touch of its octave
    // below: a key landing rather than a note.
    std::vector<float> buf(kRate * 30 / 1000, 0.0f);
    for (std::size_t i = 0; i < buf.size(); ++i) {
      const float t = static_cast<float>(i) / kRate;
      buf[i] =
          0.5f * std::exp(-t * 220.0f) * (sine(2400.0f * t) + 0.5f * oscillator(Wave::Triangle, 1200.0f * t));
    }
    return buf;
  }
  static constexpr std::array<int, 10> kPentatonic = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
  const std::uint32_t h = nameSeed(name);
  const int first = 60 + kPentatonic[h % 10];
  const int second = first + kPentatonic[(h >> 4) % 6] - 7;
  const auto wave = static_cast<Wave>((h >> 8) % 3);
  const std::size_t noteLen = kRate * (110 + (h >> 10) % 120) / 1000;
  const std::size_t silence = kRate / 4;
  std::vector<float> buf(2 * noteLen + silence, 0.0f);
  const std::vector<float> env = envelope(noteLen);
  addNote(buf, 0, env, hzOf(static_cast<float>(first)), wave, 0.4f);
  addNote(buf, noteLen, env, hzOf(static_cast<float>(second)), wave, 0.4f);
  return buf;
}

std::unique_ptr<BlockSource> fallbackTune(int number) {
  return std::make_unique<FallbackTune>(number);
}

}  // namespace wobblix::engine::synth
