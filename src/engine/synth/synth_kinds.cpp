// synth_kinds.cpp -- the recipes: what a knock, a door, a splash, a voice ...
// is made of, each from a few oscillators, noise and filters
#include <algorithm>
#include <array>
#include <cmath>

#include "engine/synth/synth_effects.h"
#include "engine/synth/synth_score.h"
#include "engine/synth/synth_voices.h"

namespace wobblix::engine::synth {

namespace {

using Buf = std::vector<float>;
using BQ = Biquad::Type;

// Turns a layer's settings into samples: a kind function reads its numbers through KindContext,
// takes a mono buffer at kRate, adds its parts and returns it with the level still to be set by
// the caller. Struck sounds stack ring (a dying sine) and burst (filtered noise); sweeps, motors
// and voices run their own loop, with an oscillator phase and filters that carry state from sample
// to sample. The table in kinds() ties names to settings and functions, and findKind looks them up
// for renderRaw. Random draws share one generator per context, so adding or moving one changes the
// draws after it.
Buf silence(double seconds) {
  return Buf(static_cast<std::size_t>(std::max(0.0, seconds) * kRate) + 1, 0.0f);
}

// Truncates to a sample index, and negative times become 0. A buffer from silence(s) holds one
// sample more than at(s), so it is never empty.
std::size_t at(double seconds) {
  return static_cast<std::size_t>(std::max(0.0, seconds) * kRate);
}

// A struck resonance: a sine that dies away with time constant tau, its
// pitch gliding to hz * glide.
void ring(Buf& b, double t0, double hz, float amp, double tau, double glide = 1.0) {
  // The phase is summed sample by sample because the pitch moves; working it out as hz * t would
  // make the wave jump as hz changed.
  double phase = 0;
  const std::size_t start = at(t0);
  // Taking the smaller of size and start first gives 0 samples for a start past the end, where a
  // plain unsigned subtraction would wrap. After 7 tau the level is down to e^-7, about a
  // thousandth, so stopping there is not heard.
  const std::size_t n = std::min(b.size() - std::min(b.size(), start), at(tau * 7));
  // About 33 samples of rise, which keep the strike from starting with a click.
  const double attack = 0.0015 * kRate;
  // Both falls step by a constant factor a sample.
  const double fall = std::exp(-1.0 / (tau * kRate)), slide = std::exp(-1.0 / (tau * 1.5 * kRate));
  // bend runs from 1 towards 0, so the pitch starts at hz and approaches hz * glide: 72 Hz with a
  // glide of 0.75 sinks towards 54 Hz. It falls more slowly than the level does.
  double env = 1, bend = 1;
  for (std::size_t i = 0; i < n; ++i) {
    phase += hz * (glide + (1 - glide) * bend) / kRate;
    b[start + i] +=
        amp * static_cast<float>(env * std::min(1.0, static_cast<double>(i) / attack)) * sine(phase);
    env *= fall;
    bend *= slide;
  }
}

// Filtered noise with a quick rise and a fall of time constant tau.
void burst(KindContext& c, Buf& b, double t0, float amp, BQ type, double hz, double q, double tau,
           double attack = 0.001) {
  // A new filter for each burst starts from rest, so nothing of an earlier burst leaks in.
  Biquad f(type, static_cast<float>(hz), static_cast<float>(q));
  const std::size_t start = at(t0);
  const std::size_t n = std::min(b.size() - std::min(b.size(), start), at(tau * 7 + attack));
  // The salt picks another stretch of the noise for this burst; without it, bursts of one layer
  // would repeat the same samples. It costs one random draw per call.
  const auto salt = static_cast<std::int64_t>(c.random(0, 1e6f));
  const double fall = std::exp(-1.0 / (tau * kRate));
  double decay = 1;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // decay is stepped only once the attack is over, so the fall starts from full level however
    // long the rise was.
    const double env = t < attack ? t / attack : (decay *= fall);
    b[start + i] += amp * static_cast<float>(env) * f(noiseAt(c.seed(), salt + static_cast<std::int64_t>(i)));
  }
}

// A factor around 1: an amount of 0.06 gives 0.94 to 1.06, at the cost of one draw.
float jitter(KindContext& c, float amount) {
  return 1 + c.random(-amount, amount);
}

// ---------------------------------------------------------------- kinds

Buf knock(KindContext& c) {
  // Settings are doubles, so a count is truncated: 2.9 knocks are 2.
  const int count = static_cast<int>(c.num("count"));
  const double spacing = c.num("spacing"), pitch = c.num("pitch"), hard = c.num("hard");
  // Room for the last knock to ring: 2 knocks at 0.17 s take 0.17 + 0.35 = 0.52 s.
  Buf b = silence((count - 1) * spacing + 0.35);
  for (int k = 0; k < count; ++k) {
    // The jitter scales the time from the start, so the first knock stays at 0 and later ones may
    // stray further.
    const double t = k * spacing * jitter(c, 0.06f);
    // Levels go 1, 0.88, 0.76 and round again, so a row of knocks does not sound mechanical.
    const float amp = (1 - 0.12f * static_cast<float>(k % 3)) * jitter(c, 0.08f);
    ring(b, t, pitch * jitter(c, 0.03f), 0.9f * amp, 0.03);
    // The upper partials sit at ratios that are not whole numbers and die sooner than the lowest,
    // which keeps the knock from sounding like a held note.
    ring(b, t, pitch * 2.37, 0.45f * amp, 0.018);
    ring(b, t, pitch * 4.1, static_cast<float>(0.25 * hard) * amp, 0.009);
    burst(c, b, t, static_cast<float>(0.6 * hard) * amp, BQ::BandPass, 2400, 1.2, 0.004);
  }
  return b;
}

// The creak of a hinge: a stick-slip train of clicks through two wooden
// resonances, its rate wandering.
void creak(KindContext& c, Buf& b, double t0, double len, double pitch, float amp) {
  Biquad r1(BQ::BandPass, static_cast<float>(620 * pitch), 9),
      r2(BQ::BandPass, static_cast<float>(1480 * pitch), 7);
  const std::size_t start = at(t0), n = std::min(b.size() - std::min(b.size(), start), at(len));
  // Both are in clicks per second. With a base of 34 and a swing of 20, the creak starts at about
  // 34 + 20 * 0.64 = 47 clicks a second.
  const double base = c.random(28, 40), swing = c.random(15, 30);
  double phase = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / std::max<std::size_t>(n, 1);
    const double rate = base + swing * std::sin(3.1 * x + 0.7) + 8 * std::sin(11.0 * x);
    phase += rate / kRate;
    float pulse = 0;
    if (phase >= 1) {
      // Taking off 1 rather than resetting to 0 keeps the fraction left over, so the spacing of
      // the clicks follows the rate on average.
      phase -= 1;
      pulse = 1;
    }
    const float env = static_cast<float>(std::sin(std::numbers::pi * x));
    // The square root keeps a weak creak audible: an amp of 0.25 still plays at half level.
    // One-sample pulses leave such narrow filters very quiet, hence the large factor.
    b[start + i] += std::sqrt(amp) * env * 14 * (r1(pulse) + 0.6f * r2(pulse));
  }
}

