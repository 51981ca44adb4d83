// synth_voices.cpp -- additive, FM and drum voices over a control-rate envelope
#include "engine/synth/synth_voices.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/synth/synth_dsp.h"

namespace wobblix::engine::synth {

namespace {

// The basses lean on their overtones: a phone's speaker gives little below
// 150 Hz, and the line must still be heard there.
const std::array<Voice, 23>& voices() {
  // Rows are filled by position, in the order of Voice's fields. The array size must match the
  // number of rows: a spare row would have a null name, which findVoice() and voiceNames() would
  // then read. The table is static because findVoice() hands out pointers into it.
  static const std::array<Voice, 23> v = {{
      {"flute",
       Family::Additive,
       0.55f,
       0.06f,
       1.0f,
       0.85f,
       0.15f,
       {{{1, 1, 0}, {2, 0.22f, 0}, {3, 0.09f, 0}, {4, 0.03f, 0}}},
       0,
       5.0f,
       0.0045f,
       0.05f},
      {"clarinet",
       Family::Additive,
       0.5f,
       0.03f,
       1.0f,
       0.8f,
       0.1f,
       {{{1, 1, 0}, {3, 0.38f, 0.5f}, {5, 0.2f, 1}, {7, 0.09f, 1.5f}}},
       0,
       4.5f,
       0.003f,
       0.02f},
      {"pad",
       Family::Additive,
       0.22f,
       0.4f,
       1.0f,
       0.9f,
       0.8f,
       {{{1, 1, 0}, {2, 0.45f, 0}, {3, 0.25f, 0}, {4, 0.12f, 0}, {5, 0.07f, 0}}},
       0.0045f},
      {"strings",
       Family::Additive,
       0.2f,
       0.18f,
       1.0f,
       0.85f,
       0.5f,
       {{{1, 1, 0}, {2, 0.55f, 0}, {3, 0.35f, 0}, {4, 0.22f, 0}, {5, 0.14f, 0}, {6, 0.08f, 0}}},
       0.003f,
       5.5f,
       0.003f},
      {"organ",
       Family::Additive,
       0.3f,
       0.012f,
       1.0f,
       1.0f,
       0.08f,
       {{{1, 1, 0}, {2, 0.6f, 0}, {3, 0.3f, 0}, {4, 0.2f, 0}, {6, 0.1f, 0}}}},
      {"bass",
       Family::Additive,
       0.7f,
       0.006f,
       0.9f,
       0.45f,
       0.08f,
       {{{1, 1, 1.0f}, {2, 0.65f, 3}, {3, 0.32f, 5}, {4, 0.12f, 8}}}},
      {"pluck",
       Family::Additive,
       0.5f,
       0.003f,
       3.0f,
       0.0f,
       0.12f,
       {{{1, 1, 1}, {2, 0.5f, 3}, {3, 0.33f, 5}, {4, 0.22f, 7}, {5, 0.14f, 9}, {6, 0.09f, 11}}}},
      {"marimba",
       Family::Additive,
       0.65f,
       0.002f,
       0.5f,
       0.0f,
       0.1f,
       {{{1, 1, 2}, {3.98f, 0.28f, 14}, {9.9f, 0.06f, 40}}}},
      {"musicbox", Family::Fm, 0.45f, 0.001f, 0.7f, 0.0f, 0.35f, {}, 0, 0, 0, 0, 5.0f, 1.1f, 0.1f, 0.12f},
      {"bell", Family::Fm, 0.4f, 0.002f, 1.4f, 0.0f, 0.7f, {}, 0, 0, 0, 0, 3.5f, 2.4f, 0.3f, 0.5f},
      {"epiano", Family::Fm, 0.5f, 0.003f, 1.3f, 0.0f, 0.25f, {}, 0, 0, 0, 0, 1.0f, 1.7f, 0.25f, 0.35f},
      {"brass",
       Family::Fm,
       0.4f,
       0.045f,
       0.6f,
       0.75f,
       0.12f,
       {},
       0,
       5.0f,
       0.003f,
       0,
       1.0f,
       3.0f,
       1.3f,
       0.15f},
      {"kick", Family::Kick, 0.9f, 0.001f, 0.18f, 0, 0.05f},
      {"snare", Family::Snare, 0.5f, 0.001f, 0.12f, 0, 0.05f},
      {"hat", Family::Hat, 0.22f, 0.001f, 0.025f, 0, 0.02f},
      {"openhat", Family::Hat, 0.18f, 0.001f, 0.16f, 0, 0.06f},
      {"shaker", Family::Shaker, 0.2f, 0.012f, 0.04f, 0, 0.03f},
      {"rim", Family::Rim, 0.35f, 0.001f, 0.015f, 0, 0.02f},
      {"tom", Family::Tom, 0.6f, 0.001f, 0.22f, 0, 0.05f},
      {"clap", Family::Clap, 0.4f, 0.001f, 0.09f, 0, 0.04f},
      {"tick", Family::Tick, 0.4f, 0.0005f, 0.008f, 0, 0.01f},
      {"softbass",
       Family::Additive,
       0.75f,
       0.02f,
       1.2f,
       0.6f,
       0.12f,
       {{{1, 1, 0.3f}, {2, 0.4f, 1.5f}, {3, 0.12f, 3}}}},
      {"glock", Family::Fm, 0.35f, 0.001f, 0.9f, 0.0f, 0.6f, {}, 0, 0, 0, 0, 7.0f, 0.9f, 0.1f, 0.08f},
  }};
  return v;
}

constexpr int kControl = 32;  // samples between envelope points
constexpr std::size_t kMostHarmonic = 8;

// h[k] = sin(2 pi k phase) for k up to kMostHarmonic.
void harmonics(double phase, std::array<float, kMostHarmonic + 1>& h) {
  // Phase is in turns, so a quarter turn ahead gives the cosine. Each harmonic then follows from
  // sin(kx) = 2 cos(x) sin((k-1)x) - sin((k-2)x), with two sine calls for all of them. At phase
  // 0.25 twoCos is 0, giving h[1] = 1, h[2] = 0 and h[3] = -1.
  const float twoCos = 2 * sine(phase + 0.25);
  h[0] = 0;
  h[1] = sine(phase);
  for (std::size_t k = 2; k <= kMostHarmonic; ++k) h[k] = twoCos * h[k - 1] - h[k - 2];
}

// The envelope at t seconds of a note held for h seconds.
float envelopeAt(const Voice& v, float t, float h) {
  // A straight rise to 1 over the attack, then an exponential fall towards the sustain level; with
  // sustain 0 the note dies away even while held.
  auto sustained = [&v](float u) {
    if (u < v.attack) return v.attack > 0 ? u / v.attack : 1.0f;
    return v.sustain + (1 - v.sustain) * std::exp(-(u - v.attack) / std::max(v.decay, 1e-4f));
  };
  if (t < 0) return 0;
  if (t < h) return sustained(t);
  const float x = (t - h) / std::max(v.release, 1e-3f);
  if (x >= 1) return 0;
  // The release starts from the level reached at h, so a note let go during its attack does not
  // jump. The factor (1 - x) brings it to exactly 0 at the end, which the exponential alone would
  // not. A flute held 0.03 s of its 0.06 s attack releases from 0.5, and halfway through the
  // release is at 0.5 * exp(-2) * 0.5, about 0.034.
  return sustained(h) * std::exp(-4 * x) * (1 - x);
}

bool drumFamily(Family f) {
  // A family added to the enum counts as a drum unless it is named here, and is silent until
  // drumSample() has a case for it.
  return f != Family::Additive && f != Family::Fm;
}

// High-passed noise: the difference of neighbouring samples, a hiss.
float hiss(std::uint32_t seed, std::int64_t i) {
  return 0.5f * (noiseAt(seed, i) - noiseAt(seed, i - 1));
}

// Low-passed noise: the mean of four samples, a breath.
float breathNoise(std::uint32_t seed, std::int64_t i) {
  return 0.25f * (noiseAt(seed, i) + noiseAt(seed, i - 1) + noiseAt(seed, i - 2) + noiseAt(seed, i - 3));
}

// One sample of a drum, t seconds after its hit; env is the amplitude.
float drumSample(const Voice& v, const Note& note, std::int64_t i, float t) {
  switch (v.family) {
    case Family::Kick: {
      const float tau = 0.035f;
      // The phase is the integral of a pitch falling from 150 Hz to 45 Hz with time constant tau.
      // Multiplying the momentary pitch by t instead would bend the sweep wrongly.
      const double phase = 45.0 * t + (150.0 - 45.0) * tau * (1 - std::exp(-t / tau));
      return sine(phase) + (t < 0.004f ? 0.4f * hiss(note.seed, i) : 0);
    }
    case Family::Snare:
      // The tone has its own, faster decay on top of the envelope, so the end of the hit is mostly
      // hiss.
      return 0.55f * sine(190.0 * t) * std::exp(-t / 0.05f) + 0.8f * hiss(note.seed, i);
    case Family::Hat:
    case Family::Shaker:
      return hiss(note.seed, i);
    case Family::Rim:
      return sine(1700.0 * t) + 0.6f * sine(820.0 * t);
    case Family::Tom: {
      const float tau = 0.08f;
      const double base = note.hz > 0 ? note.hz : 150.0;
      // The same kind of integral as the kick's: the pitch starts at 1.6 times base and settles on
      // it, from 240 Hz to 150 Hz when the note gives no pitch.
      return sine(base * t + base * 0.6 * tau * (1 - std::exp(-t / tau)));
    }
    case Family::Clap: {
      // Three quick slaps before the tail.
      const float slap = std::fmod(t, 0.011f) < 0.004f || t > 0.033f ? 1.0f : 0.2f;
      return slap * hiss(note.seed, i) * 1.4f;
    }
    case Family::Tick:
      return sine(3100.0 * t) + 0.5f * sine(4700.0 * t);
    default:
      return 0;
  }
}

}  // namespace

const Voice* findVoice(std::string_view name) {
  for (const Voice& v : voices()) {
    if (name == v.name) return &v;
  }
  return nullptr;
}

std::string voiceNames() {
  std::string all;
  for (const Voice& v : voices()) {
    if (!all.empty()) all += ", ";
    all += v.name;
  }
  return all;
}

bool isDrum(const Voice& voice) {
  return drumFamily(voice.family);
}

std::int64_t noteLength(const Voice& voice, const Note& note) {
  // Rounded up so that the release is never cut short; envelopeAt() has reached 0 by then.
  return note.held + static_cast<std::int64_t>(std::ceil(voice.release * kRate));
}

void addNote(const Voice& v, const Note& note, std::int64_t from, std::size_t n, float* out) {
  const std::int64_t total = noteLength(v, note);
  const float h = static_cast<float>(note.held) / kRate;
  const float gain = note.gain * v.level;
  // A negative from means the note begins inside the block: the samples before it are left alone,
  // and out is still indexed from from. When from is past the note's end, the loop does not run.
  std::int64_t i = std::max<std::int64_t>(from, 0);
  const std::int64_t end = std::min<std::int64_t>(from + static_cast<std::int64_t>(n), total);
  const bool drum = drumFamily(v.family);
  bool whole = true;
  for (const Partial& p : v.partials) {
    // The harmonics() shortcut needs whole ratios up to kMostHarmonic. The marimba's 3.98 and 9.9
    // rule it out; unused partials have amp 0 and don't count.
    if (p.amp > 0 && (p.ratio != std::floor(p.ratio) || p.ratio > kMostHarmonic)) whole = false;
  }
  while (i < end) {
    // One stretch between envelope points: its ends are worked out exactly
    // and the samples between follow a straight line.
    const std::int64_t c0 = i - i % kControl;
    // Envelope points sit at multiples of kControl from the note's start, not the block's, so a
    // note sounds the same however it is cut into blocks. For i = 100 the stretch is 96 to 128,
    // entered partway at f = 0.125.
    const std::int64_t c1 = c0 + kControl;
    const float t0 = static_cast<float>(c0) / kRate;
    const float t1 = static_cast<float>(c1) / kRate;
    const float e0 = envelopeAt(v, t0, h) * gain;
    const float e1 = envelopeAt(v, t1, h) * gain;
    std::array<float, 7> a0{}, a1{};
    float ix0 = 0, ix1 = 0;
    if (v.family == Family::Additive) {
      for (std::size_t k = 0; k < v.partials.size(); ++k) {
        a0[k] = v.partials[k].amp * std::exp(-v.partials[k].decay * t0);
        a1[k] = v.partials[k].amp * std::exp(-v.partials[k].decay * t1);
      }
    } else if (v.family == Family::Fm) {
      // The modulation index slides from index0 at the strike to index1, so the tone starts bright
      // and mellows. For epiano, 0.35 s in, it is 0.25 + 1.45 * exp(-1), about 0.78.
      ix0 = v.index1 + (v.index0 - v.index1) * std::exp(-t0 / v.indexTau);
      ix1 = v.index1 + (v.index0 - v.index1) * std::exp(-t1 / v.indexTau);
    }
    const std::int64_t stop = std::min(end, c1);
    for (; i < stop; ++i) {
      const float f = static_cast<float>(i - c0) / kControl;
      const float env = e0 + f * (e1 - e0);
      // Kept in double, since the phase grows with the note's length and a float would lose the
      // fraction of a turn that sets the pitch.
      const double t = static_cast<double>(i) / kRate;
      float s = 0;
      if (drum) {
        s = drumSample(v, note, i, static_cast<float>(t));
      } else {
        double phase = note.hz * t;
        if (v.vibrato > 0) {
          // The integral of a sine-shaped pitch wobble, 0 at t = 0 so the note starts on its plain
          // phase. Vibrato is a fraction of the pitch: 0.0045 at 440 Hz swings it by about 2 Hz
          // either way. The check above also keeps voices with vibratoHz 0 from dividing by zero.
          phase += note.hz * v.vibrato * (1 - sine(v.vibratoHz * t + 0.25)) / (kTau * v.vibratoHz);
        }
        if (v.family == Family::Additive && whole) {
          // Whole-numbered partials: sin(k x) from the two below it, for the
          // tone and for its detuned copy.
          std::array<float, kMostHarmonic + 1> h{}, d{};
          harmonics(phase, h);
          // The fixed offset keeps the copy from starting in step with the tone. Without chorus d
          // stays all zeros and adds nothing.
          if (v.chorus > 0) harmonics(phase * (1 + v.chorus) + 0.37, d);
          // Stops at the first partial with amp 0, so a voice's used partials must come first in
          // its row.
          for (std::size_t k = 0; k < v.partials.size() && v.partials[k].amp > 0; ++k) {
            const float amp = a0[k] + f * (a1[k] - a0[k]);
            const auto r = static_cast<std::size_t>(v.partials[k].ratio);
            s += amp * (h[r] + d[r]);
          }
          if (v.chorus > 0) s *= 0.6f;
        } else if (v.family == Family::Additive) {
          for (std::size_t k = 0; k < v.partials.size() && v.partials[k].amp > 0; ++k) {
            const float amp = a0[k] + f * (a1[k] - a0[k]);
            // Ratios that are not whole need a sine call for each partial.
            s += amp * sine(phase * v.partials[k].ratio);
          }
        } else {
          const float index = ix0 + f * (ix1 - ix0);
          // The index is in radians and sine() takes turns, hence the division by kTau.
          s = sine(phase + index * sine(phase * v.fmRatio) / kTau);
        }
        // The noise depends only on the seed and the sample's place in the note, so it too joins
        // up across blocks.
        if (v.breath > 0) s += v.breath * 4 * breathNoise(note.seed, i);
      }
      // Adds rather than sets, so notes can be layered in one buffer; the caller clears it first.
      out[i - from] += env * s;
    }
  }
}

}  // namespace wobblix::engine::synth
