// art_placeholder_sprites.cpp -- the atlas sprites of the interface: arrows,
// the hand, the sound toggles, buttons, cards, bubbles; chosen by name
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <numbers>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/art/art_placeholder_kit.h"
#include "engine/art/art_placeholders.h"

namespace wobblix::engine::art {

using namespace kit;

namespace {

// The round, dark, see-through disc behind the in-game icons, so a white
// symbol stays readable over any cell picture.
void iconDisc(Canvas& c, const Frame& f) {
  // The fill reaches 0.94 of the half side and the rim runs at 0.92, so the rim lies over the edge
  // of the fill.
  c.fillEllipse(f.cx, f.cy, f.r * 0.94f, f.r * 0.94f, kBackdrop);
  c.strokeEllipse(f.cx, f.cy, f.r * 0.92f, f.r * 0.92f, f.r * 0.07f, withAlpha(kWhite, 210));
}

// The outline is given once, pointing up, and the frame turns it. At angle 90 the tip (0, -0.78)
// becomes (0.78, 0), which is to the right, because y grows downwards and the angle runs
// clockwise.
void arrow(Canvas& c, float angle) {
  Frame f = frameOf(c.width(), c.height());
  iconDisc(c, f);
  // The disc is drawn before the frame shrinks, so it keeps the full canvas while the arrow stays
  // inside its rim. The other icons that start with iconDisc depend on the same order.
  f.r *= 0.8f;
  f.angle = angle;
  const std::vector<Point> shape = f.poly({{0, -0.78f},
                                           {0.58f, -0.08f},
                                           {0.22f, -0.08f},
                                           {0.22f, 0.68f},
                                           {-0.22f, 0.68f},
                                           {-0.22f, -0.08f},
                                           {-0.58f, -0.08f}});
  c.fillPolygon(shape, kWhite);
  c.strokePolygon(shape, f.r * 0.06f, kInk);
}

// Each chevron is two strokes meeting at x = dx + 0.2. With dx at -0.22 and 0.18 the tips fall at
// -0.02 and 0.38, so the second chevron begins where the first one ends and the pair stays nearly
// centred.
void nextArrow(Canvas& c) {
  Frame f = frameOf(c.width(), c.height());
  c.fillEllipse(f.cx, f.cy, f.r * 0.94f, f.r * 0.94f, Rgba{235, 160, 55, 235});
  c.strokeEllipse(f.cx, f.cy, f.r * 0.92f, f.r * 0.92f, f.r * 0.07f, kWhite);
  for (float dx : {-0.22f, 0.18f}) {
    c.line(f(dx - 0.2f, -0.42f), f(dx + 0.2f, 0), f.r * 0.17f, kWhite);
    c.line(f(dx + 0.2f, 0), f(dx - 0.2f, 0.42f), f.r * 0.17f, kWhite);
  }
}

// A hand with the fingers up: all four out for the use sign, only the index
// finger for the hint pointer.
void hand(Canvas& c, bool pointing) {
  Frame f = frameOf(c.width(), c.height());
  // The pointer goes without a disc and may therefore fill more of the canvas, 0.95 of the radius
  // against 0.72 inside the disc.
  if (!pointing) iconDisc(c, f);
  f.r *= pointing ? 0.95f : 0.72f;
  // The shift uses the radius already reduced above, so it has to follow that line. It moves the
  // hand down a little, since the fingers reach further up than the palm reaches down.
  f.cy += f.r * 0.08f;
  const Rgba skin{250, 218, 180, 255};
  const Rgba edge{120, 70, 40, 255};
  // End points and width are in the frame's units. The points go through f() when drawn and the
  // width is multiplied by f.r.
  struct Capsule {
    Point a;
    Point b;
    float w;
  };
  // The thumb is common to both poses. Its lower end lies within the palm, so no gap shows at the
  // joint.
  std::vector<Capsule> parts = {{{-0.36f, 0.28f}, {-0.64f, -0.08f}, 0.2f}};
  if (pointing) {
    parts.push_back({{-0.2f, 0.0f}, {-0.2f, -0.82f}, 0.22f});
  } else {
    // The four fingers start at y = 0, just below the palm's top edge at -0.06, so they grow out
    // of it. Their differing tips, from -0.46 to -0.7, give the hand its shape.
    parts.push_back({{-0.27f, 0.0f}, {-0.27f, -0.58f}, 0.18f});
    parts.push_back({{-0.09f, 0.0f}, {-0.09f, -0.7f}, 0.18f});
    parts.push_back({{0.09f, 0.0f}, {0.09f, -0.64f}, 0.18f});
    parts.push_back({{0.27f, 0.0f}, {0.27f, -0.46f}, 0.17f});
  }
  // Width of the outline in frame units, added on both sides: a finger 0.18 wide gets an edge
  // stroke of 0.18 + 2 * 0.07 = 0.32.
  const float o = 0.07f;
  // Top left corner of the palm, which then spans 0.8 by 0.66 units, from x -0.4 to 0.4. The
  // rectangle is placed by this one corner, so it suits a frame that is not rotated.
  const Point p0 = f(-0.4f, -0.06f);
  const float pw = 0.8f * f.r;
  const float ph = 0.66f * f.r;
  // Palm and fingers are all laid down in the edge colour before any skin is painted. Finishing
  // one part at a time would leave outlines running across the joints between fingers and palm.
  c.fillRoundRect(p0.x - o * f.r, p0.y - o * f.r, pw + 2 * o * f.r, ph + 2 * o * f.r, 0.24f * f.r, edge);
  for (const Capsule& p : parts) c.line(f(p.a.x, p.a.y), f(p.b.x, p.b.y), (p.w + 2 * o) * f.r, edge);
  c.fillRoundRect(p0.x, p0.y, pw, ph, 0.2f * f.r, skin);
  for (const Capsule& p : parts) c.line(f(p.a.x, p.a.y), f(p.b.x, p.b.y), p.w * f.r, skin);
}

// The caller passes the frame it drew its symbol with, already reduced, so the bar matches the
// symbol's size. The white stroke is wider than the red one, 0.22 against 0.13, which leaves a
// white margin of 0.045 on each side that separates the bar from the white symbol.
void strikeThrough(Canvas& c, const Frame& f) {
  c.line(f(-0.58f, -0.58f), f(0.58f, 0.58f), f.r * 0.22f, kWhite);
  c.line(f(-0.58f, -0.58f), f(0.58f, 0.58f), f.r * 0.13f, kRed);
}

// The music toggles' icon: two beamed notes.
void notes(Canvas& c, bool off) {
  Frame f = frameOf(c.width(), c.height());
  iconDisc(c, f);
  f.r *= 0.78f;
  const Point h1 = f(-0.3f, 0.4f);
  const Point h2 = f(0.32f, 0.28f);
  c.fillEllipse(h1.x, h1.y, f.r * 0.2f, f.r * 0.15f, kWhite);
  c.fillEllipse(h2.x, h2.y, f.r * 0.2f, f.r * 0.15f, kWhite);
  // Each stem stands 0.18 to the right of the centre of its note head. The head's half width is
  // 0.2, so stem and head overlap.
  c.line(f(-0.12f, 0.4f), f(-0.12f, -0.48f), f.r * 0.09f, kWhite);
  c.line(f(0.5f, 0.28f), f(0.5f, -0.6f), f.r * 0.09f, kWhite);
  // The beam slopes up to the right as the note heads do and covers the tops of both stems.
  c.fillPolygon(f.poly({{-0.16f, -0.5f}, {0.54f, -0.64f}, {0.54f, -0.42f}, {-0.16f, -0.28f}}), kWhite);
  // The bar comes last so that it crosses the finished symbol.
  if (off) strikeThrough(c, f);
}

// The sound-effect toggles' icon: a loudspeaker with two waves.
void speaker(Canvas& c, bool off) {
  Frame f = frameOf(c.width(), c.height());
  iconDisc(c, f);
  f.r *= 0.78f;
  c.fillPolygon(
      f.poly(
          {{-0.62f, -0.2f}, {-0.34f, -0.2f}, {0.0f, -0.52f}, {0.0f, 0.52f}, {-0.34f, 0.2f}, {-0.62f, 0.2f}}),
      kWhite);
  // Each wave is an arc approximated by short straight strokes, its points measured from a centre
  // at x = 0.08. The two reach x = 0.36 and 0.58 at their furthest, to the right of the cone,
  // which ends at 0.
  for (float radius : {0.28f, 0.5f}) {
    Point prev = f(radius * std::cos(-0.8f), radius * std::sin(-0.8f));
    for (int i = 1; i <= 12; ++i) {
      const float a = -0.8f + 1.6f * static_cast<float>(i) / 12;
      const Point p = f(0.08f + radius * std::cos(a), radius * std::sin(a));
      if (i > 1) c.line(prev, p, f.r * 0.08f, kWhite);
      prev = p;
    }
  }
  if (off) strikeThrough(c, f);
}

// The large ellipse takes its radii from width and height separately and stretches with the
// canvas, from 0.14 to 0.98 of the width. The two trailing dots take theirs from the shorter side
// and stay round whatever the proportions.
void thoughtBubble(Canvas& c) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float s = std::min(w, h);
  const Rgba fill{252, 252, 255, 240};
  const Rgba edge{90, 100, 120, 255};
  const float lw = std::max(2.0f, s * 0.025f);
  c.fillEllipse(w * 0.56f, h * 0.42f, w * 0.42f, h * 0.38f, fill);
  c.strokeEllipse(w * 0.56f, h * 0.42f, w * 0.42f, h * 0.38f, lw, edge);
  c.fillEllipse(w * 0.19f, h * 0.83f, s * 0.08f, s * 0.08f, fill);
  c.strokeEllipse(w * 0.19f, h * 0.83f, s * 0.08f, s * 0.08f, lw, edge);
  c.fillEllipse(w * 0.08f, h * 0.94f, s * 0.045f, s * 0.045f, fill);
  c.strokeEllipse(w * 0.08f, h * 0.94f, s * 0.045f, s * 0.045f, lw, edge);
}

void cloud(Canvas& c) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const struct {
    float x, y, rx, ry;
  } puffs[] = {{0.3f, 0.58f, 0.24f, 0.3f},
               {0.5f, 0.4f, 0.28f, 0.34f},
               {0.72f, 0.55f, 0.24f, 0.3f},
               {0.5f, 0.66f, 0.36f, 0.26f}};
  // The grey pass draws every puff larger by this many pixels, and the pale pass then covers all
  // the inner overlaps. What remains is one outline round the joined shape. Drawing each puff
  // complete before the next would leave grey arcs inside the cloud.
  const float o = std::max(2.0f, std::min(w, h) * 0.025f);
  for (const auto& p : puffs)
    c.fillEllipse(w * p.x, h * p.y, w * p.rx + o, h * p.ry + o, Rgba{110, 120, 140, 255});
  for (const auto& p : puffs) c.fillEllipse(w * p.x, h * p.y, w * p.rx, h * p.ry, Rgba{250, 251, 255, 255});
}

