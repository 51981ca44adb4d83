// art_placeholder_kit.cpp -- the pieces every kind of placeholder drawing shares
#include "engine/art/art_placeholder_kit.h"

#include <cctype>

#include "engine/art/art_placeholders.h"
#include "engine/sdl/sdl_text.h"

namespace wobblix::engine::art::kit {

// Gives the placeholder drawings their colours, name tests, text and common shapes. Wrapped text
// is cut into units, packed into lines at falling sizes until it fits the box, then rendered line
// by line. Glyphs are rendered white and only their alpha is kept, as a mask that the canvas
// blends in the wanted colour. Without a usable font set the text functions draw nothing and
// report size 0, while the shapes still appear.
Rgba hsl(float hueDeg, float s, float l, std::uint8_t a) {
  const float c = (1 - std::fabs(2 * l - 1)) * s;
  // The double fmod brings negative hues into range too: -30 becomes 330, so hp is 5.5 and the
  // last branch mixes red with half as much blue.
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
  // Lifts all three channels to the wanted lightness. For hue 120, s 1, l 0.5: c is 1, x is 0 and
  // m is 0, which gives pure green.
  const float m = l - c / 2;
  auto to8 = [m](float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v + m, 0.0f, 1.0f) * 255));
  };
  return {to8(r), to8(g), to8(b), a};
}

// The colour depends on the name alone. Hue spans 0 to 359, saturation 0.28 to 0.37 and lightness
// 0.62 to 0.69, with the shifts taking the last two from other bits of the hash than its lowest.
Hsl calmHsl(std::string_view name) {
  const std::uint32_t h = nameHash(name);
  return {static_cast<float>(h % 360), 0.28f + static_cast<float>((h >> 9) % 10) / 100.0f,
          0.62f + static_cast<float>((h >> 17) % 8) / 100.0f};
}

