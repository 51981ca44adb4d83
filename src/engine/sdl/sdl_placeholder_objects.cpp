// sdl_placeholder_objects.cpp -- scene objects, active objects, floor pictures and inventory items
#include <algorithm>
#include <cmath>
#include <string>

#include "engine/sdl/sdl_placeholder_kit.h"
#include "engine/sdl/sdl_placeholders.h"

namespace wobblix::engine::sdl {

using namespace kit;

Canvas PlaceholderArt::object(std::string_view name, int w, int h) const {
  // The anchors of the pick-up buttons are marks, not things to see.
  if (name.starts_with("empty")) return Canvas(w, h);
  Canvas c(w, h);
  const std::string n = lower(name);
  if (contains(n, {"tbig", "fon", "background", "backdrop"})) {
    backdrop(c, name);
    return c;
  }
  if (startsWith(n, "lift-")) {
    // The lift's pictures of the floors: the floor's number, or a question
    // for a floor not yet known.
    const std::string_view rest = name.substr(5);
    const std::size_t digit = rest.find_first_of("0123456789");
    const std::string number = digit == std::string_view::npos ? "?" : std::string(rest.substr(digit));
    const Hsl base = calmHsl(name);
    const float fw = static_cast<float>(w);
    const float fh = static_cast<float>(h);
    c.fillRoundRect(2, 2, fw - 4, fh - 4, std::min(fw, fh) * 0.12f, hsl(base.hue, 0.3f, 0.7f));
    text(c, number, fw * 0.1f, fh * 0.05f, fw * 0.8f, fh * 0.9f, hsl(base.hue, 0.4f, 0.3f),
         static_cast<int>(fh * 0.8f), true, false);
    return c;
  }
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  const float s = std::min(fw, fh);
  const float lw = std::max(2.0f, s * 0.04f);
  const Rgba fill = withAlpha(placeholderColor(name), 232);
  const Rgba edge = cellPalette(name).ink;
  if (nameHash(name) % 2 == 0) {
    c.fillEllipse(fw / 2, fh / 2, fw / 2 - lw, fh / 2 - lw, fill);
    c.strokeEllipse(fw / 2, fh / 2, fw / 2 - lw, fh / 2 - lw, lw, edge);
    text(c, displayName(name), fw * 0.17f, fh * 0.17f, fw * 0.66f, fh * 0.66f, edge, 40, true, true);
  } else {
    c.fillRoundRect(lw, lw, fw - 2 * lw, fh - 2 * lw, s * 0.15f, fill);
    c.strokeRoundRect(lw, lw, fw - 2 * lw, fh - 2 * lw, s * 0.15f, lw, edge);
    text(c, displayName(name), fw * 0.08f, fh * 0.08f, fw * 0.84f, fh * 0.84f, edge, 40, true, true);
  }
  return c;
}

Canvas PlaceholderArt::itemTile(std::string_view name, int w, int h) const {
  Canvas c(w, h);
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  const float s = std::min(fw, fh);
  const float lw = std::max(2.0f, s * 0.045f);
  const CellPalette p = cellPalette(name);
  c.fillRoundRect(lw, lw, fw - 2 * lw, fh - 2 * lw, s * 0.18f, p.wall);
  c.strokeRoundRect(lw, lw, fw - 2 * lw, fh - 2 * lw, s * 0.18f, lw, p.ink);
  c.fillEllipse(fw * 0.2f, fh * 0.2f, s * 0.11f, s * 0.11f, p.ink);
  text(c, name.substr(0, 1), fw * 0.09f, fh * 0.09f, s * 0.22f, s * 0.22f, p.wall, 40, true, false);
  text(c, displayName(name), fw * 0.1f, fh * 0.3f, fw * 0.8f, fh * 0.62f, p.ink, 40, true, true);
  return c;
}

}  // namespace wobblix::engine::sdl
