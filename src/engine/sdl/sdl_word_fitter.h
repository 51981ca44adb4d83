// sdl_word_fitter.h -- the screen's words measured and broken in the game's fonts
#pragma once

#include <map>
#include <string>
#include <tuple>

#include "engine/screen_words.h"

namespace wobblix::engine::sdl {

class FontSet;

// A TextFitter over the game's fonts, with the placeholders' line breaking
// (between words; between any two letters in Chinese and Japanese). It keeps
// what it measured: the same screen asks the same questions every frame.
// Without usable fonts every text measures 0 × 0 and fits.
class WordFitter final : public TextFitter {
 public:
  explicit WordFitter(FontSet& fonts) : fonts_(fonts) {}
  Fit fit(std::string_view text, int maxPx, int minPx, float maxWidth, float maxHeight, bool bold) override;

 private:
  using Key = std::tuple<std::string, int, int, int, int, bool>;
  FontSet& fonts_;
  std::map<Key, Fit> kept_;
};

}  // namespace wobblix::engine::sdl
