// sdl_placeholders.cpp -- the look of every placeholder picture and sprite
#include "engine/sdl/sdl_placeholders.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <numbers>
#include <vector>

#include "engine/sdl/sdl_text.h"

namespace wobblix::engine::sdl {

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

namespace {

Rgba hsl(float hueDeg, float s, float l, std::uint8_t a = 255) {
  const float c = (1 - std::fabs(2 * l - 1)) * s;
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
  const float m = l - c / 2;
  auto to8 = [m](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v + m, 0.0f, 1.0f) * 255));
  };
  return {to8(r), to8(g), to8(b), a};
}

struct Hsl {
  float hue;
  float sat;
  float light;
};

Hsl calmHsl(std::string_view name) {
  const std::uint32_t h = nameHash(name);
  return {static_cast<float>(h % 360), 0.28f + static_cast<float>((h >> 9) % 10) / 100.0f,
          0.62f + static_cast<float>((h >> 17) % 8) / 100.0f};
}

Rgba withAlpha(Rgba c, std::uint8_t a) {
  c.a = a;
  return c;
}

std::string lower(std::string_view s) {
  std::string out(s);
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

bool isItemName(std::string_view name) {
  return name.size() > 2 && name[0] >= '1' && name[0] <= '4' && name[1] == '-';
}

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

Frame frameOf(int w, int h, float fill = 1) {
  return {w / 2.0f, h / 2.0f, std::min(w, h) / 2.0f * fill};
}

const Rgba kInk{35, 35, 45, 235};
const Rgba kWhite{250, 250, 245, 255};
const Rgba kBackdrop{25, 35, 50, 130};
const Rgba kRed{215, 45, 40, 255};

// The round, dark, see-through disc behind the in-game icons, so a white
// symbol stays readable over any cell picture.
void iconDisc(Canvas& c, const Frame& f) {
  c.fillEllipse(f.cx, f.cy, f.r * 0.94f, f.r * 0.94f, kBackdrop);
  c.strokeEllipse(f.cx, f.cy, f.r * 0.92f, f.r * 0.92f, f.r * 0.07f, withAlpha(kWhite, 210));
}

void arrow(Canvas& c, float angle) {
  Frame f = frameOf(c.width(), c.height());
  iconDisc(c, f);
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
  if (!pointing) iconDisc(c, f);
  f.r *= pointing ? 0.95f : 0.72f;
  f.cy += f.r * 0.08f;
  const Rgba skin{250, 218, 180, 255};
  const Rgba edge{120, 70, 40, 255};
  struct Capsule {
    Point a;
    Point b;
    float w;
  };
  std::vector<Capsule> parts = {{{-0.36f, 0.28f}, {-0.64f, -0.08f}, 0.2f}};
  if (pointing) {
    parts.push_back({{-0.2f, 0.0f}, {-0.2f, -0.82f}, 0.22f});
  } else {
    parts.push_back({{-0.27f, 0.0f}, {-0.27f, -0.58f}, 0.18f});
    parts.push_back({{-0.09f, 0.0f}, {-0.09f, -0.7f}, 0.18f});
    parts.push_back({{0.09f, 0.0f}, {0.09f, -0.64f}, 0.18f});
    parts.push_back({{0.27f, 0.0f}, {0.27f, -0.46f}, 0.17f});
  }
  const float o = 0.07f;
  const Point p0 = f(-0.4f, -0.06f);
  const float pw = 0.8f * f.r;
  const float ph = 0.66f * f.r;
  c.fillRoundRect(p0.x - o * f.r, p0.y - o * f.r, pw + 2 * o * f.r, ph + 2 * o * f.r, 0.24f * f.r, edge);
  for (const Capsule& p : parts) c.line(f(p.a.x, p.a.y), f(p.b.x, p.b.y), (p.w + 2 * o) * f.r, edge);
  c.fillRoundRect(p0.x, p0.y, pw, ph, 0.2f * f.r, skin);
  for (const Capsule& p : parts) c.line(f(p.a.x, p.a.y), f(p.b.x, p.b.y), p.w * f.r, skin);
}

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
  c.line(f(-0.12f, 0.4f), f(-0.12f, -0.48f), f.r * 0.09f, kWhite);
  c.line(f(0.5f, 0.28f), f(0.5f, -0.6f), f.r * 0.09f, kWhite);
  c.fillPolygon(f.poly({{-0.16f, -0.5f}, {0.54f, -0.64f}, {0.54f, -0.42f}, {-0.16f, -0.28f}}), kWhite);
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
  c.fillEllipse(f.cx, f.cy, f.r * 0.82f, f.r * 0.82f, Rgba{238, 238, 242, 255});
  c.fillEllipse(f.cx - f.r * 0.2f, f.cy - f.r * 0.25f, f.r * 0.35f, f.r * 0.22f, Rgba{255, 255, 255, 160});
}

