// art_placeholder_objects.cpp -- scene objects, active objects, floor pictures and inventory items
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/art/art_placeholder_kit.h"
#include "engine/art/art_placeholders.h"

namespace wobblix::engine::art {

using namespace kit;

namespace {

// The line colour of the drawn art.
constexpr Rgba kLine{42, 33, 27, 255};

// The canvas's alpha grown by r pixels every way (a square reach, one pass
// across and one down, so a large picture costs a few passes over it).
std::vector<std::uint8_t> dilatedAlpha(const Canvas& c, int r) {
  const int w = c.width();
  const int h = c.height();
  std::vector<std::uint8_t> across(static_cast<std::size_t>(w) * h);
  std::vector<std::uint8_t> out(across.size());
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t most = 0;
      for (int dx = std::max(0, x - r); dx <= std::min(w - 1, x + r); ++dx)
        most = std::max(most, c.at(dx, y).a);
      across[static_cast<std::size_t>(y) * w + x] = most;
    }
  }
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::uint8_t most = 0;
      for (int dy = std::max(0, y - r); dy <= std::min(h - 1, y + r); ++dy)
        most = std::max(most, across[static_cast<std::size_t>(dy) * w + x]);
      out[static_cast<std::size_t>(y) * w + x] = most;
    }
  }
  return out;
}

}  // namespace

bool PlaceholderArt::isBackdrop(std::string_view name, PictureRole role) {
  return role == PictureRole::Object && !name.starts_with("empty") &&
         contains(lower(name), {"tbig", "fon", "background", "backdrop"});
}

void PlaceholderArt::backdropInto(std::string_view name, SDL_Surface& target) {
  if (target.format->BytesPerPixel != 4) return;
  auto* pixels = static_cast<std::uint8_t*>(target.pixels);
  // A row holds two colours, each met in a few dozen runs.
  Rgba mapped[2]{};
  Uint32 words[2]{};
  int next = 0;
  backdropRuns(target.w, target.h, name, [&](int x0, int x1, int y, Rgba colour) {
    int k = 0;
    while (k < 2 && !(mapped[k] == colour)) ++k;
    if (k == 2) {
      k = next;
      next ^= 1;
      mapped[k] = colour;
      words[k] = SDL_MapRGBA(target.format, colour.r, colour.g, colour.b, colour.a);
    }
    auto* row = reinterpret_cast<Uint32*>(pixels + static_cast<std::size_t>(y) * target.pitch);
    std::fill(row + x0, row + x1, words[k]);
  });
}

Canvas PlaceholderArt::object(std::string_view name, int w, int h) const {
  // The anchors of the pick-up buttons are marks, not things to see.
  if (name.starts_with("empty")) return Canvas(w, h);
  Canvas c(w, h);
  if (isBackdrop(name, PictureRole::Object)) {
    backdrop(c, name);
    return c;
  }
  const std::string n = lower(name);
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
  const PlaceholderLook* found = glyphs_.find(name);
  if (found != nullptr && !found->hasColor) {
    // An emoji alone: as large as its box leaves room for a rim, outlined in
    // the line of the drawn art and a pale halo, so it reads on a dark
    // backdrop as on a light one.
    Canvas glyph(w, h);
    const float rim = std::max(2.0f, std::min(fw, fh) * 0.05f);
    if (glyphInto(glyph, name, rim, rim, fw - 2 * rim, fh - 2 * rim)) {
      const std::vector<std::uint8_t> halo = dilatedAlpha(glyph, static_cast<int>(rim));
      const std::vector<std::uint8_t> line = dilatedAlpha(glyph, static_cast<int>(rim * 0.5f));
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          const std::size_t i = static_cast<std::size_t>(y) * w + x;
          if (halo[i] != 0) c.blend(x, y, Rgba{255, 250, 238, 255}, static_cast<float>(halo[i]) / 255 * 0.6f);
          if (line[i] != 0) c.blend(x, y, kLine, static_cast<float>(line[i]) / 255);
        }
      }
      c.draw(glyph, 0, 0);
      return c;
    }
  }
  if (glyphInto(c, name, fw * 0.06f, fh * 0.06f, fw * 0.88f, fh * 0.88f)) return c;
  // No emoji fits: a tile in the table's colour with the name written on it.
  const float s = std::min(fw, fh);
  const float lw = std::max(2.0f, s * 0.04f);
  const PlaceholderLook* look = glyphs_.find(name);
  const Rgba fill = look != nullptr && look->hasColor ? Rgba{look->r, look->g, look->b, 240}
                                                      : withAlpha(placeholderColor(name), 240);
  c.fillRoundRect(lw, lw, fw - 2 * lw, fh - 2 * lw, s * 0.15f, fill);
  c.strokeRoundRect(lw, lw, fw - 2 * lw, fh - 2 * lw, s * 0.15f, lw, kInk);
  drawWrapped(fonts_, c, displayName(name), fw * 0.1f, fh * 0.1f, fw * 0.8f, fh * 0.8f, kInk,
              static_cast<int>(s * 0.22f), 12, true);
  return c;
}