// A light round button; the game tints it through the button colour (the
// lift's floors glow red), so it stays pale enough to take any tint.
void roundButton(Canvas& c) {
  Frame f = frameOf(c.width(), c.height());
  c.fillEllipse(f.cx, f.cy, f.r * 0.95f, f.r * 0.95f, Rgba{120, 120, 128, 255});
  // The smaller pale disc leaves the grey below it visible as a rim between 0.82 and 0.95 of the
  // radius.
  c.fillEllipse(f.cx, f.cy, f.r * 0.82f, f.r * 0.82f, Rgba{238, 238, 242, 255});
  // A translucent highlight up and to the left of the centre, since smaller y is higher on the
  // canvas.
  c.fillEllipse(f.cx - f.r * 0.2f, f.cy - f.r * 0.25f, f.r * 0.35f, f.r * 0.22f, Rgba{255, 255, 255, 160});
}

void padlock(Canvas& c) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float s = std::min(w, h);
  const Rgba gold{226, 182, 64, 255};
  const Rgba edge{90, 60, 20, 255};
  // The shackle is a whole ellipse centred at 0.42 of the height. The body, which starts at 0.45,
  // is painted afterwards and hides the lower part, so the order makes the arch.
  c.strokeEllipse(w * 0.5f, h * 0.42f, s * 0.22f, s * 0.26f, s * 0.12f, edge);
  c.strokeEllipse(w * 0.5f, h * 0.42f, s * 0.22f, s * 0.26f, s * 0.07f, Rgba{200, 200, 210, 255});
  // The edge is the body's own box grown by a fixed 3 pixels on every side, whatever the size of
  // the canvas.
  c.fillRoundRect(w * 0.2f - 3, h * 0.45f - 3, w * 0.6f + 6, h * 0.47f + 6, s * 0.1f, edge);
  c.fillRoundRect(w * 0.2f, h * 0.45f, w * 0.6f, h * 0.47f, s * 0.08f, gold);
  c.fillEllipse(w * 0.5f, h * 0.62f, s * 0.07f, s * 0.07f, edge);
  // Together with the ellipse above, this wedge widening downwards forms the keyhole.
  c.fillPolygon(
      {{w * 0.47f, h * 0.64f}, {w * 0.53f, h * 0.64f}, {w * 0.55f, h * 0.8f}, {w * 0.45f, h * 0.8f}}, edge);
}

