// synth_dsp.cpp -- oscillators, noise, filters, levels and WAV bytes
#include "engine/synth/synth_dsp.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace wobblix::engine::synth {

// Supplies the small pieces that rendering is built from: hashes for seeds and noise, a table
// sine, pitch conversion, a biquad filter, level measurement and the packing into 16-bit WAV
// bytes. Samples stay floats, free to pass 1 while layers are mixed; normalize then scales the
// buffer by one gain worked out from measure, toPcm clamps and rounds, and wavBytes puts the
// header before the samples. nameSeed and noiseAt depend on nothing but their arguments, so a
// changed constant here changes the sounds derived from them.
std::uint32_t nameSeed(std::string_view name) {
  std::uint64_t h = 1469598103934665603ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 1099511628211ull;
  }
  h ^= h >> 31;
  h *= 0xbf58476d1ce4e5b9ull;
  h ^= h >> 29;
  return static_cast<std::uint32_t>(h);
}

namespace {

constexpr int kTableBits = 12;
constexpr int kTableSize = 1 << kTableBits;

// Built once, on the first call. The entry past the end repeats the start of the cycle, so sine
// can read t[i + 1] when i is 4095.
const std::array<float, kTableSize + 1>& sineTable() {
  static const std::array<float, kTableSize + 1> table = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i) t[static_cast<std::size_t>(i)] = std::sin(kTau * i / kTableSize);
    return t;
  }();
  return table;
}

}  // namespace

float sine(double phase) {
  // Subtracting the floor folds negative phases as well: -0.25 becomes 0.75, which lands on entry
  // 3072, where the sine is -1.
  const double p = (phase - std::floor(phase)) * kTableSize;
  const auto i = static_cast<std::size_t>(p);
  const auto f = static_cast<float>(p - static_cast<double>(i));
  const auto& t = sineTable();
  return t[i] + f * (t[i + 1] - t[i]);
}

float noiseAt(std::uint32_t seed, std::int64_t index) {
  auto x = static_cast<std::uint32_t>(index) ^ (seed * 0x9e3779b9u);
  // The high half of the index counts too; below 2^32 this term is zero and changes nothing.
  x ^= static_cast<std::uint32_t>(static_cast<std::uint64_t>(index) >> 32) * 0x85ebca6bu;
  x ^= x >> 16;
  x *= 0x7feb352du;
  x ^= x >> 15;
  x *= 0x846ca68bu;
  x ^= x >> 16;
  return static_cast<float>(x) / 2147483648.0f - 1.0f;
}

// A xorshift step never turns a non-zero state into zero, which is why the constructor replaces a
// zero seed. The top 24 bits fit a float exactly, so the result stays below 1.
float Rng::uniform() {
  s_ ^= s_ << 13;
  s_ ^= s_ >> 17;
  s_ ^= s_ << 5;
  return static_cast<float>(s_ >> 8) / 16777216.0f;
}

int midiOf(std::string_view name) {
  static constexpr std::array<int, 7> kSteps = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.empty() || name[0] < 'A' || name[0] > 'G') return -1;
  int note = kSteps[static_cast<std::size_t>(name[0] - 'A')];
  std::size_t at = 1;
  if (at < name.size() && (name[at] == '#' || name[at] == 'b')) note += name[at++] == '#' ? 1 : -1;
  bool negative = false;
  if (at < name.size() && name[at] == '-') {
    negative = true;
    ++at;
  }
  // Exactly one digit must be left, and it must end the name.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '9') return -1;
  const int octave = (name[at] - '0') * (negative ? -1 : 1);
  if (negative && octave != -1) return -1;
  // C4 gives (4 + 1) * 12 + 0 = 60. The range check still matters: G9 is 127, but G#9 would be 128
  // and Cb-1 would be -1.
  const int midi = (octave + 1) * 12 + note;
  return midi < 0 || midi > 127 ? -1 : midi;
}

float hzOf(float midi) {
  return 440.0f * std::pow(2.0f, (midi - 69.0f) / 12.0f);
}