PlaceholderArt::Box PlaceholderArt::itemNameBox(int w, int h) {
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  const float pad = std::min(fw, fh) * 0.08f;
  // A wide slot has the picture at its left and the name beside it; a
  // square one (the thought bubble) the picture above the name.
  if (fw > fh * 1.6f) return {fh * 0.76f, 1, fw - fh * 0.76f - pad * 1.2f, fh - 2};
  return {pad * 0.5f, fh * 0.44f, fw - pad, fh * 0.56f - pad * 0.3f};
}

Canvas PlaceholderArt::itemTile(std::string_view name, int w, int h) const {
  Canvas c(w, h);
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  const float s = std::min(fw, fh);
  const float lw = std::max(1.5f, s * 0.035f);
  c.fillRoundRect(lw, lw, fw - 2 * lw, fh - 2 * lw, s * 0.16f, Rgba{250, 246, 234, 245});
  c.strokeRoundRect(lw, lw, fw - 2 * lw, fh - 2 * lw, s * 0.16f, lw, Rgba{110, 90, 60, 255});
  const std::string shown = displayName(name);
  const bool wide = fw > fh * 1.6f;
  const float pad = s * 0.08f;
  float gx = pad, gy = pad + fh * 0.04f, gw = fh * 0.76f - 1.5f * pad, gh = fh * 0.76f - 1.5f * pad;
  if (!wide) {
    gx = fw * 0.28f;
    gy = pad;
    gw = fw * 0.44f;
    gh = fh * 0.44f - pad;
  }
  const Box t = itemNameBox(w, h);
  if (!glyphInto(c, name, gx, gy, gw, gh)) {
    const PlaceholderLook* look = glyphs_.find(name);
    const Rgba fill =
        look != nullptr && look->hasColor ? Rgba{look->r, look->g, look->b, 255} : placeholderColor(name);
    c.fillRoundRect(gx, gy, gw, gh, std::min(gw, gh) * 0.2f, fill);
    c.strokeRoundRect(gx, gy, gw, gh, std::min(gw, gh) * 0.2f, lw, kInk);
    // The initial of the name stands for the picture.
    std::size_t n = 1;
    while (n < shown.size() && (static_cast<unsigned char>(shown[n]) & 0xC0) == 0x80) ++n;
    drawText(fonts_, c, shown.substr(0, n), gx, gy, gw, gh, kInk, static_cast<int>(gh * 0.7f), true, false);
  }
  drawWrapped(fonts_, c, shown, t.x, t.y, t.w, t.h, Rgba{40, 34, 28, 255}, kItemNameMax, kItemNameLeast,
              false);
  return c;
}

}  // namespace wobblix::engine::art