// The short code a flag of the language menu carries ("flag-French" ->
// "FR"), so the player reads which language is on; "" for other flags.
std::string languageCode(std::string_view flagName) {
  // Names listed here skip the fallback of the first two letters, which would turn "Spain" into
  // "SP" and "China" into "CH".
  static constexpr std::pair<std::string_view, std::string_view> kCodes[] = {
      {"English", "EN"}, {"Russian", "RU"}, {"Spain", "ES"}, {"French", "FR"},
      {"China", "ZH"},   {"Japan", "JA"},   {"Korean", "KO"}};
  // This test is case-sensitive, while spriteInto() picks the flag drawing from the lowercased
  // name. A flag name without this exact prefix still gets its stripes, but no code.
  if (!flagName.starts_with("flag-")) return "";
  const std::string_view language = flagName.substr(5);
  for (const auto& [name, code] : kCodes) {
    if (name == language) return std::string(code);
  }
  std::string code;
  // A language missing from the table gives its first two letters in capitals, "flag-German"
  // becoming "GE". A bare "flag-" gives an empty code. The cast to unsigned char is needed because
  // std::toupper is undefined for negative values other than EOF.
  for (char ch : language.substr(0, 2))
    code += static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return code;
}

void flag(Canvas& c, FontSet* fonts, std::string_view name) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  c.line({w * 0.15f, h * 0.08f}, {w * 0.15f, h * 0.95f}, std::max(2.0f, w * 0.05f), Rgba{90, 70, 50, 255});
  // Only the hue comes from the name. The stripes keep a fixed saturation and lightness, with hues
  // 120 degrees apart.
  const Hsl base = calmHsl(name);
  for (int i = 0; i < 3; ++i) {
    // Stripes start at 0.12, 0.28 and 0.44 of the height and are 0.16 high, so each begins exactly
    // where the one before ends. The right end hangs 0.03 lower, which slants the cloth.
    const float y0 = h * (0.12f + 0.16f * static_cast<float>(i));
    c.fillPolygon({{w * 0.18f, y0},
                   {w * 0.9f, y0 + h * 0.03f},
                   {w * 0.9f, y0 + h * 0.19f},
                   {w * 0.18f, y0 + h * 0.16f}},
                  hsl(base.hue + 120.0f * static_cast<float>(i), 0.55f, 0.55f));
  }
  const std::string code = languageCode(name);
  // Without a code there is no label plate either, so the stripes stay uncovered.
  if (!code.empty()) {
    c.fillRoundRect(w * 0.3f, h * 0.2f, w * 0.48f, h * 0.42f, h * 0.06f, Rgba{255, 228, 140, 255});
    drawText(fonts, c, code, w * 0.3f, h * 0.2f, w * 0.48f, h * 0.42f, kInk, static_cast<int>(h * 0.34f),
             true, false);
  }
}