// A low body that sinks in pitch, a short mid knock and a dull burst of noise; pitch moves the two
// rings but not the noise.
void slam(KindContext& c, Buf& b, double t0, double pitch, float amp) {
  ring(b, t0, 72 * pitch, amp, 0.09, 0.75);
  ring(b, t0, 230 * pitch, 0.25f * amp, 0.03);
  burst(c, b, t0, 0.7f * amp, BQ::LowPass, 900, 0.7, 0.05);
}

// Two small metallic rings 12 ms apart, with noise on the first, heard as a click in two parts.
void latch(KindContext& c, Buf& b, double t0, float amp) {
  ring(b, t0, 2300, 0.35f * amp, 0.008);
  ring(b, t0 + 0.012, 3650, 0.25f * amp, 0.006);
  burst(c, b, t0, 0.4f * amp, BQ::BandPass, 4000, 1.5, 0.004);
}

Buf door(KindContext& c) {
  const double length = c.num("length"), pitch = c.num("pitch");
  const auto creakAmt = static_cast<float>(c.num("creak")), slamAmt = static_cast<float>(c.num("slam"));
  // The slam starts 0.2 s before length, so the extra 0.35 s leaves it 0.55 s to ring.
  Buf b = silence(length + 0.35);
  if (c.num("latch") > 0) latch(c, b, 0, static_cast<float>(c.num("latch")));
  // The creak fills 0.4 to 1 of the time before the slam, and at least 0.15 s. With the defaults
  // that is 0.6 * 0.7 = 0.42 s from 0.05 s on, over before the slam at 0.6 s.
  if (creakAmt > 0)
    creak(c, b, 0.05, std::max(0.15, (length - 0.2) * (0.4 + 0.6 * creakAmt)), pitch, creakAmt);
  if (slamAmt > 0) slam(c, b, std::max(0.0, length - 0.2), pitch, slamAmt);
  return b;
}

Buf footsteps(KindContext& c) {
  const int steps = static_cast<int>(c.num("steps"));
  const double pace = c.num("pace"), hard = c.num("hard"), pitch = c.num("pitch");
  Buf b = silence(steps * pace + 0.25);
  for (int k = 0; k < steps; ++k) {
    const double t = k * pace * jitter(c, 0.04f) + 0.01;
    // Every second step is softer, as two feet seldom fall alike.
    const float side = (k % 2 == 0 ? 1.0f : 0.82f) * jitter(c, 0.1f);
    // A step is two contacts 50 ms apart, the first with a low thump under it. A harder floor
    // opens the filters: at 0.5 the first lets through up to about 1800 Hz and the second 2200 Hz.
    burst(c, b, t, 0.8f * side, BQ::LowPass, 500 + 2600 * hard, 0.8, 0.018);
    ring(b, t, 95 * pitch, 0.55f * side, 0.028, 0.8);
    burst(c, b, t + 0.05, 0.45f * side, BQ::LowPass, 700 + 3000 * hard, 0.8, 0.012);
    // Soft floors get no sharp scrape on the second contact.
    if (hard > 0.3)
      burst(c, b, t + 0.05, static_cast<float>(0.25 * hard) * side, BQ::BandPass, 3200, 2, 0.004);
  }
  return b;
}

void bubbles(KindContext& c, Buf& b, int count, double from, double to, double size) {
  for (int k = 0; k < count; ++k) {
    const double t = c.random(static_cast<float>(from), static_cast<float>(to));
    // A larger size lowers the bubbles: the divisor runs from 0.6 at size 0 to 1.6 at size 1.
    const double f = c.random(450, 1300) / (0.6 + size);
    const std::size_t s = at(t), n = std::min(b.size() - std::min(b.size(), s), at(0.06));
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double u = static_cast<double>(i) / kRate;
      // The pitch climbs towards 1.7 times f while the bubble dies, which gives the rising blip of
      // a drop.
      phase += f * (1 + 0.7 * (1 - std::exp(-u / 0.02))) / kRate;
      b[s + i] += 0.28f * static_cast<float>(std::exp(-u / 0.015) * std::min(1.0, u / 0.002)) * sine(phase);
    }
  }
}

