// synth_voices.h -- the instruments the scores and the jingles play: each a
// pure function of the time since its note began, so any stretch of a note
// can be made alone (a tune is mixed block by block, from anywhere)
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace wobblix::engine::synth {

enum class Family { Additive, Fm, Kick, Snare, Hat, Shaker, Rim, Tom, Clap, Tick };

struct Partial {
  float ratio;
  float amp;
  float decay;  // per second, on top of the envelope
};

struct Voice {
  const char* name;
  Family family;
  float level;                            // evens out the voices' loudness
  float attack, decay, sustain, release;  // seconds; decay is a time constant
  std::array<Partial, 7> partials{};      // Additive; unused ones have amp 0
  float chorus = 0;                       // detune of a second copy (fraction)
  float vibratoHz = 0, vibrato = 0;
  float breath = 0;                                            // noise under the tone
  float fmRatio = 1, index0 = 0, index1 = 0, indexTau = 0.1f;  // Fm
};

// The voice of that name ("flute", "epiano", "kick", ...), or nullptr.
[[nodiscard]] const Voice* findVoice(std::string_view name);
// Every voice's name, comma-separated, for a message that names a wrong one.
[[nodiscard]] std::string voiceNames();
[[nodiscard]] bool isDrum(const Voice& voice);

// One note: its pitch, loudness (about 0..1) and how long it is held.
struct Note {
  float hz = 440;
  float gain = 1;
  std::int64_t held = 0;  // samples; the voice's release follows
  std::uint32_t seed = 0;
};

// Samples the note sounds for in all: held plus the voice's release.
[[nodiscard]] std::int64_t noteLength(const Voice& voice, const Note& note);

// Adds samples [from, from + n) of the note, counted from its start, into out.
void addNote(const Voice& voice, const Note& note, std::int64_t from, std::size_t n, float* out);

}  // namespace wobblix::engine::synth