// Distance is measured in half widths and half heights, so d = 1 is the ellipse that touches the
// canvas edges. The square of (1 - d) makes the light fade quickly: half way out its weight is
// 0.25.
void glow(Canvas& c) {
  const float cx = c.width() / 2.0f;
  const float cy = c.height() / 2.0f;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      // The added 0.5 samples the middle of the pixel, which keeps the glow symmetrical. An empty
      // canvas never enters the loops, so cx and cy are not zero here.
      const float dx = (x + 0.5f - cx) / cx;
      const float dy = (y + 0.5f - cy) / cy;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d < 1) c.blend(x, y, Rgba{255, 244, 200, 120}, (1 - d) * (1 - d));
    }
  }
}

// A board the menus stand on: a wooden frame round a sheet of paper.
void board(Canvas& c) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float s = std::min(w, h);
  // Width of the wooden border, also used to inset the paper and the thin highlight line. A
  // shorter side of 400 gives 18 pixels, while one of 100 would give 4.5 and is raised to 6.
  const float frame = std::max(6.0f, s * 0.045f);
  c.fillRoundRect(0, 0, w, h, s * 0.08f, Rgba{120, 84, 52, 255});
  c.strokeRoundRect(frame * 0.3f, frame * 0.3f, w - frame * 0.6f, h - frame * 0.6f, s * 0.07f, 2,
                    Rgba{160, 118, 78, 255});
  c.fillRoundRect(frame, frame, w - 2 * frame, h - 2 * frame, s * 0.05f, Rgba{244, 236, 214, 255});
}

// A push button without its words (the layout puts a label on it).
void pillButton(Canvas& c, Rgba base) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float r = h * 0.4f;
  const float lw = std::max(2.0f, h * 0.05f);
  // The edge is the base colour at 55 percent, cut to whole numbers, so any base gets a matching
  // darker rim: a red of 110 gives 60.
  const Rgba edge{static_cast<std::uint8_t>(base.r * 0.55f), static_cast<std::uint8_t>(base.g * 0.55f),
                  static_cast<std::uint8_t>(base.b * 0.55f), 255};
  c.fillRoundRect(lw, lw, w - 2 * lw, h - 2 * lw, r, base);
  // The gloss is translucent white over the upper part of the button. It goes on before the stroke
  // so that the rim keeps its full colour.
  c.fillRoundRect(lw * 2.5f, lw * 2, w - 5 * lw, h * 0.38f, r * 0.8f, Rgba{255, 255, 255, 60});
  c.strokeRoundRect(lw, lw, w - 2 * lw, h - 2 * lw, r, lw, edge);
}

