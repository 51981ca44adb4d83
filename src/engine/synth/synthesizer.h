// synthesizer.h -- every clip the game names made up from the sound table
// and the scores under assets/, or from plain tones when those are broken
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/synth/sound_table.h"
#include "engine/synth/synth_stream.h"

namespace wobblix::engine::synth {

class Synthesizer {
 public:
  using LogFn = std::function<void(std::string_view)>;

  // assetsDir holds sounds.json and music/. Nothing is read until asked for.
  Synthesizer(std::string assetsDir, LogFn log);

  // The samples of an effect clip at kRate, at the table's level. A clip the
  // table lacks, or every clip when the table cannot be read (said once in
  // the log, naming the file), gets a plain tone.
  [[nodiscard]] std::vector<float> effect(std::string_view name);

  // Music clip 0 to 4 as a loop, read from music/musN.json. A score that
  // cannot be read is named in one log line and the tune is a plain one.
  [[nodiscard]] std::unique_ptr<BlockSource> tune(int number);

  // The table, read on first use; nullptr when it cannot be read.
  [[nodiscard]] const SoundTable* table();

  static std::string scoreFile(int number) { return "music/mus" + std::to_string(number) + ".json"; }

 private:
  std::string assetsDir_;
  LogFn log_;
  bool tried_ = false;
  std::optional<SoundTable> table_;
};

}  // namespace wobblix::engine::synth
