// sdl_placeholder_sounds.cpp -- the synthesizer behind the placeholder clips
#include "engine/sdl/sdl_placeholder_sounds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <numbers>
#include <string>

#include "engine/art/art_placeholders.h"

namespace wobblix::engine::sdl {

namespace {

enum class Wave { Sine, Triangle, Soft };

float frequency(int midi) {
  return 440.0f * std::pow(2.0f, static_cast<float>(midi - 69) / 12.0f);
}

float oscillator(Wave wave, float phase) {  // phase in cycles
  const float p = phase - std::floor(phase);
  constexpr float kTau = 2 * std::numbers::pi_v<float>;
  switch (wave) {
    case Wave::Sine:
      return std::sin(kTau * p);
    case Wave::Triangle:
      return 4 * std::fabs(p - 0.5f) - 1;
    case Wave::Soft:
      return std::sin(kTau * p) + std::sin(3 * kTau * p) / 3 + std::sin(5 * kTau * p) / 5;
  }
  return 0;
}

// A note's loudness over its length: a fast attack and an exponential fall
// that reaches silence by the end. The same for every note of that length,
// so a tune works it out once a length.
std::vector<float> envelope(std::size_t length) {
  std::vector<float> env(length);
  const std::size_t attack = std::min<std::size_t>(length / 8, kPlaceholderRate / 200);
  for (std::size_t i = 0; i < length; ++i) {
    const float rel = static_cast<float>(i) / static_cast<float>(length);
    env[i] = std::exp(-4.0f * rel) * (1 - rel);
    if (i < attack) env[i] *= static_cast<float>(i) / static_cast<float>(attack);
  }
  return env;
}

// Adds one note, as long as its envelope, into buf from sample start.
void addNote(std::vector<float>& buf, std::size_t start, const std::vector<float>& env, float hz, Wave wave,
             float gain) {
  for (std::size_t i = 0; i < env.size() && start + i < buf.size(); ++i) {
    const float t = static_cast<float>(i) / kPlaceholderRate;
    buf[start + i] += gain * env[i] * oscillator(wave, hz * t);
  }
}

std::vector<std::int16_t> toPcm(const std::vector<float>& buf) {
  std::vector<std::int16_t> out(buf.size());
  std::transform(buf.begin(), buf.end(), out.begin(), [](float v) {
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32000));
  });
  return out;
}

void appendU16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

// The 44 bytes that open a mono 16-bit PCM WAV file of that many samples.
void appendWavHeader(std::vector<std::uint8_t>& out, std::size_t samples, int rate) {
  auto u32 = [&out](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto tag = [&out](const char* t) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(t[i]));
  };
  const auto dataBytes = static_cast<std::uint32_t>(samples * 2);
  tag("RIFF");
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

constexpr std::size_t kWavHeaderBytes = 44;

}  // namespace

std::optional<int> musicNumber(std::string_view clipName) {
  if (clipName.size() == 4 && clipName.starts_with("mus") && clipName[3] >= '0' && clipName[3] <= '4') {
    return clipName[3] - '0';
  }
  return std::nullopt;
}

std::vector<std::int16_t> placeholderTone(std::string_view name) {
  if (name.starts_with(kClickPrefix)) return placeholderClick();
  static constexpr std::array<int, 10> kPentatonic = {0, 2, 4, 7, 9, 12, 14, 16, 19, 21};
  const std::uint32_t h = art::nameHash(name);
  const int first = 60 + kPentatonic[h % 10];
  const int second = first + kPentatonic[(h >> 4) % 6] - 7;
  const auto wave = static_cast<Wave>((h >> 8) % 3);
  const std::size_t noteLen = kPlaceholderRate * (110 + (h >> 10) % 120) / 1000;
  const std::size_t silence = kPlaceholderRate / 4;
  std::vector<float> buf(2 * noteLen + silence, 0.0f);
  const std::vector<float> env = envelope(noteLen);
  addNote(buf, 0, env, frequency(first), wave, 0.4f);
  addNote(buf, noteLen, env, frequency(second), wave, 0.4f);
  return toPcm(buf);
}