void exitIcon(Canvas& c) {
  Frame f = frameOf(c.width(), c.height());
  disc(c, f, Rgba{150, 60, 55, 235});
  f.r *= 0.75f;
  const std::vector<Point> door = f.poly({{-0.45f, -0.6f}, {0.15f, -0.6f}, {0.15f, 0.6f}, {-0.45f, 0.6f}});
  c.strokePolygon(door, f.r * 0.1f, kWhite);
  // The shaft starts inside the door and crosses its right side at x = 0.15. It stops at 0.65,
  // short of the arrow's tip at 0.75, so the head keeps its point.
  c.line(f(-0.05f, 0), f(0.65f, 0), f.r * 0.14f, kWhite);
  c.fillPolygon(f.poly({{0.75f, 0}, {0.45f, -0.28f}, {0.45f, 0.28f}}), kWhite);
}

void starIcon(Canvas& c) {
  Frame f = frameOf(c.width(), c.height());
  iconDisc(c, f);
  f.r *= 0.72f;
  std::vector<Point> star;
  for (int i = 0; i < 10; ++i) {
    // Ten corners lie 36 degrees apart, starting at -90 degrees, which is straight up. Even
    // corners lie on the outer radius and odd ones at 0.45 of it, so the star has five points with
    // the first on top.
    const float a = std::numbers::pi_v<float> * (static_cast<float>(i) / 5 - 0.5f);
    const float r = i % 2 == 0 ? 1.0f : 0.45f;
    star.push_back(f(r * std::cos(a), r * std::sin(a)));
  }
  c.fillPolygon(star, Rgba{245, 200, 60, 255});
  c.strokePolygon(star, f.r * 0.06f, Rgba{150, 100, 20, 255});
}

void shareIcon(Canvas& c) {
  Frame f = frameOf(c.width(), c.height());
  iconDisc(c, f);
  f.r *= 0.7f;
  const Point a = f(0.45f, -0.5f), b = f(-0.45f, 0), d = f(0.45f, 0.5f);
  c.line(a, b, f.r * 0.12f, kWhite);
  c.line(b, d, f.r * 0.12f, kWhite);
  // The nodes are drawn after the lines and cover their ends.
  for (Point p : {a, b, d}) c.fillEllipse(p.x, p.y, f.r * 0.24f, f.r * 0.24f, kWhite);
}

// Held, it shows every spot that can be tapped: an open eye.
void spotsIcon(Canvas& c) {
  Frame f = frameOf(c.width(), c.height());
  iconDisc(c, f);
  f.r *= 0.72f;
  const Point o = f(0, 0);
  // White, iris and pupil are painted from the largest to the smallest, each over the one before.
  // The iris radius of 0.38 stays below the white's half height of 0.5, so white shows all round
  // it.
  c.fillEllipse(o.x, o.y, f.r * 0.85f, f.r * 0.5f, kWhite);
  c.fillEllipse(o.x, o.y, f.r * 0.38f, f.r * 0.38f, Rgba{245, 200, 60, 255});
  c.fillEllipse(o.x, o.y, f.r * 0.17f, f.r * 0.17f, Rgba{30, 30, 40, 255});
}

void letterTile(Canvas& c, FontSet* fonts, std::string_view letters, Rgba bg) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float s = std::min(w, h);
  c.fillRoundRect(s * 0.04f, s * 0.04f, w - s * 0.08f, h - s * 0.08f, s * 0.2f, bg);
  // The size given is an upper bound. drawText reduces it until the letters fit the box, so one
  // letter and a pair can share this tile.
  drawText(fonts, c, letters, w * 0.15f, h * 0.1f, w * 0.7f, h * 0.8f, kWhite, static_cast<int>(h * 0.7f),
           true, false);
}

// A ribbon for titles and banners: a band with notched ends.
void ribbon(Canvas& c, Rgba fill) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  // Depth of the cut at each end, tied to the height so that long ribbons do not get stretched
  // tails. At 400 by 50 it is min(32, 25) = 25 pixels.
  const float notch = std::min(w * 0.08f, h * 0.5f);
  // The corners go round the band in order. The two at half height are drawn inwards by the notch,
  // which cuts both ends.
  const std::vector<Point> band = {{0, h * 0.1f}, {w, h * 0.1f}, {w - notch, h * 0.5f},
                                   {w, h * 0.9f}, {0, h * 0.9f}, {notch, h * 0.5f}};
  c.fillPolygon(band, fill);
  c.strokePolygon(band, std::max(2.0f, h * 0.04f),
                  Rgba{static_cast<std::uint8_t>(fill.r / 2), static_cast<std::uint8_t>(fill.g / 2),
                       static_cast<std::uint8_t>(fill.b / 2), 255});
}

