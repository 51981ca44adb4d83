// sdl_text.cpp -- font opening, caching and text rendering
#include "engine/sdl/sdl_text.h"

#include <algorithm>

namespace wobblix::engine::sdl {

namespace {

// The next code point of UTF-8 text from *at, moving *at past it; U+FFFD
// for a broken sequence.
char32_t nextCodePoint(std::string_view s, std::size_t* at) {
  // The caller makes sure *at is inside the text. The lead byte is consumed even when it turns out
  // broken, so a loop over the text moves on with every call.
  const auto lead = static_cast<unsigned char>(s[(*at)++]);
  // The high bits of the lead byte tell how many bytes follow: 110 one, 1110 two, 11110 three. A
  // stray continuation byte such as 0x80 matches none and gives -1.
  int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
  if (extra < 0) return U'\uFFFD';
  // The lead keeps only its payload bits, then each following byte adds six. E2 82 AC starts as
  // 0x02, becomes 0x82, then 0x20AC, the euro sign.
  char32_t cp = extra == 0 ? lead : lead & (0x3F >> extra);
  for (; extra > 0; --extra) {
    // The byte that breaks a sequence is left unread, so the next call takes it as a lead of its
    // own and no good letter after a cut one is lost.
    if (*at >= s.size() || (static_cast<unsigned char>(s[*at]) & 0xC0) != 0x80) return U'\uFFFD';
    cp = (cp << 6) | (static_cast<unsigned char>(s[(*at)++]) & 0x3F);
  }
  return cp;
}

// The colour emoji face holds one size of bitmaps; any size asked for
// selects it.
constexpr int kEmojiSize = 109;

bool provides(TTF_Font* f, std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const char32_t cp = nextCodePoint(text, &at);
    // Variation selectors and joiners choose how the letter before them is
    // drawn; a face need not have a picture of its own for them.
    const bool modifier = cp == U'\uFE0F' || cp == U'\uFE0E' || cp == U'\u200D';
    if (cp > U' ' && !modifier && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp)) == 0) return false;
  }
  return true;
}

}  // namespace

FontSet::FontSet(FontList list) : list_(std::move(list)) {
  // These flags are indexed by faceFont(), so they need their full length before the trial opening
  // below.
  boldOk_.assign(list_.text.size(), true);
  faceOk_.assign(list_.text.size(), true);
  if (list_.text.empty()) {
    error_ = "no font is listed";
    return;
  }
  if (TTF_Init() != 0) {
    error_ = std::string("cannot start the font library: ") + TTF_GetError();
    return;
  }
  ttfStarted_ = true;
  ok_ = true;
  // Opening the first face now shows at once whether text can be drawn. ttfStarted_ has to be set
  // before this, as faceFont() refuses to work without it.
  if (font(16) == nullptr) {
    ok_ = false;
    error_ = "cannot open the font " + list_.text.front().regular + ": " + TTF_GetError();
  }
}

FontSet::~FontSet() {
  // The fonts are closed here by hand because the members would otherwise outlive TTF_Quit().
  fonts_.clear();
  emoji_.reset();
  if (ttfStarted_) TTF_Quit();
}

TTF_Font* FontSet::faceFont(std::size_t face, int pixelSize, bool bold, int outline) {
  if (!ttfStarted_ || face >= list_.text.size() || !faceOk_[face]) return nullptr;
  pixelSize = std::clamp(pixelSize, 4, 512);
  outline = std::clamp(outline, 0, 16);
  // Bold is dropped before the lookup, so a face without a usable bold file shares the entry of
  // its regular one instead of opening that file twice.
  if (bold && (!boldOk_[face] || list_.text[face].bold.empty())) bold = false;
  auto it = fonts_.find({face, bold});
  if (it == fonts_.end()) {
    const FontFace& f = list_.text[face];
    FontPtr opened(TTF_OpenFont(bold ? f.bold.c_str() : f.regular.c_str(), pixelSize));
    if (!opened && bold) {
      boldOk_[face] = false;
      // This calls itself once at most, since bold is now false.
      return faceFont(face, pixelSize, false, outline);
    }
    if (!opened) {
      faceOk_[face] = false;
      return nullptr;
    }
    TTF_SetFontWrappedAlign(opened.get(), TTF_WRAPPED_ALIGN_CENTER);
    it = fonts_.emplace(std::make_pair(face, bold), OpenFont{std::move(opened), pixelSize, 0}).first;
  }
  OpenFont& open = it->second;
  // Setting the size empties the glyph cache, so it is done only on a change. If it fails, the old
  // size stays recorded and the next call tries again.
  if (open.size != pixelSize) {
    if (TTF_SetFontSize(open.font.get(), pixelSize) != 0) return nullptr;
    open.size = pixelSize;
  }
  if (open.outline != outline) {
    TTF_SetFontOutline(open.font.get(), outline);
    open.outline = outline;
  }
  return open.font.get();
}

