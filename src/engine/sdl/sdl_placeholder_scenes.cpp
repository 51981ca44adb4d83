// sdl_placeholder_scenes.cpp -- cell pictures, help panels and the labelled box for anything else
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/sdl/sdl_placeholder_kit.h"
#include "engine/sdl/sdl_placeholders.h"

namespace wobblix::engine::sdl {

using namespace kit;

Canvas PlaceholderArt::cellPicture(std::string_view key, int w, int h) const {
  const CellPalette p = cellPalette(key);
  Canvas c(w, h, p.wall);
  const int horizon = cellHorizon(h);
  c.fillRect(0, horizon, w, h - horizon, p.floor);
  c.fillRect(0, horizon - 3, w, 3, withAlpha(p.ink, 90));
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  text(c, key, fw * 0.08f, fh * 0.16f, fw * 0.84f, fh * 0.42f, p.ink, static_cast<int>(fh * 0.32f), true,
       false);
  return c;
}

Canvas PlaceholderArt::panel(std::string_view name, int w, int h) const {
  Canvas c(w, h);
  paper(c);
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  Canvas mark(static_cast<int>(fh * 0.6f), static_cast<int>(fh * 0.6f));
  glyphIcon(mark, fonts_, "?", Rgba{60, 140, 90, 235});
  c.draw(mark, static_cast<int>(fw * 0.08f), static_cast<int>(fh * 0.2f));
  text(c, displayName(name), fw * 0.08f + fh * 0.65f, fh * 0.15f, fw * 0.84f - fh * 0.65f, fh * 0.7f,
       Rgba{80, 60, 40, 255}, 48, true, true);
  return c;
}

Canvas PlaceholderArt::labelledBox(std::string_view name, int w, int h, Rgba fill) const {
  Canvas c(w, h);
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  const float s = std::min(fw, fh);
  const float lw = std::max(1.5f, s * 0.04f);
  c.fillRoundRect(lw, lw, fw - 2 * lw, fh - 2 * lw, s * 0.2f, fill);
  c.strokeRoundRect(lw, lw, fw - 2 * lw, fh - 2 * lw, s * 0.2f, lw, cellPalette(name).ink);
  text(c, name, fw * 0.08f, fh * 0.1f, fw * 0.84f, fh * 0.8f, cellPalette(name).ink, 36, true, true);
  return c;
}

}  // namespace wobblix::engine::sdl