void Biquad::set(Type type, float hz, float q) {
  // The clamp keeps the corner between 10 Hz and 9922.5 Hz, below half the sample rate; the floor
  // on q keeps alpha finite.
  const float w = kTau * std::clamp(hz, 10.0f, kRate * 0.45f) / kRate;
  const float cw = std::cos(w);
  const float alpha = std::sin(w) / (2 * std::max(q, 0.05f));
  const float a0 = 1 + alpha;
  switch (type) {
    case Type::LowPass:
      b0_ = (1 - cw) / 2;
      b1_ = 1 - cw;
      b2_ = (1 - cw) / 2;
      break;
    case Type::HighPass:
      b0_ = (1 + cw) / 2;
      b1_ = -(1 + cw);
      b2_ = (1 + cw) / 2;
      break;
    case Type::BandPass:  // peak gain 1 at the centre
      b0_ = alpha;
      b1_ = 0;
      b2_ = -alpha;
      break;
  }
  // Dividing by a0 here spares operator() a division per sample.
  b0_ /= a0;
  b1_ /= a0;
  b2_ /= a0;
  a1_ = -2 * cw / a0;
  a2_ = (1 - alpha) / a0;
}

// The state is past inputs and outputs, not values tied to the coefficients, so set may be called
// between two samples.
float Biquad::operator()(float x) {
  const float y = b0_ * x + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = x;
  y2_ = y1_;
  y1_ = y;
  return y;
}

Levels measure(const std::vector<float>& s) {
  Levels l;
  if (s.empty()) return l;
  double all = 0;
  for (float v : s) {
    l.peak = std::max(l.peak, std::fabs(v));
    all += static_cast<double>(v) * v;
  }
  l.rms = static_cast<float>(std::sqrt(all / static_cast<double>(s.size())));
  // The window is 6615 samples, or the whole sound when that is shorter; loudRms then equals rms.
  const std::size_t window = std::min<std::size_t>(s.size(), kRate * 3 / 10);
  double sum = 0;
  double loudest = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    sum += static_cast<double>(s[i]) * s[i];
    // Dropping the sample that leaves the window keeps a running sum, so the cost does not grow
    // with the window.
    if (i >= window) sum -= static_cast<double>(s[i - window]) * s[i - window];
    if (i + 1 >= window) loudest = std::max(loudest, sum);
  }
  l.loudRms = static_cast<float>(std::sqrt(std::max(loudest, 0.0) / static_cast<double>(window)));
  return l;
}

float dbOf(float amplitude) {
  return amplitude <= 1e-6f ? -120.0f : 20.0f * std::log10(amplitude);
}

float amplitudeOf(float db) {
  return std::pow(10.0f, db / 20.0f);
}

void normalize(std::vector<float>& samples, float targetDb, float peakDb) {
  const Levels l = measure(samples);
  // Silence has no level to scale from, and the division below would be by zero.
  if (l.loudRms <= 0 || l.peak <= 0) return;
  // The smaller gain wins. With targets of -16 and -1 dB, a loudRms of 0.1 asks for 1.58 but a
  // peak of 0.8 allows only 1.11, so the clip ends quieter than its target.
  const float gain = std::min(amplitudeOf(targetDb) / l.loudRms, amplitudeOf(peakDb) / l.peak);
  for (float& v : samples) v *= gain;
}

std::vector<std::int16_t> toPcm(const std::vector<float>& samples) {
  std::vector<std::int16_t> out(samples.size());
  std::transform(samples.begin(), samples.end(), out.begin(), [](float v) {
    // Clamping before the cast stops loud samples from wrapping; the result spans -32767 to 32767.
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767));
  });
  return out;
}

namespace {

// Low byte first, as WAV requires, whatever the byte order of the machine.
void appendU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

}  // namespace

void appendWavHeader(std::vector<std::uint8_t>& out, std::size_t samples, int rate) {
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&out](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples * 2);
  tag("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the data.
  u32(36 + dataBytes);
  tag("WAVE");
  tag("fmt ");
  u32(16);
  appendU16(out, 1);  // PCM
  appendU16(out, 1);  // mono
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  appendU16(out, 2);
  appendU16(out, 16);
  tag("data");
  u32(dataBytes);
}

std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& samples, int rate) {
  std::vector<std::uint8_t> out;
  out.reserve(kWavHeaderBytes + samples.size() * 2);
  appendWavHeader(out, samples.size(), rate);
  for (std::int16_t v : samples) appendU16(out, static_cast<std::uint16_t>(v));
  return out;
}

}  // namespace wobblix::engine::synth