std::vector<std::int16_t> placeholderClick() {
  // A high tick that dies in a few milliseconds, over a touch of its octave
  // below, so it reads as a key landing rather than a note.
  const std::size_t length = kPlaceholderRate * 30 / 1000;
  std::vector<float> buf(length, 0.0f);
  for (std::size_t i = 0; i < length; ++i) {
    const float t = static_cast<float>(i) / kPlaceholderRate;
    const float fall = std::exp(-t * 220.0f);
    buf[i] =
        0.5f * fall * (oscillator(Wave::Sine, 2400.0f * t) + 0.5f * oscillator(Wave::Triangle, 1200.0f * t));
  }
  return toPcm(buf);
}

namespace {

struct Tune {
  int root;  // MIDI note of the key
  bool minor;
  int bpm;
};

Tune tuneOf(int number) {
  static constexpr std::array<Tune, 5> kTunes = {
      {{57, false, 88}, {60, false, 100}, {62, true, 96}, {55, true, 108}, {64, false, 92}}};
  return kTunes[static_cast<std::size_t>(std::clamp(number, 0, 4))];
}

std::size_t beatOf(const Tune& tune) {
  return static_cast<std::size_t>(kPlaceholderRate * 60 / tune.bpm);
}

// Four bars of four beats.
constexpr std::size_t kBeats = 16;

// Beat k of the tune (0 to 15) mixed into buf, one beat long. No note
// outlasts its beat, so a beat mixes alone.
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
  addNote(buf, 0, whole, frequency(chord - 12), Wave::Sine, 0.28f);
  for (int part = 0; part < 2; ++part) {
    const int tone = tones[static_cast<std::size_t>((b * 2 + part) % 4)];
    addNote(buf, static_cast<std::size_t>(part) * (beat / 2), half, frequency(tone + 12), Wave::Triangle, 0.14f);
  }
}

}  // namespace

TuneFile::TuneFile(int number) : number_(number) {
  const Tune tune = tuneOf(number);
  const std::size_t beat = beatOf(tune);
  whole_ = envelope(beat);
  half_ = envelope(beat / 2);
  mix_.resize(beat);
  appendWavHeader(header_, beat * kBeats, kPlaceholderRate);
}

std::size_t TuneFile::samples(int number) {
  return beatOf(tuneOf(number)) * kBeats;
}

std::size_t TuneFile::size() const {
  return header_.size() + mix_.size() * kBeats * 2;
}

std::size_t TuneFile::read(std::size_t offset, std::uint8_t* out, std::size_t n) {
  std::size_t done = 0;
  if (offset < header_.size()) {
    done = std::min(n, header_.size() - offset);
    std::memcpy(out, header_.data() + offset, done);
  }
  const std::size_t beatBytes = mix_.size() * 2;
  while (done < n && offset + done < size()) {
    const std::size_t at = offset + done - header_.size();
    const std::size_t k = at / beatBytes;
    if (k != mixed_) {
      mixBeat(tuneOf(number_), k, whole_, half_, mix_);
      beatBytes_.clear();
      for (std::int16_t v : toPcm(mix_)) appendU16(beatBytes_, static_cast<std::uint16_t>(v));
      mixed_ = k;
    }
    const std::size_t from = at - k * beatBytes;
    const std::size_t take = std::min(n - done, beatBytes - from);
    std::memcpy(out + done, beatBytes_.data() + from, take);
    done += take;
  }
  return done;
}

std::vector<std::int16_t> placeholderMusic(int number) {
  // The whole tune mixed in one go: what TuneFile makes beat by beat.
  const Tune tune = tuneOf(number);
  const std::size_t beat = beatOf(tune);
  const std::vector<float> whole = envelope(beat);
  const std::vector<float> half = envelope(beat / 2);
  std::vector<float> all(beat * kBeats, 0.0f);
  std::vector<float> one(beat);
  for (std::size_t k = 0; k < kBeats; ++k) {
    mixBeat(tune, k, whole, half, one);
    std::copy(one.begin(), one.end(), all.begin() + static_cast<std::ptrdiff_t>(k * beat));
  }
  return toPcm(all);
}

std::vector<std::uint8_t> wavBytes(const std::vector<std::int16_t>& samples, int rate) {
  std::vector<std::uint8_t> out;
  out.reserve(kWavHeaderBytes + samples.size() * 2);
  appendWavHeader(out, samples.size(), rate);
  for (std::int16_t v : samples) appendU16(out, static_cast<std::uint16_t>(v));
  return out;
}

}  // namespace wobblix::engine::sdl
