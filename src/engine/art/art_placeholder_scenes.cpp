// art_placeholder_scenes.cpp -- cell pictures (place, caption, key), help panels and the plain box for
// anything else
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/art/art_placeholder_kit.h"
#include "engine/art/art_placeholders.h"
#include "engine/localization.h"

namespace wobblix::engine::art {

using namespace kit;

namespace {

// The part of a cell picture the side strips of the level screen leave
// visible, in the picture's 1280 × 720 pixels.
constexpr float kVisibleLeft = 172;
constexpr float kVisibleRight = 1108;

// Text on a dark rounded card, so it reads over any colour.
void card(Canvas& c, float x, float y, float w, float h, std::uint8_t alpha) {
  c.fillRoundRect(x, y, w, h, std::min(h * 0.3f, 18.0f), Rgba{22, 26, 36, alpha});
}

}  // namespace

Canvas PlaceholderArt::cellPicture(std::string_view name, int w, int h) const {
  Canvas c(w, h);
  cellPictureInto(c, name);
  return c;
}

void PlaceholderArt::cellPictureInto(Canvas& c, std::string_view name) const {
  const int w = c.width();
  const int h = c.height();
  // The picture names the cell the player is in, or, for a picture not
  // shown by the current cell, the cell of its own name.
  const std::string key = name == cellPicture_ && !cell_.empty() ? cell_ : std::string(name);
  const bool drawn = composeCell(c, key);
  if (!drawn) {
    const CellPalette p = cellPalette(name);
    c.fill(p.wall);
    const int horizon = cellHorizon(h);
    c.fillRect(0, horizon, w, h - horizon, p.floor);
    c.fillRect(0, horizon - 3, w, 3, withAlpha(p.ink, 90));
  }
  std::string place;
  std::string caption;
  if (texts_ != nullptr) {
    // A drawn backdrop says where the boy is by itself.
    if (!drawn) place = texts_->place(level_, key);
    caption = texts_->caption(level_, key);
  }
  // Laid out for the shipped 1280 × 720 screen, scaled for any other size.
  const float k = static_cast<float>(w) / kCellPictureWidth;
  const float left = kVisibleLeft * k;
  const float right = kVisibleRight * k;
  if (!place.empty()) {
    // In the bottom corner, below the arrows: the scene's objects and the
    // thought bubble stand over the upper part of the picture.
    const int size = std::max(12, static_cast<int>(26 * k));
    const Point t = textSize(fonts_, place, size, true);
    const float bw = std::min((right - left) * 0.6f, t.x + 28 * k);
    const float top = static_cast<float>(h) - t.y - 22 * k;
    card(c, left, top, bw, t.y + 12 * k, 170);
    drawWrapped(fonts_, c, place, left + 14 * k, top + 6 * k, bw - 28 * k, t.y, Rgba{255, 240, 200, 255},
                size, std::max(10, size * 2 / 3), true);
  }
  if (!caption.empty()) {
    // Frames without the boy tell what happens, in the upper middle, clear
    // of the buttons along the bottom.
    const float cw = (right - left) * 0.84f;
    const float cx = (left + right) / 2 - cw / 2;
    const float most = 230 * k;
    const int maxSize = static_cast<int>(44 * k);
    const int minSize = std::max(12, static_cast<int>(24 * k));
    const Wrapped lines = layoutWrapped(fonts_, caption, cw - 48 * k, most - 28 * k, maxSize, minSize, true);
    const float ch = std::min(most, static_cast<float>(lines.lines.size() * lines.lineSkip) + 40 * k);
    const float cy = 120 * k + (most - ch) / 2;
    card(c, cx, cy, cw, ch, 150);
    drawWrapped(fonts_, c, caption, cx + 24 * k, cy + 14 * k, cw - 48 * k, ch - 28 * k, kWhite, maxSize,
                minSize, true);
  }
  if (!key.empty() && !drawn) {
    // The key, small in the corner, so a player can say where they are.
    const int size = std::max(10, static_cast<int>(16 * k));
    const Point t = textSize(fonts_, key, size, false);
    card(c, right - t.x - 16 * k, h - t.y - 14 * k, t.x + 12 * k, t.y + 6 * k, 120);
    drawText(fonts_, c, key, right - t.x - 10 * k, h - t.y - 11 * k, t.x, t.y, Rgba{230, 230, 230, 255}, size,
             false, false);
  }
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
