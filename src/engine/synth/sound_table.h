// sound_table.h -- assets/sounds.json: for every clip the game names, the
// kind of sound the synthesizer makes for it and that kind's settings
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace wobblix::engine::synth {

// One sound of a clip, from `at` seconds on: a kind ("door", "murmur", ...)
// with its numbers; a jingle or radio also plays notes on a voice.
struct Layer {
  std::string kind;
  double at = 0;
  double gainDb = 0;
  std::map<std::string, double, std::less<>> numbers;
  std::string notes;
  std::string voice;
};

struct ClipRecipe {
  std::string name;
  std::vector<Layer> layers;
  double loop = 0;    // seconds of a loop; 0 for a one-shot
  double gainDb = 0;  // against the table's level
  // The kind the listening sheet shows: the first layer's, or "mix".
  [[nodiscard]] std::string kindLabel() const;
};

class SoundTable {
 public:
  static constexpr std::string_view kFile = "sounds.json";

  // Reads the table; on a fault returns false and sets *error to one line
  // that starts with `file` and names the clip and setting at fault.
  [[nodiscard]] bool load(std::string_view text, const std::string& file, std::string* error);

  [[nodiscard]] const ClipRecipe* find(std::string_view name) const;
  [[nodiscard]] const std::map<std::string, ClipRecipe, std::less<>>& clips() const { return clips_; }
  // Every clip is brought to this level (the RMS of its loudest 0.3 s, in
  // dBFS), its peak never above peakDb.
  [[nodiscard]] float levelDb() const { return levelDb_; }
  [[nodiscard]] float peakDb() const { return peakDb_; }

 private:
  std::map<std::string, ClipRecipe, std::less<>> clips_;
  float levelDb_ = -16;
  float peakDb_ = -1;
};

}  // namespace wobblix::engine::synth