Buf splash(KindContext& c) {
  const double length = c.num("length"), size = c.num("size"), flow = c.num("flow");
  Buf b = silence(length + 0.1);
  const std::size_t n = at(length);
  Biquad f;
  for (std::size_t i = 0; i < n && i < b.size(); ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(n);
    double env = 0, hz = 0;
    // flow is a switch at 0.5, not a blend; above it, the value only sets how far the running
    // water sinks in pitch.
    if (flow < 0.5) {  // one splash: bright at the hit, darker as it settles
      // x * length is in seconds, so the 6 ms rise is the same for any length, while the fall
      // stretches with it.
      env = std::min(1.0, x * length / 0.006) * std::exp(-x * 4.5);
      hz = 700 + 4500 * std::exp(-x * 5);
      // Setting the filter on each sample keeps its state, so the sweep has no steps.
      f.set(BQ::LowPass, static_cast<float>(hz), 0.9f);
    } else {  // running water, swirling lower as it drains
      env = std::min(1.0, x * 8) * std::min(1.0, (1 - x) * 4) * (0.8 + 0.2 * std::sin(x * 37));
      hz = 1500 - 800 * x * flow + 300 * std::sin(x * 23);
      f.set(BQ::BandPass, static_cast<float>(hz), 1.3f);
    }
    b[i] += static_cast<float>(env) * f(c.noise(static_cast<std::int64_t>(i)));
  }
  if (flow < 0.5) ring(b, 0, 110, static_cast<float>(0.35 * size), 0.05, 0.7);
  // Bubbles start between 0.04 s and 85% of the length; the lower bound of 0.05 keeps that span
  // the right way round for short splashes.
  bubbles(c, b, static_cast<int>(c.num("bubbles")), 0.04, std::max(0.05, length * 0.85), size);
  return b;
}

void clink(KindContext& c, Buf& b, double t, double pitch, float amp) {
  static constexpr std::array<double, 4> kRatios = {1, 2.32, 4.25, 6.63};
  static constexpr std::array<float, 4> kAmps = {1, 0.5f, 0.3f, 0.15f};
  static constexpr std::array<double, 4> kTaus = {0.45, 0.28, 0.14, 0.07};
  // Higher partials are quieter and die sooner, from 0.45 s down to 0.07 s; the slight detuning
  // makes repeated clinks differ.
  for (std::size_t k = 0; k < 4; ++k)
    ring(b, t, pitch * kRatios[k] * jitter(c, 0.01f), amp * kAmps[k], kTaus[k]);
  burst(c, b, t, 0.3f * amp, BQ::HighPass, 5000, 0.8, 0.002);
}

Buf glass(KindContext& c) {
  const int count = static_cast<int>(c.num("count"));
  const double pitch = c.num("pitch"), shatter = c.num("shatter");
  // A count of 0 is allowed and leaves only the shatter, which then starts at 0.
  Buf b = silence(count * 0.13 + (shatter > 0 ? 0.9 : 0.0) + 0.6);
  for (int k = 0; k < count; ++k) clink(c, b, k * 0.13, pitch * (k % 2 ? 1.06 : 1.0), 0.8f);
  if (shatter > 0) {
    const double t0 = count * 0.13;
    burst(c, b, t0, static_cast<float>(0.8 * shatter), BQ::HighPass, 2500, 0.7, 0.12);
    const int shards = static_cast<int>(40 * shatter);
    for (int k = 0; k < shards; ++k) {
      // Squaring the draw crowds the shards towards the break: a draw of 0.5 lands at 0.7 * 0.25 =
      // 0.175 s, not halfway.
      const double u = 0.7 * std::pow(c.random(0, 1), 2.0f);
      // Later shards are quieter, from 0.3 down to 0.09 at 0.7 s.
      ring(b, t0 + u, c.random(2500, 7500), static_cast<float>(0.3 * (1 - u)), c.random(0.01f, 0.05f));
    }
  }
  return b;
}

void debrisFall(KindContext& c, Buf& b, double from, double to, double amount) {
  // Truncated: an amount of 0.8 gives 11 pieces, and below 1/14 there are none.
  const int pieces = static_cast<int>(14 * amount);
  for (int k = 0; k < pieces; ++k) {
    // The power gathers the pieces near from, so the fall thins out towards to.
    const double u = std::pow(c.random(0, 1), 1.6f);
    const double t = from + (to - from) * u;
    const auto amp = static_cast<float>(0.4 * (1 - 0.7 * u)) * jitter(c, 0.3f);
    ring(b, t, c.random(260, 1100), amp, c.random(0.01f, 0.03f));
    burst(c, b, t, 0.3f * amp, BQ::BandPass, c.random(800, 3000), 1.5, 0.006);
  }
}

Buf thud(KindContext& c) {
  const double pitch = c.num("pitch"), weight = c.num("weight"), length = c.num("length");
  Buf b = silence(length + 0.2);
  // The start at 1.7 times pitch and the glide of 0.6 meet close to pitch itself: 70 Hz begins at
  // 119 Hz and sinks towards 71 Hz. Weight makes it both louder and longer.
  ring(b, 0.005, pitch * 1.7, static_cast<float>(weight), 0.1 + 0.08 * weight, 0.6);
  ring(b, 0.005, pitch * 3.1, static_cast<float>(0.3 * weight), 0.04);
  // A light object thuds brighter: the corner is 900 Hz at weight 0 and 400 Hz at weight 1.
  burst(c, b, 0.005, 0.8f, BQ::LowPass, 400 + 500 * (1 - weight), 0.7, 0.05);
  if (c.num("debris") > 0) debrisFall(c, b, 0.06, length * 0.85, c.num("debris"));
  return b;
}