void levelCard(Canvas& c, FontSet* fonts, std::string_view number) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float s = std::min(w, h);
  // The number alone decides the hue. Saturation and lightness are set below, so the dark digits
  // at 0.3 stand out equally against the pale window at 0.75 on any card.
  const Hsl base = calmHsl(std::string("level ") + std::string(number));
  c.fillRoundRect(s * 0.03f, s * 0.03f, w - s * 0.06f, h - s * 0.06f, s * 0.12f, hsl(base.hue, 0.45f, 0.55f));
  c.fillRoundRect(s * 0.1f, s * 0.1f, w - s * 0.2f, h * 0.62f, s * 0.08f, hsl(base.hue, 0.35f, 0.75f));
  c.strokeRoundRect(s * 0.03f, s * 0.03f, w - s * 0.06f, h - s * 0.06f, s * 0.12f, std::max(2.0f, s * 0.03f),
                    hsl(base.hue, 0.4f, 0.3f));
  drawText(fonts, c, number, s * 0.1f, s * 0.12f, w - s * 0.2f, h * 0.58f, hsl(base.hue, 0.4f, 0.3f),
           static_cast<int>(h * 0.5f), true, false);
}

void lockedCard(Canvas& c) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float s = std::min(w, h);
  c.fillRoundRect(s * 0.03f, s * 0.03f, w - s * 0.06f, h - s * 0.06f, s * 0.12f, Rgba{60, 64, 76, 200});
  // padlock() scales itself to the canvas it receives and stretches with it, so it is drawn on a
  // square one of its own and then copied into the middle of the card.
  const int side = static_cast<int>(s * 0.7f);
  Canvas lock(side, side);
  padlock(lock);
  c.draw(lock, (c.width() - side) / 2, (c.height() - side) / 2);
}

void numberDisc(Canvas& c, FontSet* fonts, std::string_view number) {
  Frame f = frameOf(c.width(), c.height());
  c.fillEllipse(f.cx, f.cy, f.r * 0.95f, f.r * 0.95f, Rgba{110, 112, 122, 255});
  c.fillEllipse(f.cx, f.cy, f.r * 0.82f, f.r * 0.82f, Rgba{226, 228, 234, 255});
  // The text box is centred on the disc, 1.2 radii wide and 1.3 high. Longer numbers are made
  // smaller by drawText to fit the width.
  drawText(fonts, c, number, f.cx - f.r * 0.6f, f.cy - f.r * 0.65f, f.r * 1.2f, f.r * 1.3f,
           Rgba{50, 52, 64, 255}, static_cast<int>(f.r * 1.2f), true, false);
}

// A soft white halo; the game tints it (the lift's known floors glow red).
void halo(Canvas& c, std::uint8_t peak) {
  const float cx = c.width() / 2.0f;
  const float cy = c.height() / 2.0f;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float dx = (x + 0.5f - cx) / cx;
      const float dy = (y + 0.5f - cy) / cy;
      const float d = std::sqrt(dx * dx + dy * dy);
      // The weight reaches 1 at d = 0.375 and is capped there, so the middle is an even patch at
      // the peak alpha, with a linear fade outside it. At d = 0.5 the weight is 0.8, against 0.25
      // in glow().
      if (d < 1) c.blend(x, y, Rgba{255, 255, 255, peak}, std::min(1.0f, (1 - d) * 1.6f));
    }
  }
}

void thinkDots(Canvas& c) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float s = std::min(w, h);
  const Rgba fill{252, 252, 255, 240};
  const Rgba edge{90, 100, 120, 255};
  const float lw = std::max(1.5f, s * 0.04f);
  const struct {
    float x, y, r;
  } dots[] = {{0.18f, 0.82f, 0.1f}, {0.45f, 0.55f, 0.15f}, {0.78f, 0.25f, 0.2f}};
  for (const auto& d : dots) {
    c.fillEllipse(w * d.x, h * d.y, s * d.r, s * d.r, fill);
    c.strokeEllipse(w * d.x, h * d.y, s * d.r, s * d.r, lw, edge);
  }
}

void bubble(Canvas& c) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float lw = std::max(2.0f, std::min(w, h) * 0.025f);
  // The radii are reduced by the line width to leave room for the outline within the canvas.
  c.fillEllipse(w / 2, h / 2, w / 2 - lw, h / 2 - lw, Rgba{252, 252, 255, 240});
  c.strokeEllipse(w / 2, h / 2, w / 2 - lw, h / 2 - lw, lw, Rgba{90, 100, 120, 255});
}

void emptySlot(Canvas& c) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float s = std::min(w, h);
  c.fillRoundRect(s * 0.05f, s * 0.05f, w - s * 0.1f, h - s * 0.1f, s * 0.18f, Rgba{20, 28, 40, 110});
  c.strokeRoundRect(s * 0.05f, s * 0.05f, w - s * 0.1f, h - s * 0.1f, s * 0.18f, std::max(1.5f, s * 0.04f),
                    Rgba{240, 240, 240, 150});
}

