// synthesizer.cpp -- which recipe a clip gets, and the fallbacks
#include "engine/synth/synthesizer.h"

#include <fstream>
#include <iterator>

#include "engine/synth/synth_effects.h"
#include "engine/synth/synth_fallback.h"
#include "engine/synth/synth_score.h"

namespace wobblix::engine::synth {

namespace {

// Binary mode keeps the bytes as they are on disk. An empty file still counts as read and leaves
// out empty, so it is the parser that decides about it.
bool readText(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

}  // namespace

Synthesizer::Synthesizer(std::string assetsDir, LogFn log)
    : assetsDir_(std::move(assetsDir)), log_(std::move(log)) {
  // Calling an empty std::function throws, so a missing log becomes one that does nothing and the
  // fallbacks can log unchecked.
  if (!log_) log_ = [](std::string_view) {};
}

const SoundTable* Synthesizer::table() {
  if (tried_) return table_ ? &*table_ : nullptr;
  // Set before the read, so a missing or broken file costs one attempt and one log line; later
  // calls find table_ empty and return nullptr.
  tried_ = true;
  const std::string file(SoundTable::kFile);
  std::string text;
  if (!readText(assetsDir_ + "/" + file, &text)) {
    log_(file + ": cannot be read; every clip plays a plain tone");
    return nullptr;
  }
  SoundTable t;
  std::string error;
  if (!t.load(text, file, &error)) {
    log_(error + "; every clip plays a plain tone");
    return nullptr;
  }
  // Only a fully loaded table gets here. The returned pointer points into this object.
  table_ = std::move(t);
  return &*table_;
}

std::vector<float> Synthesizer::effect(std::string_view name) {
  if (const SoundTable* t = table()) {
    if (const ClipRecipe* c = t->find(name)) return renderClip(*c, t->levelDb(), t->peakDb());
  }
  return fallbackTone(name);
}

std::unique_ptr<BlockSource> Synthesizer::tune(int number) {
  const std::string file = scoreFile(number);
  std::string text;
  // Unlike the table, a score is read again on each call, so a broken one is logged each time.
  if (!readText(assetsDir_ + "/" + file, &text)) {
    log_(file + ": cannot be read; a plain tune plays instead");
    return fallbackTune(number);
  }
  Score score;
  std::string error;
  if (!parseScore(text, file, &score, &error)) {
    log_(error + "; a plain tune plays instead");
    return fallbackTune(number);
  }
  return scoreSource(std::move(score));
}

}  // namespace wobblix::engine::synth