TTF_Font* FontSet::font(int pixelSize, bool bold, int outline) {
  return faceFont(0, pixelSize, bold, outline);
}

TTF_Font* FontSet::fontFor(std::string_view text, int pixelSize, bool bold, int outline) {
  TTF_Font* first = font(pixelSize, bold, outline);
  if (first == nullptr || provides(first, text)) return first;
  for (std::size_t face = 1; face < list_.text.size(); ++face) {
    TTF_Font* f = faceFont(face, pixelSize, bold, outline);
    if (f != nullptr && provides(f, text)) return f;
  }
  // This pointer still has the size asked for: the other faces tried above have entries of their
  // own.
  return first;
}

bool FontSet::covers(std::string_view text) {
  if (!ok_) return false;
  for (std::size_t face = 0; face < list_.text.size(); ++face) {
    // This sets the shared font to size 16, so a font fetched before the call no longer has its
    // size.
    TTF_Font* f = faceFont(face, 16, false, 0);
    if (f != nullptr && provides(f, text)) return true;
  }
  return false;
}

void FontSet::reopen() {
  fonts_.clear();
  emoji_.reset();
  emojiTried_ = false;
  std::fill(faceOk_.begin(), faceOk_.end(), true);
  std::fill(boldOk_.begin(), boldOk_.end(), true);
}

SurfacePtr FontSet::renderEmoji(std::string_view glyphs) {
  if (!ttfStarted_ || glyphs.empty() || list_.emoji.regular.empty()) return nullptr;
  if (!emojiTried_) {
    // Marked before opening, so a missing file is not tried again until reopen().
    emojiTried_ = true;
    emoji_.reset(TTF_OpenFont(list_.emoji.regular.c_str(), kEmojiSize));
  }
  if (!emoji_ || !provides(emoji_.get(), glyphs)) return nullptr;
  const std::string s(glyphs);
  SurfacePtr out(TTF_RenderUTF8_Blended(emoji_.get(), s.c_str(), SDL_Color{255, 255, 255, 255}));
  // The face would keep every colour picture it drew in its glyph cache,
  // some 70 KB each, though each is drawn once into an item's tile and
  // kept there; setting the size empties the cache.
  TTF_SetFontSize(emoji_.get(), kEmojiSize);
  return out;
}

SurfacePtr FontSet::render(std::string_view text, int pixelSize, SDL_Color color, bool bold, int wrapWidth,
                           int wrapAlign, int outline) {
  if (text.empty()) return nullptr;
  TTF_Font* f = fontFor(text, pixelSize, bold, outline);
  if (f == nullptr) return nullptr;
  // The alignment belongs to the shared font and stays from the last text, so each render sets it.
  TTF_SetFontWrappedAlign(f, wrapAlign);
  // SDL_ttf needs a terminating zero, which a string_view does not promise.
  const std::string s(text);
  SDL_Surface* out = wrapWidth > 0 ? TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), color, wrapWidth)
                                   : TTF_RenderUTF8_Blended(f, s.c_str(), color);
  return SurfacePtr(out);
}

int FontSet::fitSize(std::string_view text, int maxSize, int w, int h, bool bold, bool wrap) {
  int size = std::max(maxSize, 6);
  if (!ok_ || text.empty()) return size;
  const std::string s(text);
  // Each try is about an eighth smaller, as in 48, 42, 36, 31, so sizes between are passed over.
  // Even 7 becomes 6, which ends the loop, and 6 is returned unmeasured.
  while (size > 6) {
    TTF_Font* f = fontFor(text, size, bold);
    if (f == nullptr) break;
    int tw = 0;
    int th = 0;
    if (wrap) {
      // A word broken across lines reads badly: shrink until the longest fits.
      int longest = 0;
      std::size_t start = 0;
      while (start <= s.size()) {
        // The last word has no space after it, so its end is the text's length and start then
        // passes that, ending the loop. For "go on" start runs 0, 3, 6.
        const std::size_t end = std::min(s.find(' ', start), s.size());
        int ww = 0;
        int wh = 0;
        TTF_SizeUTF8(f, s.substr(start, end - start).c_str(), &ww, &wh);
        longest = std::max(longest, ww);
        start = end + 1;
      }
      if (longest > w) {
        size = std::max(6, size * 7 / 8);
        continue;
      }
      // The wrapped height is found by really rendering the text. The width is kept at 1 or more
      // because 0 tells SDL_ttf to break at line breaks only.
      SurfacePtr probe(TTF_RenderUTF8_Blended_Wrapped(f, s.c_str(), SDL_Color{0, 0, 0, 255}, std::max(w, 1)));
      if (probe) {
        tw = probe->w;
        th = probe->h;
      }
    } else {
      TTF_SizeUTF8(f, s.c_str(), &tw, &th);
    }
    if (tw <= w && th <= h) break;
    size = std::max(6, size * 7 / 8);
  }
  return size;
}

}  // namespace wobblix::engine::sdl