// The stuck timer round the greyed help button: a faint track and, from
// the top clockwise, the part of it that has filled.
void stuckRing(Canvas& c, float filled) {
  Frame f = frameOf(c.width(), c.height());
  const float r = f.r * 0.9f;
  const float width = std::max(2.0f, f.r * 0.12f);
  c.strokeEllipse(f.cx, f.cy, r, r, width, Rgba{255, 255, 255, 70});
  // The arc gets 96 strokes to a full turn, so a quarter takes 24. The minimum of 1 keeps a tiny
  // share from rounding to zero parts and still gives it one stroke.
  const int parts = std::max(1, static_cast<int>(std::lround(96 * filled)));
  auto at = [&](float t) {
    // Maps a share of the turn to a point on the ring. Taking off a quarter turn puts t = 0 at the
    // top, and with y growing downwards t = 0.25 is at the right.
    const float a = 2 * std::numbers::pi_v<float> * t - std::numbers::pi_v<float> / 2;
    return Point{f.cx + r * std::cos(a), f.cy + r * std::sin(a)};
  };
  // The track is already drawn by now, so an empty timer still shows its ring.
  if (filled <= 0) return;
  for (int i = 0; i < parts; ++i) {
    c.line(at(filled * static_cast<float>(i) / static_cast<float>(parts)),
           at(filled * static_cast<float>(i + 1) / static_cast<float>(parts)), width,
           Rgba{250, 215, 90, 240});
  }
}

void spinner(Canvas& c) {
  Frame f = frameOf(c.width(), c.height());
  for (int i = 0; i < 8; ++i) {
    const float a = std::numbers::pi_v<float> * static_cast<float>(i) / 4;
    const Point p = f(0.7f * std::cos(a), 0.7f * std::sin(a));
    // The alpha climbs from 60 to 60 + 7 * 24 = 228 clockwise from the dot at the right, which
    // gives the trail and stays within a byte.
    c.fillEllipse(p.x, p.y, f.r * 0.14f, f.r * 0.14f,
                  Rgba{250, 250, 250, static_cast<std::uint8_t>(60 + i * 24)});
  }
}

// The game's name in bold letters of calm colours, for the menu's title.
void logo(Canvas& c, FontSet* fonts) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  // The shadow goes first, 4 pixels right and down. It has the same box size and largest text size
  // as the letters over it, so both are fitted to the same size and line up.
  drawText(fonts, c, "WOBBLIX", w * 0.02f + 4, h * 0.06f + 4, w * 0.96f, h * 0.88f, Rgba{40, 30, 60, 160},
           static_cast<int>(h * 0.8f), true, false);
  drawText(fonts, c, "WOBBLIX", w * 0.02f, h * 0.06f, w * 0.96f, h * 0.88f, Rgba{250, 214, 90, 255},
           static_cast<int>(h * 0.8f), true, false);
}

}  // namespace

Canvas PlaceholderArt::sprite(std::string_view name, int w, int h) const {
  // spriteInto() is tried first and leaves the canvas untouched when it returns false. That result
  // covers both item names and unknown names, which is why isItemName() is asked again below.
  Canvas c(w, h);
  if (spriteInto(c, name)) return c;
  // The two kinds drawn on canvases of their own.
  if (isItemName(name)) return itemTile(name, w, h);
  // The fallback colour is derived from the name, so different unknown sprites can be told apart
  // although no text is written on them.
  return labelledBox(name, w, h, withAlpha(placeholderColor(name), 235));
}

bool PlaceholderArt::opaqueSprite(std::string_view name) {
  // These are the words that send spriteInto() to backdrop(), so the two lists have to change
  // together. isBackdrop() uses a different list for scene objects.
  return contains(lower(name), {"fon", "screen", "background", "backdrop"});
}