void padlock(Canvas& c) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float s = std::min(w, h);
  const Rgba gold{226, 182, 64, 255};
  const Rgba edge{90, 60, 20, 255};
  c.strokeEllipse(w * 0.5f, h * 0.42f, s * 0.22f, s * 0.26f, s * 0.12f, edge);
  c.strokeEllipse(w * 0.5f, h * 0.42f, s * 0.22f, s * 0.26f, s * 0.07f, Rgba{200, 200, 210, 255});
  c.fillRoundRect(w * 0.2f - 3, h * 0.45f - 3, w * 0.6f + 6, h * 0.47f + 6, s * 0.1f, edge);
  c.fillRoundRect(w * 0.2f, h * 0.45f, w * 0.6f, h * 0.47f, s * 0.08f, gold);
  c.fillEllipse(w * 0.5f, h * 0.62f, s * 0.07f, s * 0.07f, edge);
  c.fillPolygon(
      {{w * 0.47f, h * 0.64f}, {w * 0.53f, h * 0.64f}, {w * 0.55f, h * 0.8f}, {w * 0.45f, h * 0.8f}}, edge);
}

void flag(Canvas& c, std::string_view name) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  c.line({w * 0.15f, h * 0.08f}, {w * 0.15f, h * 0.95f}, std::max(2.0f, w * 0.05f), Rgba{90, 70, 50, 255});
  const Hsl base = calmHsl(name);
  for (int i = 0; i < 3; ++i) {
    const float y0 = h * (0.12f + 0.16f * static_cast<float>(i));
    c.fillPolygon({{w * 0.18f, y0},
                   {w * 0.9f, y0 + h * 0.03f},
                   {w * 0.9f, y0 + h * 0.19f},
                   {w * 0.18f, y0 + h * 0.16f}},
                  hsl(base.hue + 120.0f * static_cast<float>(i), 0.55f, 0.55f));
  }
}

void glow(Canvas& c) {
  const float cx = c.width() / 2.0f;
  const float cy = c.height() / 2.0f;
  for (int y = 0; y < c.height(); ++y) {
    for (int x = 0; x < c.width(); ++x) {
      const float dx = (x + 0.5f - cx) / cx;
      const float dy = (y + 0.5f - cy) / cy;
      const float d = std::sqrt(dx * dx + dy * dy);
      if (d < 1) c.blend(x, y, Rgba{255, 244, 200, 170}, (1 - d) * (1 - d));
    }
  }
}

void paper(Canvas& c) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float s = std::min(w, h);
  const float lw = std::max(2.0f, s * 0.015f);
  c.fillRoundRect(lw, lw, w - 2 * lw, h - 2 * lw, s * 0.06f, Rgba{246, 240, 224, 240});
  c.strokeRoundRect(lw, lw, w - 2 * lw, h - 2 * lw, s * 0.06f, lw, Rgba{150, 118, 84, 255});
}

bool contains(const std::string& haystack, std::initializer_list<const char*> needles) {
  return std::any_of(needles.begin(), needles.end(),
                     [&](const char* n) { return haystack.find(n) != std::string::npos; });
}

}  // namespace

Rgba placeholderColor(std::string_view name) {
  const Hsl c = calmHsl(name);
  return hsl(c.hue, c.sat, c.light);
}

CellPalette cellPalette(std::string_view key) {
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
      return cellPicture(name);
    case PictureRole::Costume:
      return costume(name, w, h);
    case PictureRole::Object:
      return object(name, w, h);
    case PictureRole::Panel:
      return panel(name, w, h);
  }
  return object(name, w, h);
}

Canvas PlaceholderArt::sprite(std::string_view name, int w, int h) const {
  static const std::map<std::string_view, float> kArrows = {
      {"0-Up", 0}, {"0-UpRight", 45}, {"0-Right", 90}, {"0-Back", 180}, {"0-Left", 270}, {"0-UpLeft", 315}};
  Canvas c(w, h);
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
    return itemTile(name, w, h);
  } else {
    const std::string n = lower(name);
    if (contains(n, {"think", "bubble", "thought"})) {
      thoughtBubble(c);
    } else if (contains(n, {"helper", "pointer", "finger"})) {
      hand(c, true);
    } else if (contains(n, {"cloud"})) {
      cloud(c);
    } else if (contains(n, {"lift", "floor"})) {
      roundButton(c);
    } else if (contains(n, {"lock"})) {
      padlock(c);
    } else if (contains(n, {"flag"})) {
      flag(c, name);
    } else if (contains(n, {"glow"})) {
      glow(c);
    } else if (contains(n, {"panel", "paper", "window", "frame", "banner"})) {
      paper(c);
    } else {
      return labelledBox(name, w, h, withAlpha(placeholderColor(name), 235));
    }
  }
  return c;
}

