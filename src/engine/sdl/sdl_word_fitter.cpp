// sdl_word_fitter.cpp -- measuring the screen's words
#include "engine/sdl/sdl_word_fitter.h"

#include <algorithm>
#include <cmath>

#include "engine/art/art_placeholder_kit.h"
#include "engine/sdl/sdl_text.h"

namespace wobblix::engine::sdl {

// Finds the type size and line breaks that put a text into a box. layoutWrapped does the search,
// and the lines it returns are then measured again for the width and height handed back. Answers
// are kept by text, limits and weight.
TextFitter::Fit WordFitter::fit(std::string_view text, int maxPx, int minPx, float maxWidth, float maxHeight,
                                bool bold) {
  // Box sizes are rounded to whole pixels, so widths 200.2 and 200.4 share whichever answer came
  // first. The cap keeps a huge height within int.
  Key key{std::string(text),
          maxPx,
          minPx,
          static_cast<int>(std::lround(maxWidth)),
          static_cast<int>(std::lround(std::min(maxHeight, 1e6f))),
          bold};
  if (auto it = kept_.find(key); it != kept_.end()) return it->second;
  Fit out;
  const art::kit::Wrapped w = art::kit::layoutWrapped(&fonts_, text, maxWidth, maxHeight, maxPx, minPx, bold);
  out.px = w.size > 0 ? w.size : minPx;
  out.lines = w.lines;
  out.fits = w.size == 0 || w.fits;
  for (const std::string& line : out.lines)
    out.w = std::max(out.w, art::kit::textSize(&fonts_, line, out.px, bold).x);
  out.h = static_cast<float>(out.lines.size() * static_cast<std::size_t>(w.lineSkip));
  // The screen asks about a few dozen texts; a language change brings new ones.
  if (kept_.size() > 2048) kept_.clear();
  kept_.emplace(std::move(key), out);
  return out;
}

}  // namespace wobblix::engine::sdl
