// art_placeholder_kit.h -- what the placeholder drawings of every kind share:
// colours derived from names, the unit frame, text in a box, a few shapes
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

#include "engine/art/art_placeholders.h"

namespace wobblix::engine::art {

namespace kit {

struct Hsl {
  float hue;
  float sat;
  float light;
};

[[nodiscard]] Rgba hsl(float hueDeg, float s, float l, std::uint8_t a = 255);
[[nodiscard]] Hsl calmHsl(std::string_view name);

inline Rgba withAlpha(Rgba c, std::uint8_t a) {
  c.a = a;
  return c;
}

[[nodiscard]] std::string lower(std::string_view s);
[[nodiscard]] bool isItemName(std::string_view name);
[[nodiscard]] bool startsWith(std::string_view s, std::string_view prefix);
[[nodiscard]] bool contains(const std::string& haystack, std::initializer_list<const char*> needles);

// Maps unit coordinates (-1..1 across the shorter side, y down) to pixels.
struct Frame {
  float cx;
  float cy;
  float r;
  float angle = 0;  // degrees, clockwise on screen
  [[nodiscard]] Point operator()(float x, float y) const {
    const float a = angle * std::numbers::pi_v<float> / 180;
    const float rx = x * std::cos(a) - y * std::sin(a);
    const float ry = x * std::sin(a) + y * std::cos(a);
    return {cx + rx * r, cy + ry * r};
  }
  [[nodiscard]] std::vector<Point> poly(std::initializer_list<Point> unit) const {
    std::vector<Point> out;
    for (const Point& p : unit) out.push_back((*this)(p.x, p.y));
    return out;
  }
};

inline Frame frameOf(int w, int h, float fill = 1) {
  return {w / 2.0f, h / 2.0f, std::min(w, h) / 2.0f * fill};
}

inline constexpr Rgba kInk{35, 35, 45, 235};
inline constexpr Rgba kWhite{250, 250, 245, 255};
inline constexpr Rgba kBackdrop{25, 35, 50, 130};
inline constexpr Rgba kRed{215, 45, 40, 255};

// Text centred in the box, as large as fits up to maxSize pixels.
void drawText(FontSet* fonts, Canvas& c, std::string_view s, float x, float y, float w, float h, Rgba color,
              int maxSize, bool bold, bool wrap);

// How a text breaks into lines that fit w × h: the largest size from
// maxSize down to minSize at which it fits with no word cut (fits false:
// not even at minSize, where a word too long for the line is cut), and its
// lines at that size. size 0 without fonts.
struct Wrapped {
  int size = 0;
  int lineSkip = 0;
  std::vector<std::string> lines;
  bool fits = false;
};
Wrapped layoutWrapped(FontSet* fonts, std::string_view s, float w, float h, int maxSize, int minSize,
                      bool bold);

// Text broken into lines that fit w (between words, and between the letters
// of scripts written without spaces, or of a word too long for a line),
// centred in the box at the largest size from maxSize down to minSize whose
// lines all fit h; at minSize the lines that do not fit are left out.
// Returns the size used, 0 when nothing was drawn.
int drawWrapped(FontSet* fonts, Canvas& c, std::string_view s, float x, float y, float w, float h, Rgba color,
                int maxSize, int minSize, bool bold);
// The width and height a one-line text takes at that size (0 × 0 without fonts).
Point textSize(FontSet* fonts, std::string_view s, int size, bool bold);
// Composites an ARGB8888 surface scaled into the box, keeping its aspect
// and centred in it.
void drawScaled(Canvas& c, SDL_Surface* s, float x, float y, float w, float h);

// Shapes more than one kind of placeholder draws.
void paper(Canvas& c);
// A screen-filling backdrop: a calm colour of the name, darker downwards,
// with faint diagonal bands so it reads as a surface rather than a gap.
void backdrop(Canvas& c, std::string_view name);
// The same backdrop, w × h, as runs of one opaque colour: run(x0, x1, y,
// colour) for the pixels x0 ≤ x < x1 of row y. It is the menu's first
// picture, so it can be written straight into pixels of any format.
template <class Run>
void backdropRuns(int w, int h, std::string_view name, Run&& run) {
  const Hsl base = calmHsl(name);
  // PlaceholderArt::kBackdropPeriod is two of these.
  constexpr int kBand = 24;
  for (int y = 0; y < h; ++y) {
    const float t = static_cast<float>(y) / static_cast<float>(std::max(h - 1, 1));
    const Rgba row = hsl(base.hue, base.sat * 0.8f, 0.42f - 0.16f * t);
    const Rgba band{static_cast<std::uint8_t>(std::min(255, row.r + 6)),
                    static_cast<std::uint8_t>(std::min(255, row.g + 6)),
                    static_cast<std::uint8_t>(std::min(255, row.b + 6)), 255};
    // Diagonal bands: (x + y) / kBand even is the lighter one.
    for (int x = 0; x < w;) {
      const int stripe = (x + y) / kBand;
      const int end = std::min(w, (stripe + 1) * kBand - y);
      run(x, end, y, stripe % 2 == 0 ? band : Rgba{row.r, row.g, row.b, 255});
      x = end;
    }
  }
}
void disc(Canvas& c, const Frame& f, Rgba fill);
void glyphIcon(Canvas& c, FontSet* fonts, std::string_view glyph, Rgba fill);

}  // namespace kit
}  // namespace wobblix::engine::art
