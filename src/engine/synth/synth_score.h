// synth_score.h -- the game's tunes as scores: parts, sections and a form in
// a small JSON format of our own (assets/music/, see docs/sound.md), turned
// into notes and mixed as a seamless loop
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/synth/synth_stream.h"
#include "engine/synth/synth_voices.h"

namespace wobblix::engine::synth {

struct ScoreNote {
  std::int64_t start = 0;  // samples from the loop's start; negative for a tail carried over the seam
  const Voice* voice = nullptr;
  Note note;
};

struct Score {
  std::string title;
  double tempo = 100;            // beats a minute
  std::int64_t length = 0;       // samples before the tune repeats
  std::vector<ScoreNote> notes;  // by start
  std::int64_t longest = 0;      // the longest note, in samples
};

// Reads a score; on a fault returns false and sets *error to one line that
// starts with `file` and says where the fault is ("music/mus2.json: section
// B, part lead, bar 3 has 4.5 beats, not 4").
[[nodiscard]] bool parseScore(std::string_view text, const std::string& file, Score* out, std::string* error);

// The score as samples, one loop long: a note ringing past the end sounds on
// at the start, so the join is as smooth as any other moment of the tune.
[[nodiscard]] std::unique_ptr<BlockSource> scoreSource(Score score);

// A score's music notes ("C5:q E5:e", the notation of a melody part) as
// notes one after the other at that tempo, for a jingle; false on a fault.
struct Phrase {
  std::vector<ScoreNote> notes;
  std::int64_t length = 0;   // samples until the last note has died away
  std::int64_t written = 0;  // samples the notes and rests take as written
};
[[nodiscard]] bool parsePhrase(std::string_view text, const Voice& voice, double tempo, Phrase* out,
                               std::string* error);

}  // namespace wobblix::engine::synth