bool PlaceholderArt::spriteInto(Canvas& c, std::string_view name) const {
  // Angles are in degrees clockwise from up, as arrow() expects, so "0-Back" at 180 points down.
  // The keys are views of string literals, which last as long as the program.
  static const std::map<std::string_view, float> kArrows = {
      {"0-Up", 0}, {"0-UpRight", 45}, {"0-Right", 90}, {"0-Back", 180}, {"0-Left", 270}, {"0-UpLeft", 315}};
  const int w = c.width();
  const int h = c.height();
  // Exact names are compared with the name as given, prefixes and words with this lowercased copy.
  // The first match in the chain wins, so a specific name has to stand before a broader word it
  // contains. Numbers are cut from the original name at the prefix length, which relies on lower()
  // keeping the length.
  const std::string n = lower(name);
  auto is = [&n](std::string_view prefix) { return startsWith(n, prefix); };
  if (auto it = kArrows.find(name); it != kArrows.end()) {
    arrow(c, it->second);
  } else if (name == "0-next") {
    nextArrow(c);
  } else if (name == "0-use") {
    hand(c, false);
  } else if (name == "0-sound" || name == "0-soundNo") {
    // The music toggles wear the "0-sound" pair (the names are crossed with
    // what they switch), so that pair shows notes.
    notes(c, name == "0-soundNo");
  } else if (name == "0-music" || name == "0-musicNo") {
    speaker(c, name == "0-musicNo");
  } else if (isItemName(name)) {
    // Nothing is drawn here: sprite() answers this false with itemTile(), which makes its own
    // canvas.
    return false;
  } else if (is("0-item-empty") || is("slot")) {
    emptySlot(c);
  } else if (is("think-dots")) {
    // This and the next prefix must be tested before the plain word "think", which would otherwise
    // give both names the thought bubble with trailing dots.
    thinkDots(c);
  } else if (is("think-bubble") || is("bubble")) {
    bubble(c);
  } else if (contains(n, {"think", "thought"})) {
    thoughtBubble(c);
  } else if (is("hand-pointer") || contains(n, {"helper", "pointer", "finger"})) {
    hand(c, true);
  } else if (contains(n, {"cloud"})) {
    cloud(c);
  } else if (is("lift-glow")) {
    // Tested ahead of the words "lift" and "glow", either of which would claim this name for
    // another drawing.
    halo(c, 255);
  } else if (is("lift-") && name.size() > 5 && std::isdigit(static_cast<unsigned char>(name[5]))) {
    // "lift-12" shows "12". The size check guards the access to name[5], and a lift name without a
    // digit there falls through to the plain round button.
    numberDisc(c, fonts_, name.substr(5));
  } else if (contains(n, {"lift", "floor"})) {
    roundButton(c);
  } else if (is("level-lock")) {
    // Has to precede the word "lock" further down, which would draw a bare padlock instead of the
    // card.
    lockedCard(c);
  } else if (is("level-") && name.size() > 6 && std::isdigit(static_cast<unsigned char>(name[6]))) {
    levelCard(c, fonts_, name.substr(6));
  } else if (contains(n, {"lock"})) {
    padlock(c);
  } else if (contains(n, {"flag"})) {
    flag(c, fonts_, name);
  } else if (contains(n, {"glow"})) {
    glow(c);
  } else if (is("logo")) {
    logo(c, fonts_);
  } else if (is("btn-ok")) {
    pillButton(c, Rgba{110, 185, 110, 255});
  } else if (is("btn-no")) {
    pillButton(c, Rgba{215, 120, 105, 255});
  } else if (is("btn-long") || is("btn-wide")) {
    pillButton(c, Rgba{120, 160, 205, 255});
  } else if (is("btn-round")) {
    iconDisc(c, frameOf(w, h));
  } else if (is("btn-exit")) {
    exitIcon(c);
  } else if (is("btn-rate")) {
    starIcon(c);
  } else if (is("btn-share")) {
    shareIcon(c);
  } else if (is("btn-spots")) {
    spotsIcon(c);
  } else if (is("help-ring-")) {
    // "help-ring-N": N percent of it filled.
    int percent = 0;
    // Digits are collected from left to right, so "75" goes 7, then 75. Capping at every step
    // holds "250" at 100 and keeps a long run of digits from overflowing. Other characters are
    // skipped, and with no digits the result is 0, the bare track.
    for (char ch : name.substr(10)) {
      if (std::isdigit(static_cast<unsigned char>(ch))) percent = std::min(100, percent * 10 + (ch - '0'));
    }
    stuckRing(c, static_cast<float>(percent) / 100);
  } else if (is("btn-help")) {
    // The same mark and colour that panel() puts on the help panels.
    glyphIcon(c, fonts_, "?", Rgba{60, 140, 90, 235});
  } else if (is("btn-facebook")) {
    letterTile(c, fonts_, "f", Rgba{60, 90, 155, 255});
  } else if (is("btn-vk")) {
    letterTile(c, fonts_, "vk", Rgba{70, 118, 168, 255});
  } else if (contains(n, {"title", "banner", "complete", "ribbon"})) {
    ribbon(c, contains(n, {"complete"}) ? Rgba{230, 180, 70, 245} : Rgba{90, 150, 150, 240});
  } else if (contains(n, {"spinner"})) {
    spinner(c);
  } else if (contains(n, {"fon", "screen", "background", "backdrop"})) {
    // These words come after the buttons, flags and titles, so a name matching one of those
    // earlier tests keeps its own drawing.
    backdrop(c, name);
  } else if (contains(n, {"board"})) {
    board(c);
  } else if (contains(n, {"panel", "paper", "window", "frame"})) {
    paper(c);
  } else {
    // No test matched and the canvas is unchanged, so the caller is free to draw something else.
    return false;
  }
  return true;
}

}  // namespace wobblix::engine::art