Canvas PlaceholderArt::cellPicture(std::string_view key) const {
  const CellPalette p = cellPalette(key);
  Canvas c(kCellPictureWidth, kCellPictureHeight, p.wall);
  c.fillRect(0, kCellPictureHorizon, kCellPictureWidth, kCellPictureHeight - kCellPictureHorizon, p.floor);
  c.fillRect(0, kCellPictureHorizon - 3, kCellPictureWidth, 3, withAlpha(p.ink, 90));
  text(c, key, 140, 120, 1000, 300, p.ink, 230, true, false);
  return c;
}

Canvas PlaceholderArt::costume(std::string_view name, int w, int h) const {
  Canvas c(w, h);
  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h) * 0.9f;  // the name goes below the figure
  const float s = std::min(fw, fh);
  const Rgba skin{245, 214, 178, 255};
  const Hsl shirtHsl = calmHsl(name);
  const Rgba shirt = hsl(shirtHsl.hue, 0.5f, 0.55f);
  const Rgba trousers = hsl(shirtHsl.hue + 180, 0.25f, 0.35f);
  const Rgba edge{40, 40, 50, 255};
  const float o = std::max(1.5f, s * 0.02f);
  const float limb = fw * 0.12f;
  const Point lHip{fw * 0.42f, fh * 0.6f}, rHip{fw * 0.58f, fh * 0.6f};
  const Point lFoot{fw * 0.38f, fh * 0.95f}, rFoot{fw * 0.62f, fh * 0.95f};
  const Point lSh{fw * 0.3f, fh * 0.3f}, rSh{fw * 0.7f, fh * 0.3f};
  const Point lHand{fw * 0.16f, fh * 0.56f}, rHand{fw * 0.84f, fh * 0.56f};
  const float headR = std::min(fh * 0.11f, fw * 0.3f);
  // Outlines first, then the fills over them.
  c.line(lHip, lFoot, limb + 2 * o, edge);
  c.line(rHip, rFoot, limb + 2 * o, edge);
  c.line(lSh, lHand, limb * 0.8f + 2 * o, edge);
  c.line(rSh, rHand, limb * 0.8f + 2 * o, edge);
  c.fillRoundRect(fw * 0.28f - o, fh * 0.25f - o, fw * 0.44f + 2 * o, fh * 0.38f + 2 * o, fw * 0.1f, edge);
  c.fillEllipse(fw * 0.5f, fh * 0.13f, headR + o, headR + o, edge);
  c.line(lHip, lFoot, limb, trousers);
  c.line(rHip, rFoot, limb, trousers);
  c.line(lSh, lHand, limb * 0.8f, skin);
  c.line(rSh, rHand, limb * 0.8f, skin);
  c.fillRoundRect(fw * 0.28f, fh * 0.25f, fw * 0.44f, fh * 0.38f, fw * 0.1f, shirt);
  c.fillEllipse(fw * 0.5f, fh * 0.13f, headR, headR, skin);
  text(c, name, 0, fh, fw, static_cast<float>(h) - fh, edge, 28, true, false);
  return c;
}

Canvas PlaceholderArt::object(std::string_view name, int w, int h) const {
  // The anchors of the pick-up buttons are marks, not things to see.
  if (name.starts_with("empty")) return Canvas(w, h);
  Canvas c(w, h);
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

Canvas PlaceholderArt::panel(std::string_view name, int w, int h) const {
  Canvas c(w, h);
  paper(c);
  text(c, displayName(name), w * 0.1f, h * 0.1f, w * 0.8f, h * 0.8f, Rgba{80, 60, 40, 255}, 48, true, true);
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

void PlaceholderArt::text(Canvas& c, std::string_view s, float x, float y, float w, float h, Rgba color,
                          int maxSize, bool bold, bool wrap) const {
  if (fonts_ == nullptr || !fonts_->ok() || s.empty() || w < 4 || h < 4) return;
  const int bw = static_cast<int>(w);
  const int bh = static_cast<int>(h);
  const int size = fonts_->fitSize(s, std::min(maxSize, bh), bw, bh, bold, wrap);
  SurfacePtr glyphs = fonts_->render(s, size, SDL_Color{255, 255, 255, 255}, bold, wrap ? bw : 0);
  if (!glyphs || glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(glyphs->w) * glyphs->h);
  for (int row = 0; row < glyphs->h; ++row) {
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

SurfacePtr toSurface(const Canvas& c) {
  SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, c.width(), c.height(), 32, SDL_PIXELFORMAT_RGBA32));
  if (!s) return s;
  const std::size_t row = static_cast<std::size_t>(c.width()) * 4;
  for (int y = 0; y < c.height(); ++y) {
    std::memcpy(static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch,
                c.bytes().data() + static_cast<std::size_t>(y) * row, row);
  }
  return s;
}

}  // namespace wobblix::engine::sdl
