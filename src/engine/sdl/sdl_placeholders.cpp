// sdl_placeholders.cpp -- the one lookup for placeholder art: which kind of
// drawing a name gets, and what the kinds share (derived colours, the text)
#include "engine/sdl/sdl_placeholders.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/sdl/sdl_placeholder_kit.h"

namespace wobblix::engine::sdl {

using namespace kit;

// A 32-bit FNV-1a hash followed by a final mix. It depends on nothing but the bytes of the name,
// so derived colours stay the same from run to run; changing a constant recolours everything based
// on it. The multiplications are meant to wrap, which is well defined for unsigned values.
std::uint32_t nameHash(std::string_view s) {
  std::uint32_t h = 2166136261u;
  for (unsigned char ch : s) {
    h ^= ch;
    h *= 16777619u;
  }
  // FNV mixes the last byte weakly into the low bits; names that differ only
  // at the end ("000-1", "000-2") must still get far-apart hues.
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  return h;
}

Rgba placeholderColor(std::string_view name) {
  const Hsl c = calmHsl(name);
  return hsl(c.hue, c.sat, c.light);
}

CellPalette cellPalette(std::string_view key) {
  // All three shades come from one hue, so they match: the base, one 0.14 darker, and a more
  // saturated one at a fixed lightness of 0.3.
  const Hsl c = calmHsl(key);
  return {hsl(c.hue, c.sat, c.light), hsl(c.hue, c.sat, c.light - 0.14f), hsl(c.hue, c.sat + 0.1f, 0.3f)};
}

std::string displayName(std::string_view name) {
  if (isItemName(name)) name.remove_prefix(2);
  std::string out(name);
  std::replace(out.begin(), out.end(), '-', ' ');
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

Canvas PlaceholderArt::picture(std::string_view name, PictureRole role, int w, int h) const {
  switch (role) {
    case PictureRole::Cell:
      // Only cells replace a width or height of zero or less with a default; the other roles get
      // the size as passed.
      return cellPicture(name, w > 0 ? w : kCellPictureWidth, h > 0 ? h : kCellPictureHeight);
    case PictureRole::Costume:
      return costume(name, w, h);
    case PictureRole::Object:
      return object(name, w, h);
    case PictureRole::Panel:
      return panel(name, w, h);
  }
  return object(name, w, h);
}

void PlaceholderArt::text(Canvas& c, std::string_view s, float x, float y, float w, float h, Rgba color,
                          int maxSize, bool bold, bool wrap) const {
  drawText(fonts_, c, s, x, y, w, h, color, maxSize, bold, wrap);
}

SurfacePtr toSurface(const Canvas& c) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, c.width(), c.height(), 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return s;
  // Rows are copied one at a time because the surface's pitch may be larger than width * 4. If the
  // surface cannot be created, the null pointer is returned.
  const std::size_t row = static_cast<std::size_t>(c.width()) * 4;
  for (int y = 0; y < c.height(); ++y) {
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
                c.bytes().data() + static_cast<std::size_t>(y) * row, row);
  }
  return s;
}

}  // namespace wobblix::engine::sdl