Buf crash(KindContext& c) {
  const double length = c.num("length"), wood = c.num("wood");
  Buf b = silence(length + 0.25);
  for (int k = 0; k < 6; ++k) {
    // The random part stays below the 20 ms step, so the six impacts keep their order but not an
    // even beat.
    const double t = 0.02 * k + c.random(0, 0.015f);
    // wood raises the centre and also widens its spread, since the jitter applies only to that
    // part: at 0.6 it is 2160 Hz give or take 288.
    burst(c, b, t, 0.9f * jitter(c, 0.2f), BQ::BandPass, 1200 + 1600 * wood * jitter(c, 0.3f), 1.8, 0.015);
  }
  ring(b, 0.02, 85, 0.9f, 0.14, 0.6);
  burst(c, b, 0.02, 0.6f, BQ::LowPass, 600, 0.7, 0.09);
  debrisFall(c, b, 0.12, length * 0.9, 0.8);
  return b;
}

Buf blast(KindContext& c) {
  const double length = c.num("length"), size = c.num("size");
  Buf b = silence(length + 0.2);
  burst(c, b, 0, 1.0f, BQ::LowPass, 5000, 0.7, 0.02);
  // The body of the blast rises over 8 ms, after the sharp crack above. Its fall scales with
  // length, and seven time constants would run past the buffer, so burst stops at the buffer's
  // end.
  burst(c, b, 0, 1.6f, BQ::LowPass, 220 + 200 * (1 - size), 0.8, length * 0.3, 0.008);
  ring(b, 0, 62, static_cast<float>(1.1 * size), length * 0.25, 0.45);
  for (int k = 0; k < static_cast<int>(30 * size); ++k) {
    // Crackles gather near the start and end by 70% of the length, so the level below stays
    // positive, at least 0.35 * 0.3.
    const double u = std::pow(c.random(0, 1), 1.5f) * length * 0.7;
    burst(c, b, 0.03 + u, static_cast<float>(0.35 * (1 - u / length)), BQ::HighPass, 1800, 0.7, 0.004);
  }
  debrisFall(c, b, 0.25, length * 0.9, 0.6 * size);
  return b;
}

Buf whoosh(KindContext& c) {
  const double length = c.num("length"), from = c.num("from"), to = c.num("to");
  Buf b = silence(length + 0.05);
  Biquad f;
  const std::size_t n = at(length);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(n);
    // An exponential sweep covers equal musical intervals in equal times: from 600 to 2500 Hz it
    // passes 1225 Hz halfway. from must not be zero, as it divides.
    f.set(BQ::BandPass, static_cast<float>(from * std::pow(to / from, x)), 1.6f);
    // The inner power moves the loudest point forward, to about 40% of the length.
    const double env = std::pow(std::sin(std::numbers::pi * std::pow(x, 0.75)), 2);
    b[i] += static_cast<float>(env) * 1.6f * f(c.noise(static_cast<std::int64_t>(i)));
  }
  return b;
}

// A motor: a buzz of harmonics that spins up, runs and winds down.
Buf machine(KindContext& c) {
  // In a loop c.seconds() ignores "length" and gives three loops, of which renderRaw keeps the
  // middle one.
  const double length = c.seconds(), rise = c.num("rise"), fall = c.num("fall");
  // In a loop of 1.2 s a pitch of 51 Hz is 61.2 cycles; fit rounds that to 61, so the motor runs
  // at 50.8 Hz.
  const double pitch = c.fit(c.num("pitch")), whine = c.num("whine"), rattle = c.num("rattle");
  Buf b = silence(length);
  Biquad lp(BQ::LowPass, 1100, 0.7f), rl(BQ::BandPass, 2200, 2);
  double phase = 0;
  const bool steady = c.period() > 0;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    double speed = 1;
    double env = 1;
    // Only a one-shot spins up and winds down; a loop needs a constant speed and level.
    if (!steady) {
      if (t < rise) speed = env = t / rise;
      // Where rise and fall overlap, this line wins over the one above.
      if (t > length - fall) speed = env = std::max(0.0, (length - t) / fall);
      // Only the pitch gets this offset: the motor starts at 55% of its pitch, while env, set
      // before, still starts from silence.
      speed = 0.55 + 0.45 * speed;
    }
    phase += pitch * speed / kRate;
    float s = 0;
    // Nine harmonics at 1/k make a rounded sawtooth; taking them from one phase keeps them locked
    // together as the speed changes.
    for (int k = 1; k <= 9; ++k) s += sine(phase * k) / static_cast<float>(k);
    s += static_cast<float>(whine) * 0.6f * sine(phase * 9.0 * 1.02);
    // The rattle swells at half the motor's pitch, between 0.2 and 1 of its level, so it seems
    // tied to the turning.
    const float r = rl(c.noise(static_cast<std::int64_t>(i))) * (0.6f + 0.4f * sine(phase * 0.5));
    b[i] = static_cast<float>(env) * (lp(0.5f * s) + static_cast<float>(rattle) * 1.5f * r);
  }
  return b;
}

