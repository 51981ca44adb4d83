// resume_file.h -- the level in progress as a JSON document ("resume.json"), and whether it still fits the
// level
//
// One object: "format" (kResumeFormat), "level", "cell", the flags and key
// points as [name, value] pairs in their order, the items, the clockers as
// [cell, ticks] pairs, the countdown, the lift, the costume, the hint, and
// under "screen" what was shown. Every key is required and no other is
// allowed; a document of a newer format is refused as such, not guessed at.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "game/level_state.h"

namespace wobblix {

class MainScript;

inline constexpr int kResumeFormat = 1;
inline constexpr const char* kResumeDocument = "resume.json";

std::string encodeResume(const LevelState& s);

// One game's documents, written one after another: a move changes a few of
// the document's parts (a top-level key each), and the others are copied
// from the last document, not written again. The text is the same as
// encodeResume's.
class ResumeWriter {
 public:
  // The document's top-level keys under the format: one a run of fields.
  static constexpr std::size_t kParts = [] {
    std::size_t parts = 0;
    std::string_view last;
    for (const LevelField& f : kLevelFields) {
      const std::string_view top = f.key.substr(0, f.key.find('.'));
      if (top != last) ++parts;
      last = top;
    }
    return parts;
  }();

  // False when the state is the one last written (nothing to save); else
  // its document is the text now.
  bool write(const LevelState& s);
  [[nodiscard]] const std::string& text() const { return text_; }
  // The next state is written whole, whatever it is.
  void forget() { written_ = false; }

 private:
  bool written_ = false;
  LevelState last_;  // what text_ was written from
  std::string text_;
  std::string next_;
  std::array<std::size_t, kParts> ends_{};  // where each part ends in text_
};

// The state, or nullopt with *why (one short phrase, for the log).
std::optional<LevelState> decodeResume(std::string_view text, std::string* why);

// Why the state cannot be played by this build ("" when it can): a level,
// cell, flag, item, key point or clocker it names that the level's content
// does not have, or a value out of its range. Builds the level's content
// aside; the controller is not changed.
std::string levelStateFault(const MainScript& g, const LevelState& s);

}  // namespace wobblix
