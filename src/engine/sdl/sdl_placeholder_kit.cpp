// sdl_placeholder_kit.cpp -- the pieces every kind of placeholder drawing shares
#include "engine/sdl/sdl_placeholder_kit.h"

#include <cctype>

#include "engine/sdl/sdl_placeholders.h"
#include "engine/sdl/sdl_text.h"

namespace wobblix::engine::sdl::kit {

// Turns names into stable colours, tests names, and puts text, images and simple shapes on a
// Canvas. Text takes one of two routes: drawText lets the FontSet choose a size and render one
// surface, while layoutWrapped breaks the lines here and drawWrapped renders them one by one. Both
// routes render the glyphs white and keep just their alpha as a mask, which the canvas fills with
// the wanted colour. No state is kept between calls, so drawWrapped repeats the layout even when
// its caller has already asked for it.
Rgba hsl(float hueDeg, float s, float l, std::uint8_t a) {
  const float c = (1 - std::fabs(2 * l - 1)) * s;
  // The inner fmod and the added 360 bring negative hues into range: -30 becomes 330, and so
  // sector 5.5. The result picks one of six sectors of 60 degrees.
  const float hp = std::fmod(std::fmod(hueDeg, 360.0f) + 360.0f, 360.0f) / 60.0f;
  const float x = c * (1 - std::fabs(std::fmod(hp, 2.0f) - 1));
  float r = 0, g = 0, b = 0;
  if (hp < 1) {
    r = c, g = x;
  } else if (hp < 2) {
    r = x, g = c;
  } else if (hp < 3) {
    g = c, b = x;
  } else if (hp < 4) {
    g = x, b = c;
  } else if (hp < 5) {
    r = x, b = c;
  } else {
    r = c, b = x;
  }
  // Shifts all three channels so that their middle lands on the lightness. Hue 0 with s 1 and l
  // 0.5 gives c 1, x 0 and m 0, hence 255, 0, 0.
  const float m = l - c / 2;
  auto to8 = [m](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v + m, 0.0f, 1.0f) * 255));
  };
  return {to8(r), to8(g), to8(b), a};
}

// Takes hue, saturation and lightness from different bits of the hash, so they vary separately
// while staying muted: saturation 0.28 to 0.37, lightness 0.62 to 0.69. A hash of 1000 gives hue
// 280, saturation 0.29 and lightness 0.62.
Hsl calmHsl(std::string_view name) {
  const std::uint32_t h = nameHash(name);
  return {static_cast<float>(h % 360), 0.28f + static_cast<float>((h >> 9) % 10) / 100.0f,
          0.62f + static_cast<float>((h >> 17) % 8) / 100.0f};
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char matters: tolower is undefined for negative values, which the bytes
  // of UTF-8 letters would be where char is signed.
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// Accepts a digit from 1 to 4, a hyphen and at least one more character: "3-key" passes, "3-" and
// "5-key" do not.
bool isItemName(std::string_view name) {
  return name.size() > 2 && name[0] >= '1' && name[0] <= '4' && name[1] == '-';
}

// substr stops at the end of s, so a text shorter than the prefix compares unequal instead of
// reading past its end.
bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

// The search is case-sensitive, so a caller that lowers the haystack must give its needles in
// lower case.
bool contains(const std::string& haystack, std::initializer_list<const char*> needles) {
  return std::any_of(needles.begin(), needles.end(),
                     [&](const char* n) { return haystack.find(n) != std::string::npos; });
}

void drawText(FontSet* fonts, Canvas& c, std::string_view s, float x, float y, float w, float h, Rgba color,
              int maxSize, bool bold, bool wrap) {
  if (fonts == nullptr || !fonts->ok() || s.empty() || w < 4 || h < 4) return;
  const int bw = static_cast<int>(w);
  const int bh = static_cast<int>(h);
  const int size = fonts->fitSize(s, std::min(maxSize, bh), bw, bh, bold, wrap);
  SurfacePtr glyphs = fonts->render(s, size, SDL_Color{255, 255, 255, 255}, bold, wrap ? bw : 0);
  // The loop below reads 32-bit pixels with alpha in the top byte, so a surface of another format
  // is not drawn.
  if (!glyphs || glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(glyphs->w) * glyphs->h);
  for (int row = 0; row < glyphs->h; ++row) {
    // Rows lie pitch bytes apart, which can be more than four times the width; the mask is packed,
    // so its stride is the plain width.
    const auto* src = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(glyphs->pixels) + static_cast<std::size_t>(row) * glyphs->pitch);
    for (int col = 0; col < glyphs->w; ++col) {
      mask[static_cast<std::size_t>(row) * glyphs->w + col] = static_cast<std::uint8_t>(src[col] >> 24);
    }
  }
  const int ox = static_cast<int>(x + (w - glyphs->w) / 2);
  const int oy = static_cast<int>(y + (h - glyphs->h) / 2);
  c.blendMask(ox, oy, glyphs->w, glyphs->h, mask.data(), glyphs->w, color);
}

void paper(Canvas& c) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float s = std::min(w, h);
  const float lw = std::max(2.0f, s * 0.015f);
  c.fillRoundRect(lw, lw, w - 2 * lw, h - 2 * lw, s * 0.06f, Rgba{246, 240, 224, 255});
  c.strokeRoundRect(lw, lw, w - 2 * lw, h - 2 * lw, s * 0.06f, lw, Rgba{150, 118, 84, 255});
}

void backdrop(Canvas& c, std::string_view name) {
  const Hsl base = calmHsl(name);
  for (int y = 0; y < c.height(); ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(std::max(c.height() - 1, 1));
    const Rgba row = hsl(base.hue, base.sat * 0.8f, 0.42f - 0.16f * t);
    for (int x = 0; x < c.width(); ++x) {
      const bool band = ((x + y) / 24) % 2 == 0;
      Rgba p = row;
      if (band)
        p = Rgba{static_cast<std::uint8_t>(std::min(255, p.r + 6)),
                 static_cast<std::uint8_t>(std::min(255, p.g + 6)),
                 static_cast<std::uint8_t>(std::min(255, p.b + 6)), 255};
      c.blend(x, y, p, 1);
    }
  }
}

void disc(Canvas& c, const Frame& f, Rgba fill) {
  c.fillEllipse(f.cx, f.cy, f.r * 0.94f, f.r * 0.94f, fill);
  c.strokeEllipse(f.cx, f.cy, f.r * 0.92f, f.r * 0.92f, f.r * 0.07f, withAlpha(kWhite, 220));
}

void glyphIcon(Canvas& c, FontSet* fonts, std::string_view glyph, Rgba fill) {
  Frame f = frameOf(c.width(), c.height());
  disc(c, f, fill);
  // The box is centred on the disc, and its corners lie about 0.92 r from the centre, just within
  // the fill's 0.94 r.
  drawText(fonts, c, glyph, f.cx - f.r * 0.6f, f.cy - f.r * 0.7f, f.r * 1.2f, f.r * 1.4f, kWhite,
           static_cast<int>(f.r * 1.3f), true, false);
}

}  // namespace wobblix::engine::sdl::kit
