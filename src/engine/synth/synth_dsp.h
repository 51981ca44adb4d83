// synth_dsp.h -- the synthesizer's building blocks: rate, oscillators, noise,
// filters, levels and the WAV form every made-up sound is handed out in
#pragma once

#include <cstddef>
#include <cstdint>
#include <numbers>
#include <string_view>
#include <vector>

namespace wobblix::engine::synth {

// Made-up audio is mono, 16-bit, at this rate; the mixer converts it.
inline constexpr int kRate = 22050;
inline constexpr float kTau = 2 * std::numbers::pi_v<float>;

// A stable 32-bit seed from a name, so a clip sounds the same every run and
// two clips of one kind still differ in their details.
[[nodiscard]] std::uint32_t nameSeed(std::string_view name);

// sin(2 pi phase) from a table, phase in cycles (any real value).
[[nodiscard]] float sine(double phase);

// White noise in -1..1 as a pure function of (seed, index): any sample of it
// can be made without the ones before, which a loop and a streamed tune need.
[[nodiscard]] float noiseAt(std::uint32_t seed, std::int64_t index);

// A small fast generator for choices inside one clip (times, pitches).
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : s_(seed ? seed : 0x9e3779b9u) {}
  float uniform();  // 0..1
  float range(float lo, float hi) { return lo + (hi - lo) * uniform(); }

 private:
  std::uint32_t s_;
};

// The MIDI note of a name such as "C4" (60), "F#5", "Bb3"; -1 when it is not
// one. Octaves -1 to 9.
[[nodiscard]] int midiOf(std::string_view name);
[[nodiscard]] float hzOf(float midi);

// A biquad of the audio cookbook: one filter state, run sample by sample.
class Biquad {
 public:
  enum class Type { LowPass, HighPass, BandPass };
  Biquad() = default;
  Biquad(Type type, float hz, float q) { set(type, hz, q); }
  void set(Type type, float hz, float q);  // keeps the state: a sweep stays smooth
  float operator()(float x);

 private:
  float b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  float x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// What a listener's meter shows of a sound: its peak, the RMS of the whole
// and the RMS of its loudest 0.3 s (the level a short clip is heard at).
struct Levels {
  float peak = 0;
  float rms = 0;
  float loudRms = 0;
};
[[nodiscard]] Levels measure(const std::vector<float>& samples);
[[nodiscard]] float dbOf(float amplitude);  // -120 for silence
[[nodiscard]] float amplitudeOf(float db);

// Scales samples so their loudest 0.3 s sit at targetDb, but never lets the
// peak above peakDb.
void normalize(std::vector<float>& samples, float targetDb, float peakDb);

[[nodiscard]] std::vector<std::int16_t> toPcm(const std::vector<float>& samples);
// The 44 bytes that open a mono 16-bit PCM WAV file of that many samples.
inline constexpr std::size_t kWavHeaderBytes = 44;
void appendWavHeader(std::vector<std::uint8_t>& out, std::size_t samples, int rate = kRate);
// The samples as the bytes of a mono 16-bit PCM WAV file.
[[nodiscard]] std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& samples, int rate = kRate);

}  // namespace wobblix::engine::synth