// A room's tone: mains hum and moving air.
Buf hum(KindContext& c) {
  const double length = c.seconds(), pitch = c.fit(c.num("pitch")), air = c.num("air");
  Buf b = silence(length);
  Biquad lp(BQ::LowPass, 500, 0.7f), hp(BQ::HighPass, 80, 0.7f);
  // The slow swings are fitted as well, or their level would jump where the loop joins. fit allows
  // no less than one cycle: in a loop of 1.2 s, 0.35 Hz becomes 0.83 Hz.
  const double beat = c.fit(0.35), sway = c.fit(0.5);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    const float h = sine(pitch * t) + 0.5f * sine(2 * pitch * t) * (0.8f + 0.2f * sine(beat * t)) +
                    0.22f * sine(3 * pitch * t) + 0.1f * sine(5 * pitch * t);
    // The two filters leave the air between roughly 80 and 500 Hz.
    const float wind = hp(lp(c.noise(static_cast<std::int64_t>(i)))) * (0.75f + 0.25f * sine(sway * t));
    b[i] = 0.3f * h + static_cast<float>(air) * 2.5f * wind;
  }
  return b;
}

// Centres of three resonances in Hz, and the levels of the second and third against the first.
struct Vowel {
  float f1, f2, f3, a2, a3;
};

// A voice without words: a buzz through moving vowel resonances, in
// syllables, its pitch following the phrase's contour.
Buf murmur(KindContext& c) {
  static constexpr std::array<Vowel, 6> kVowels = {{{780, 1250, 2500, 0.6f, 0.3f},
                                                    {500, 1800, 2500, 0.5f, 0.3f},
                                                    {320, 2200, 2900, 0.35f, 0.25f},
                                                    {520, 900, 2400, 0.5f, 0.2f},
                                                    {360, 750, 2400, 0.35f, 0.15f},
                                                    {260, 1100, 2300, 0.12f, 0.05f}}};  // a e i o u m
  const double length = c.num("length"), pitch = c.num("pitch"), contour = c.num("contour");
  const double energy = c.num("energy"), muffle = c.num("muffle"), hum = c.num("closed");
  const int syllables = static_cast<int>(c.num("syllables"));
  const int voices = static_cast<int>(c.num("voices"));
  Buf b = silence(length + 0.15);
  std::array<float, 64> weights{};
  for (std::size_t k = 1; k < weights.size(); ++k) {
    // The fall of the harmonics: 1 / k^1.3 at energy 0, 1 / k^0.8 at energy 1, so more effort
    // sounds brighter. Computed once because pow per harmonic and sample would be slow.
    weights[k] = 1 / std::pow(static_cast<float>(k), static_cast<float>(1.3 - 0.5 * energy));
  }
  for (int v = 0; v < voices; ++v) {
    // The first voice keeps the exact pitch and starts at 0; the others draw a pitch and a start
    // within the first 30%, and are mixed in at 0.6.
    const double vp = pitch * (v == 0 ? 1.0 : c.random(0.75f, 1.35f));
    const double offset = v == 0 ? 0.0 : c.random(0, static_cast<float>(length * 0.3));
    // Syllable boundaries: even with some give.
    std::vector<double> edges = {offset};
    // The last edge gets no jitter, so the phrase ends exactly at length. Three syllables in 0.9 s
    // put the inner edges near 0.3 and 0.6 s, give or take 12%.
    for (int s = 1; s <= syllables; ++s)
      edges.push_back(offset + (length - offset) * s / syllables * jitter(c, s < syllables ? 0.12f : 0));
    std::vector<const Vowel*> vowel;
    for (int s = 0; s < syllables; ++s) {
      // Truncating a draw up to 4.99 picks one of the first five vowels; the sixth, a closed
      // mouth, is reached only through "closed", which makes no draw here.
      vowel.push_back(hum > 0.5 ? &kVowels[5] : &kVowels[static_cast<std::size_t>(c.random(0, 4.99f))]);
    }
    std::vector<float> lift;
    // A small pitch offset for each syllable, -6% to +8%, so the line does not sound sung on one
    // note.
    for (int s = 0; s < syllables; ++s) lift.push_back(c.random(-0.06f, 0.08f));
    Biquad f1, f2, f3;
    double phase = 0;
    const std::size_t start = at(offset), end = std::min(b.size(), at(length));
    for (std::size_t i = start; i < end; ++i) {
      const double t = static_cast<double>(i) / kRate;
      auto s = static_cast<std::size_t>(std::upper_bound(edges.begin(), edges.end(), t) - edges.begin());
      // upper_bound gives the first edge after t. The clamp and the -1 turn that into a syllable
      // from 0 to syllables - 1, so edges[s + 1] exists even at the very end.
      s = std::clamp<std::size_t>(s, 1, static_cast<std::size_t>(syllables)) - 1;
      const double s0 = edges[s], s1 = edges[s + 1];
      const double x = (t - s0) / std::max(1e-3, s1 - s0);
      const double whole = (t - offset) / std::max(1e-3, length - offset);
      // Formants glide into the next syllable's vowel over its last part.
      const Vowel& va = *vowel[s];
      const Vowel& vb = *vowel[std::min<std::size_t>(s + 1, vowel.size() - 1)];
      // 0 until 70% of the syllable, then up to 1: at x = 0.85 the resonances are halfway to the
      // next vowel. The last syllable glides to itself.
      const double g = std::clamp((x - 0.7) / 0.3, 0.0, 1.0);
      // Working out the coefficients is costly, so the resonances move only every 32 samples,
      // about 1.5 ms.
      if ((i & 31) == 0) {
        const double sharp = 1 + 0.25 * energy;
        f1.set(BQ::BandPass, static_cast<float>((va.f1 + g * (vb.f1 - va.f1)) * sharp), 6);
        f2.set(BQ::BandPass, static_cast<float>(va.f2 + g * (vb.f2 - va.f2)), 9);
        f3.set(BQ::BandPass, static_cast<float>(va.f3 + g * (vb.f3 - va.f3)), 11);
      }
      // The contour turns about a point 40% into the phrase: a contour of 1 starts at 0.84 of the
      // pitch and ends at 1.24, and -1 does the reverse. The last factor is a vibrato of about 5
      // Hz.
      const double f = vp * (1 + contour * 0.4 * (whole - 0.4)) *
                       (1 + lift[s] + 0.1 * energy * std::sin(std::numbers::pi * x)) *
                       (1 + 0.012 * std::sin(t * 33));
      phase += f / kRate;
      // A buzz with the brightness of the effort: harmonics up to 3.5 kHz,
      // each sin(k x) from the two below it.
      float src = 0;
      // At 160 Hz this is 21 harmonics. Stopping near 3.5 kHz keeps them far below half the sample
      // rate, and the upper limit keeps k inside weights.
      const int top = std::clamp(static_cast<int>(3500 / f), 1, static_cast<int>(weights.size()) - 1);
      // A quarter cycle on, the sine is a cosine. With x the phase angle, sin((k + 1)x) = 2 cos(x)
      // sin(kx) - sin((k - 1)x), which saves a table lookup per harmonic.
      const float twoCos = 2 * sine(phase + 0.25);
      float prev = 0, cur = sine(phase);
      for (int k = 1; k <= top; ++k) {
        src += cur * weights[static_cast<std::size_t>(k)];
        const float next = twoCos * cur - prev;
        prev = cur;
        cur = next;
      }
      // Breath, stronger with energy; it passes the same resonances as the buzz, so the two blend
      // into one voice.
      src += 0.3f * c.noise(static_cast<std::int64_t>(i)) * static_cast<float>(0.3 + energy);
      // Syllables rise over 30 ms and are silent again 25 ms before their end, which leaves the
      // small gap that separates them.
      const double env =
          std::min(1.0, (t - s0) / 0.03) * std::min(1.0, std::max(0.0, (s1 - t - 0.025) / 0.05));
      const float y = f1(src) + va.a2 * 1.6f * f2(src) + va.a3 * 2.2f * f3(src);
      b[i] += static_cast<float>(env * (0.5 + 0.5 * energy)) * y * (v == 0 ? 1.0f : 0.6f);
    }
  }
  // Two equal low-passes in a row cut twice as steeply as one, as a wall would. The corner goes
  // from 2800 Hz just above 0 to 300 Hz at 1.
  if (muffle > 0) {
    Biquad lp(BQ::LowPass, static_cast<float>(300 + 2500 * (1 - muffle)), 0.7f);
    Biquad lp2(BQ::LowPass, static_cast<float>(300 + 2500 * (1 - muffle)), 0.7f);
    for (float& s : b) s = lp2(lp(s));
  }
  return b;
}