std::string lower(std::string_view s) {
  std::string out(s);
  // The cast to unsigned char is needed because tolower is undefined for negative values, which
  // UTF-8 bytes can be where char is signed. Working byte by byte, it does not lower Cyrillic in
  // the "C" locale.
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

// At least one byte has to follow the dash: "1-ключ" passes, "1-" and "5-x" do not.
bool isItemName(std::string_view name) {
  return name.size() > 2 && name[0] >= '1' && name[0] <= '4' && name[1] == '-';
}

bool startsWith(std::string_view s, std::string_view prefix) {
  return s.substr(0, prefix.size()) == prefix;
}

bool contains(const std::string& haystack, std::initializer_list<const char*> needles) {
  return std::any_of(needles.begin(), needles.end(),
                     [&](const char* n) { return haystack.find(n) != std::string::npos; });
}

// Draws the text at one fitted size, centred in the box; a box under 4 pixels either way is left
// empty.
void drawText(FontSet* fonts, Canvas& c, std::string_view s, float x, float y, float w, float h, Rgba color,
              int maxSize, bool bold, bool wrap) {
  if (fonts == nullptr || !fonts->ok() || s.empty() || w < 4 || h < 4) return;
  const int bw = static_cast<int>(w);
  const int bh = static_cast<int>(h);
  const int size = fonts->fitSize(s, std::min(maxSize, bh), bw, bh, bold, wrap);
  SurfacePtr glyphs = fonts->render(s, size, SDL_Color{255, 255, 255, 255}, bold, wrap ? bw : 0);
  if (!glyphs || glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  // The mask is packed without padding, so its stride is the glyph width, whereas the surface rows
  // have to be stepped by pitch.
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

namespace {

// The code points of UTF-8 text, each with its bytes.
std::vector<std::string_view> codePoints(std::string_view s) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto lead = static_cast<unsigned char>(s[i]);
    // The high bits of the lead byte give the length: 0xD0 >> 5 is 6, so two bytes. A stray
    // continuation byte counts as a letter of its own, so the loop always advances.
    std::size_t n = lead < 0x80         ? 1
                    : (lead >> 5) == 6  ? 2
                    : (lead >> 4) == 14 ? 3
                    : (lead >> 3) == 30 ? 4
                                        : 1;
    // Text that ends inside a sequence yields a shorter last piece instead of reading past the
    // end.
    n = std::min(n, s.size() - i);
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

// Needs a non-empty piece, as codePoints yields. The mask strips the length bits: for the bytes D1
// 8F it is 0x1F, leaving 0x11, and (0x11 << 6) | 0x0F is 0x44F, "я".
char32_t decode(std::string_view cp) {
  const auto lead = static_cast<unsigned char>(cp[0]);
  if (cp.size() == 1) return lead;
  char32_t v = lead & (0x3F >> (cp.size() - 1));
  for (std::size_t i = 1; i < cp.size(); ++i) v = (v << 6) | (static_cast<unsigned char>(cp[i]) & 0x3F);
  return v;
}

// Chinese and Japanese break between any two letters; Korean, like the
// alphabets, between words.
bool breaksAnywhere(char32_t c) {
  return (c >= 0x3000 && c <= 0x30FF) || (c >= 0x3400 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF);
}

// Punctuation, and the small kana and the long-vowel mark, that must not
// start a line.
bool closing(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"。、，！？：…」』）.,!?:ーッャュョァィゥェォっゃゅょぁぃぅぇぉ";
  return kClosing.find(c) != std::u32string_view::npos;
}

int widthOf(TTF_Font* f, const std::string& s) {
  int w = 0;
  int h = 0;
  TTF_SizeUTF8(f, s.c_str(), &w, &h);
  return w;
}

// Greedy line breaking at width w. *cut: a word wider than the line had to
// be cut between its letters (the text does not fit at this size).
std::vector<std::string> breakLines(TTF_Font* f, std::string_view text, int w, bool* cut) {
  *cut = false;
  // Units that may not be split: words, and single letters of the scripts
  // without spaces; `space` says whether a space stood before the unit.
  struct Unit {
    std::string text;
    bool space;
  };
  std::vector<Unit> units;
  bool pendingSpace = false;
  for (std::string_view cp : codePoints(text)) {
    const char32_t c = decode(cp);
    // A newline counts as a space and a run of spaces as one, so line breaks written in the text
    // are not kept.
    if (c == U' ' || c == U'\n') {
      pendingSpace = true;
      continue;
    }
    const bool anywhere = breaksAnywhere(c) && !closing(c);
    // The last test looks at the letter before: a Latin letter right after a Chinese one starts a
    // new unit, since a line may break between them.
    if (units.empty() || pendingSpace || anywhere ||
        breaksAnywhere(decode(codePoints(units.back().text).back()))) {
      // A closing mark with no space before it sticks to the unit it follows, so it moves to the
      // next line together with that unit.
      if (!units.empty() && !pendingSpace && closing(c)) {
        units.back().text += cp;
        continue;
      }
      units.push_back({std::string(cp), pendingSpace});
    } else {
      units.back().text += cp;
    }
    pendingSpace = false;
  }
  std::vector<std::string> lines;
  std::string line;
  for (Unit& u : units) {
    // The space belongs to the gap between units, so it is dropped when the unit opens a line.
    const std::string joined = line.empty() ? u.text : line + (u.space ? " " : "") + u.text;
    if (line.empty() || widthOf(f, joined) <= w) {
      line = joined;
    } else {
      lines.push_back(line);
      line = u.text;
    }
    // A word wider than the line is cut between its letters, the last
    // resort of a text that does not fit even at its smallest size.
    while (widthOf(f, line) > w && codePoints(line).size() > 1) {
      *cut = true;
      // The head takes at least one letter even if that alone is too wide, so each round shortens
      // the line. The rest stays open, and later units may join it.
      std::string head;
      for (std::string_view cp : codePoints(line)) {
        if (!head.empty() && widthOf(f, head + std::string(cp)) > w) break;
        head += cp;
      }
      lines.push_back(head);
      line = line.substr(head.size());
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

void blendGlyphs(Canvas& c, SDL_Surface* glyphs, int ox, int oy, Rgba color) {
  if (glyphs == nullptr || glyphs->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(glyphs->w) * glyphs->h);
  for (int row = 0; row < glyphs->h; ++row) {
    const auto* src = reinterpret_cast<const std::uint32_t*>(
        static_cast<const std::uint8_t*>(glyphs->pixels) + static_cast<std::size_t>(row) * glyphs->pitch);
    for (int col = 0; col < glyphs->w; ++col)
      mask[static_cast<std::size_t>(row) * glyphs->w + col] = static_cast<std::uint8_t>(src[col] >> 24);
  }
  c.blendMask(ox, oy, glyphs->w, glyphs->h, mask.data(), glyphs->w, color);
}

}  // namespace

// Tries sizes from maxSize down to minSize and stops at the first that fits. A size of 0 in the
// result means there is nothing to draw; fits is false when even the smallest size was too big.
Wrapped layoutWrapped(FontSet* fonts, std::string_view s, float w, float h, int maxSize, int minSize,
                      bool bold) {
  Wrapped out;
  if (fonts == nullptr || !fonts->ok() || s.empty() || w < 4 || h < 4) return out;
  minSize = std::max(minSize, 6);
  int size = std::max(maxSize, minSize);
  for (;;) {
    TTF_Font* f = fonts->fontFor(s, size, bold);
    if (f == nullptr) return Wrapped{};
    out.size = size;
    out.lineSkip = TTF_FontLineSkip(f);
    bool cut = false;
    out.lines = breakLines(f, s, static_cast<int>(w), &cut);
    out.fits = !cut && static_cast<float>(out.lines.size() * out.lineSkip) <= h;
    // A single letter wider than the box cannot be cut, so cut stays false for it; this check
    // catches that case.
    for (const std::string& line : out.lines) out.fits = out.fits && widthOf(f, line) <= static_cast<int>(w);
    if (out.fits || size <= minSize) break;
    // Steps down by a tenth, rounded down, so the size always shrinks until it meets the floor:
    // from 40 with minSize 20 it goes 36, 32, 28, 25, 22, 20.
    size = std::max(minSize, size * 9 / 10);
  }
  return out;
}

// Returns the font size used, or 0 if no layout was possible.
int drawWrapped(FontSet* fonts, Canvas& c, std::string_view s, float x, float y, float w, float h, Rgba color,
                int maxSize, int minSize, bool bold) {
  Wrapped layout = layoutWrapped(fonts, s, w, h, maxSize, minSize, bold);
  if (layout.size == 0) return 0;
  // Asked for with the same text, size and boldness as in the layout, so the measured widths hold
  // for the rendering.
  TTF_Font* f = fonts->fontFor(s, layout.size, bold);
  // Lines beyond the box height are dropped, but one is always kept: h 50 with a line skip of 20
  // leaves two.
  const std::size_t fits =
      std::max<std::size_t>(1, static_cast<std::size_t>(h) / std::max(layout.lineSkip, 1));
  if (layout.lines.size() > fits) layout.lines.resize(fits);
  // Centres the lines that are kept: two of 20 in a height of 50 start 5 below y.
  const float top = y + (h - static_cast<float>(layout.lines.size() * layout.lineSkip)) / 2;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    SurfacePtr glyphs(TTF_RenderUTF8_Blended(f, layout.lines[i].c_str(), SDL_Color{255, 255, 255, 255}));
    // A line that cannot be rendered leaves its row blank; the others keep their places, as these
    // follow from i.
    if (!glyphs) continue;
    const int ox = static_cast<int>(x + (w - static_cast<float>(glyphs->w)) / 2);
    blendGlyphs(c, glyphs.get(), ox, static_cast<int>(top) + static_cast<int>(i) * layout.lineSkip, color);
  }
  return layout.size;
}

// Measures the text as one unwrapped line. The string copy supplies the terminating null that a
// string_view may lack.
Point textSize(FontSet* fonts, std::string_view s, int size, bool bold) {
  if (fonts == nullptr || !fonts->ok() || s.empty()) return {0, 0};
  TTF_Font* f = fonts->fontFor(s, size, bold);
  if (f == nullptr) return {0, 0};
  int w = 0;
  int h = 0;
  TTF_SizeUTF8(f, std::string(s).c_str(), &w, &h);
  return {static_cast<float>(w), static_cast<float>(h)};
}

// Fits the picture into the box without distorting it: 200 by 100 in a 50 by 50 box gives k 0.25,
// so 50 by 25, centred.
void drawScaled(Canvas& c, SDL_Surface* s, float x, float y, float w, float h) {
  if (s == nullptr || s->w <= 0 || s->h <= 0 || w < 1 || h < 1) return;
  const float k = std::min(w / static_cast<float>(s->w), h / static_cast<float>(s->h));
  const int dw = std::max(1, static_cast<int>(std::lround(static_cast<float>(s->w) * k)));
  const int dh = std::max(1, static_cast<int>(std::lround(static_cast<float>(s->h) * k)));
  // Source and target are brought to the same 32-bit format, which the stretch requires and the
  // alpha shifts below rely on.
  SurfacePtr src(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0));
  SurfacePtr scaled(SDL_CreateRGBSurfaceWithFormat(0, dw, dh, 32, SDL_PIXELFORMAT_ARGB8888));
  if (!src || !scaled || SDL_SoftStretchLinear(src.get(), nullptr, scaled.get(), nullptr) != 0) return;
  const int ox = static_cast<int>(x + (w - static_cast<float>(dw)) / 2);
  const int oy = static_cast<int>(y + (h - static_cast<float>(dh)) / 2);
  for (int row = 0; row < dh; ++row) {
    const auto* px = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(scaled->pixels) +
                                                            static_cast<std::size_t>(row) * scaled->pitch);
    for (int col = 0; col < dw; ++col) {
      const std::uint32_t v = px[col];
      const auto a = static_cast<std::uint8_t>(v >> 24);
      if (a == 0) continue;
      // Linear scaling of straight (not premultiplied) alpha darkens the
      // rims a little; at these sizes it does not show.
      c.blend(ox + col, oy + row,
              Rgba{static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 8),
                   static_cast<std::uint8_t>(v), 255},
              static_cast<float>(a) / 255.0f);
    }
  }
}

void paper(Canvas& c) {
  const float w = static_cast<float>(c.width());
  const float h = static_cast<float>(c.height());
  const float s = std::min(w, h);
  // The border follows the shorter side but is at least 2 wide: a side of 100 would give 1.5 and
  // gets 2, a side of 400 gets 6.
  const float lw = std::max(2.0f, s * 0.015f);
  c.fillRoundRect(lw, lw, w - 2 * lw, h - 2 * lw, s * 0.06f, Rgba{246, 240, 224, 255});
  c.strokeRoundRect(lw, lw, w - 2 * lw, h - 2 * lw, s * 0.06f, lw, Rgba{150, 118, 84, 255});
}

void backdrop(Canvas& c, std::string_view name) {
  // Each run becomes a rectangle one pixel high; x1 is exclusive, as the width is x1 - x0.
  backdropRuns(c.width(), c.height(), name,
               [&c](int x0, int x1, int y, Rgba colour) { c.fillRect(x0, y, x1 - x0, 1, colour); });
}

void disc(Canvas& c, const Frame& f, Rgba fill) {
  c.fillEllipse(f.cx, f.cy, f.r * 0.94f, f.r * 0.94f, fill);
  c.strokeEllipse(f.cx, f.cy, f.r * 0.92f, f.r * 0.92f, f.r * 0.07f, withAlpha(kWhite, 220));
}

// The glyph's box is centred on the disc and stays on one line: for r 50 it is 60 by 70, with a
// font size of at most 65. The disc goes first, as the glyph is blended over it.
void glyphIcon(Canvas& c, FontSet* fonts, std::string_view glyph, Rgba fill) {
  Frame f = frameOf(c.width(), c.height());
  disc(c, f, fill);
  drawText(fonts, c, glyph, f.cx - f.r * 0.6f, f.cy - f.r * 0.7f, f.r * 1.2f, f.r * 1.4f, kWhite,
           static_cast<int>(f.r * 1.3f), true, false);
}

}  // namespace wobblix::engine::art::kit
