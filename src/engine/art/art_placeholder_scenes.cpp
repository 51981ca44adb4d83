// art_placeholder_scenes.cpp -- cell pictures, help panels and the plain box for anything else
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/art/art_placeholder_kit.h"
#include "engine/art/art_placeholders.h"
#include "engine/localization.h"

namespace wobblix::engine::art {

using namespace kit;

Canvas PlaceholderArt::cellPicture(std::string_view name, int w, int h) const {
  Canvas c(w, h);
  cellPictureInto(c, name);
  return c;
}

void PlaceholderArt::cellPictureInto(Canvas& c, std::string_view name) const {
  // The picture is of the cell the player is in, or, for a picture not
  // shown by the current cell, of the cell of its own name.
  if (composeCell(c, name == cellPicture_ && !cell_.empty() ? cell_ : std::string(name))) return;
  const int w = c.width();
  const int h = c.height();
  const CellPalette p = cellPalette(name);
  c.fill(p.wall);
  const int horizon = cellHorizon(h);
  c.fillRect(0, horizon, w, h - horizon, p.floor);
  c.fillRect(0, horizon - 3, w, 3, withAlpha(p.ink, 90));
  // The words over it (the caption, the place) are the screen's, laid out
  // round what stands on the scene.
}

Canvas PlaceholderArt::panel(std::string_view name, int w, int h) const {
  (void)name;  // the panel's own labels carry its words
  Canvas c(w, h);
  paper(c);
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  Canvas mark(static_cast<int>(fh * 0.6f), static_cast<int>(fh * 0.6f));
  glyphIcon(mark, fonts_, "?", Rgba{60, 140, 90, 235});
  c.draw(mark, static_cast<int>(fw / 2 - fh * 0.3f), static_cast<int>(fh * 0.2f));
  return c;
}

Canvas PlaceholderArt::labelledBox(std::string_view name, int w, int h, Rgba fill) const {
  // A sprite no drawing knows: a plain box. Its name is an internal key, not
  // something to show a player.
  Canvas c(w, h);
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  const float s = std::min(fw, fh);
  const float lw = std::max(1.5f, s * 0.04f);
  c.fillRoundRect(lw, lw, fw - 2 * lw, fh - 2 * lw, s * 0.2f, fill);
  c.strokeRoundRect(lw, lw, fw - 2 * lw, fh - 2 * lw, s * 0.2f, lw, cellPalette(name).ink);
  return c;
}

}  // namespace wobblix::engine::art