Buf squeak(KindContext& c) {
  const int count = static_cast<int>(c.num("count"));
  const double pitch = c.num("pitch"), length = c.num("length");
  Buf b = silence(count * (length + 0.06) + 0.05);
  for (int k = 0; k < count; ++k) {
    const double t0 = k * (length + 0.06) * jitter(c, 0.1f);
    const double p = pitch * jitter(c, 0.08f);
    // This subtraction relies on the start lying inside the buffer. Of 6 squeaks the last begins
    // at most 5 * 1.1 = 5.5 slots in, and the buffer holds 6; that margin is gone above a count of
    // 11.
    const std::size_t s = at(t0), n = std::min(b.size() - s, at(length));
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const double x = static_cast<double>(i) / static_cast<double>(n);
      // The pitch arches from 0.85 up to 1.15 and back within one squeak, with a 3% flutter at 45
      // Hz.
      const double f =
          p * (0.85 + 0.3 * std::sin(std::numbers::pi * x)) * (1 + 0.03 * std::sin(i * kTau * 45.0 / kRate));
      phase += f / kRate;
      const double env = std::sin(std::numbers::pi * x);
      b[s + i] += static_cast<float>(env) * (sine(phase) + 0.3f * sine(2 * phase));
    }
  }
  return b;
}

// With an unknown voice or notes that do not parse, returns 0.1 s of silence and leaves
// *phraseLength as it was, so callers set it beforehand.
Buf phraseOf(KindContext& c, double* phraseLength) {
  const Voice* voice = findVoice(c.layer().voice);
  Phrase p;
  std::string error;
  if (voice == nullptr || !parsePhrase(c.layer().notes, *voice, c.num("tempo"), &p, &error))
    return silence(0.1);
  *phraseLength = static_cast<double>(p.written) / kRate;
  // The buffer is p.length long, but the phrase length handed back comes from p.written; radio
  // repeats at the latter, so sound past it overlaps the next round.
  Buf b(static_cast<std::size_t>(p.length), 0.0f);
  for (const ScoreNote& n : p.notes) {
    const auto start = static_cast<std::size_t>(n.start);
    // Notes are added to one buffer, so chords and tails mix; each is given only the room from its
    // start to the end.
    addNote(*voice, n.note, 0, b.size() - start, b.data() + start);
  }
  return b;
}

// Serves both "chime" and "jingle", which differ only in their default tempo. The length comes
// from the notes.
Buf jingle(KindContext& c) {
  double ignored = 0;
  return phraseOf(c, &ignored);
}

Buf tick(KindContext& c) {
  const double pitch = c.num("pitch"), hard = c.num("hard"), body = c.num("body");
  Buf b = silence(0.2);
  // The click itself is gone in some 30 ms; pitch moves it, while the case below keeps its fixed
  // resonances.
  ring(b, 0, pitch, 0.35f, 0.004);
  ring(b, 0, pitch * 1.51, 0.2f, 0.003);
  // The case the mechanism sits in rings on a little after the click.
  ring(b, 0, 900, static_cast<float>(0.6 * body), 0.045);
  ring(b, 0, 1430, static_cast<float>(0.35 * body), 0.03);
  burst(c, b, 0, static_cast<float>(0.5 * hard), BQ::BandPass, pitch * 1.2, 2, 0.002);
  return b;
}

Buf click(KindContext& c) {
  const double pitch = c.num("pitch"), length = c.num("length"), body = c.num("body");
  Buf b = silence(length + 0.01);
  // The time constants are fractions of length, so the click keeps its shape when stretched: at
  // 0.03 s they are 6 ms for the noise, 7.5 ms for the tone and 12 ms for the body.
  burst(c, b, 0, 0.8f, BQ::BandPass, pitch, 1.5, length / 5);
  ring(b, 0, pitch, 0.6f, length / 4);
  if (body > 0) ring(b, 0, pitch / 2.7, static_cast<float>(body), length / 2.5);
  return b;
}

Buf zap(KindContext& c) {
  const double length = c.num("length"), pitch = c.num("pitch");
  Buf b = silence(length + 0.05);
  Biquad hp(BQ::HighPass, 1500, 0.7f);
  double phase = 0, f = pitch;
  for (std::size_t i = 0; i < at(length); ++i) {
    // A new pitch every 441 samples, starting with the first, makes the buzz jump about like an
    // unsteady arc.
    if (i % at(0.02) == 0) f = pitch * c.random(0.8f, 1.3f);
    phase += f / kRate;
    const double x = static_cast<double>(i) / static_cast<double>(at(length));
    const float saw = 2 * static_cast<float>(phase - std::floor(phase)) - 1;
    // About 3 samples in 100 get the strong noise. This draws once per sample from the generator
    // that also picks the pitches.
    const float crackle = c.random(0, 1) > 0.97f ? 2.5f : 0.3f;
    b[i] += static_cast<float>(std::min(1.0, x * 40) * std::exp(-x * 2.5)) *
            (0.5f * saw + crackle * hp(c.noise(static_cast<std::int64_t>(i))));
  }
  return b;
}

Buf tv(KindContext& c) {
  const double length = c.num("length");
  const bool on = c.num("on") > 0.5;
  Buf b = silence(length + 0.05);
  Biquad hp(BQ::HighPass, 1200, 0.7f);
  double phase = 0;
  const std::size_t n = at(length);
  for (std::size_t i = 0; i < n; ++i) {
    const double x = static_cast<double>(i) / static_cast<double>(n);
    // Switching on sweeps up from 300 to 1200 Hz; switching off drops from 1360 Hz to about 84 Hz.
    const double f = on ? 300 + 900 * x : 1300 * std::exp(-x * 4) + 60;
    phase += f / kRate;
    // The static comes in within 5% of the length and fades evenly when switching on, but starts
    // at full level and dies fast when switching off.
    const double staticEnv = on ? std::min(1.0, x * 20) * (1 - x) : std::exp(-x * 9);
    const double toneEnv = std::min(1.0, x * 30) * (on ? std::exp(-x * 2) : (1 - x));
    b[i] += static_cast<float>(staticEnv) * 0.8f * hp(c.noise(static_cast<std::int64_t>(i))) +
            static_cast<float>(toneEnv) * 0.4f * sine(phase);
  }
  return b;
}

// A small tune from a radio or through a wall: the phrase over and over,
// narrowed to what a little speaker gives, with a crackle.
Buf radio(KindContext& c) {
  // Stays 0 when the phrase cannot be played, which the step below checks for.
  double phrase = 0;
  const Buf once = phraseOf(c, &phrase);
  const double length = c.seconds();
  Buf b = silence(length);
  // Without a phrase length the step is the whole length, so the buffer is filled once. At least 1
  // sample, or the loop below would never end.
  const std::size_t every = std::max<std::size_t>(1, at(phrase > 0 ? phrase : length));
  for (std::size_t s = 0; s < b.size(); s += every) {
    for (std::size_t i = 0; i < once.size() && s + i < b.size(); ++i) b[s + i] += once[i];
  }
  const double muffle = c.num("muffle");
  // Muffling moves the band down and narrows it: 330 to 2500 Hz at 0.2, 130 to 500 Hz at 1.
  Biquad hp(BQ::HighPass, static_cast<float>(380 - 250 * muffle), 0.7f);
  Biquad lp(BQ::LowPass, static_cast<float>(3000 - 2500 * muffle), 0.8f);
  Biquad lp2(BQ::LowPass, static_cast<float>(3000 - 2500 * muffle), 0.8f);
  const auto crackle = static_cast<float>(c.num("crackle"));
  for (std::size_t i = 0; i < b.size(); ++i) {
    const float n = c.noise(static_cast<std::int64_t>(i));
    // Only about 7 noise samples in 10000 pass this, which makes some 15 pops a second.
    const float pop = std::fabs(n) > 0.9993f ? n * 3 : 0.0f;
    // The hiss reads the noise 999 samples further on, so it does not follow the samples that make
    // the pops. Both are added after the filters and stay bright however muffled the tune is.
    b[i] = lp2(lp(hp(b[i]))) + crackle * (0.04f * c.noise(static_cast<std::int64_t>(i) + 999) + pop);
  }
  return b;
}

Buf clank(KindContext& c) {
  const int count = static_cast<int>(c.num("count"));
  const double pitch = c.num("pitch"), spacing = c.num("spacing");
  // The last clank has 0.7 s to ring, about three time constants of its lowest partial.
  Buf b = silence((count - 1) * spacing + 0.7);
  // Close to the partials of a freely struck metal bar, which is what makes this sound like iron
  // where clink sounds like glass.
  static constexpr std::array<double, 4> kRatios = {1, 2.76, 5.4, 8.93};
  static constexpr std::array<float, 4> kAmps = {1, 0.6f, 0.35f, 0.2f};
  static constexpr std::array<double, 4> kTaus = {0.22, 0.14, 0.08, 0.05};
  for (int k = 0; k < count; ++k) {
    const double t = k * spacing;
    for (std::size_t i = 0; i < 4; ++i)
      ring(b, t, pitch * kRatios[i] * jitter(c, 0.015f), 0.7f * kAmps[i], kTaus[i]);
    burst(c, b, t, 0.5f, BQ::BandPass, 3000, 1, 0.006);
    ring(b, t, 90, 0.5f, 0.06, 0.7);  // the floor takes the weight
  }
  return b;
}

// A setting reads name, default, lowest, highest. Its name must match the string the kind function
// passes to num, which returns 0 for a name it finds nowhere. After the function come the flags
// continuous and notes. A continuous kind must take its length from seconds(), since renderRaw
// reads the second of three loops from it.
const std::vector<KindInfo>& kinds() {
  static const std::vector<KindInfo> k = {
      {"knock",
       {{"count", 2, 1, 8}, {"spacing", 0.17, 0.05, 1}, {"pitch", 190, 60, 800}, {"hard", 0.5, 0, 1}},
       knock},
      {"door",
       {{"latch", 1, 0, 1},
        {"creak", 0.5, 0, 1},
        {"slam", 0.6, 0, 1},
        {"length", 0.8, 0.2, 3},
        {"pitch", 1, 0.5, 2}},
       door},
      {"footsteps",
       {{"steps", 4, 1, 16}, {"pace", 0.3, 0.1, 1}, {"hard", 0.5, 0, 1}, {"pitch", 1, 0.5, 2}},
       footsteps},
      {"splash",
       {{"length", 0.8, 0.2, 4}, {"size", 0.6, 0, 1}, {"bubbles", 6, 0, 40}, {"flow", 0, 0, 1}},
       splash},
      {"glass", {{"count", 1, 0, 6}, {"pitch", 2200, 600, 6000}, {"shatter", 0, 0, 1}}, glass},
      {"thud",
       {{"pitch", 70, 30, 300}, {"weight", 0.6, 0, 1}, {"length", 0.6, 0.1, 3}, {"debris", 0, 0, 1}},
       thud},
      {"crash", {{"length", 1.0, 0.3, 3}, {"wood", 0.6, 0, 1}}, crash},
      {"blast", {{"length", 1.6, 0.4, 4}, {"size", 0.8, 0, 1}}, blast},
      {"whoosh", {{"length", 0.4, 0.1, 2}, {"from", 600, 100, 8000}, {"to", 2500, 100, 8000}}, whoosh},
      {"machine",
       {{"pitch", 50, 20, 300},
        {"length", 1.6, 0.3, 6},
        {"rise", 0.3, 0.01, 2},
        {"fall", 0.3, 0.01, 2},
        {"whine", 0.3, 0, 1},
        {"rattle", 0.2, 0, 1}},
       machine,
       true},
      {"hum", {{"pitch", 50, 30, 200}, {"air", 0.5, 0, 1}, {"length", 2, 0.5, 8}}, hum, true},
      {"murmur",
       {{"pitch", 160, 60, 600},
        {"syllables", 3, 1, 12},
        {"length", 0.9, 0.15, 4},
        {"contour", 0, -1, 1},
        {"energy", 0.4, 0, 1},
        {"muffle", 0, 0, 1},
        {"closed", 0, 0, 1},
        {"voices", 1, 1, 6}},
       murmur},
      {"squeak", {{"pitch", 3000, 800, 8000}, {"count", 2, 1, 6}, {"length", 0.1, 0.03, 0.5}}, squeak},
      {"chime", {{"tempo", 240, 40, 600}}, jingle, false, true},
      {"jingle", {{"tempo", 150, 40, 600}}, jingle, false, true},
      {"tick", {{"pitch", 2600, 500, 8000}, {"hard", 0.5, 0, 1}, {"body", 0.3, 0, 1}}, tick},
      {"click", {{"pitch", 1800, 200, 8000}, {"length", 0.03, 0.005, 0.3}, {"body", 0.3, 0, 1}}, click},
      {"zap", {{"length", 0.4, 0.1, 2}, {"pitch", 120, 30, 1000}}, zap},
      {"tv", {{"on", 1, 0, 1}, {"length", 0.5, 0.1, 2}}, tv},
      {"radio",
       {{"tempo", 120, 40, 300}, {"length", 2, 0.5, 8}, {"muffle", 0.2, 0, 1}, {"crackle", 0.3, 0, 1}},
       radio,
       true,
       true},
      {"clank", {{"pitch", 320, 80, 2000}, {"count", 1, 1, 8}, {"spacing", 0.4, 0.05, 2}}, clank},
  };
  return k;
}

}  // namespace

// Names must match exactly. The pointer stays valid for the rest of the run, as the table is
// static and never changed; null means an unknown kind, and renderRaw skips such a layer.
const KindInfo* findKind(std::string_view name) {
  for (const KindInfo& k : kinds()) {
    if (name == k.name) return &k;
  }
  return nullptr;
}

// Joined in table order, as in "knock, door, footsteps".
std::string kindNames() {
  std::string all;
  for (const KindInfo& k : kinds()) {
    if (!all.empty()) all += ", ";
    all += k.name;
  }
  return all;
}

}  // namespace wobblix::engine::synth
