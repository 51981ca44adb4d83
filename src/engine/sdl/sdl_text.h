// sdl_text.h -- the game's font at any pixel size, over SDL2_ttf
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "engine/sdl/sdl_handles.h"

namespace wobblix::engine::sdl {

// Debian's DejaVu (package fonts-dejavu-core), which covers Cyrillic.
inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kDefaultBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
// For the letters DejaVu lacks (Chinese, Japanese, Korean): Debian's
// fonts-droid-fallback, when it is installed.
inline constexpr const char* kFallbackFontPath = "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";

// Opens the font files lazily, one TTF_Font per size and weight. Without a
// usable regular font ok() is false and every render returns nullptr, so
// callers draw their shapes without text. A missing bold face falls back to
// the regular one. A text with a letter the regular face lacks is drawn in
// the fallback face, when that one has it. Not thread-safe; lives on the
// main thread.
class FontSet {
 public:
  explicit FontSet(std::string regularPath = kDefaultFontPath, std::string boldPath = kDefaultBoldFontPath,
                   std::string fallbackPath = kFallbackFontPath);
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] const std::string& error() const { return error_; }

  // nullptr when the font cannot be opened at that size. outline > 0 gives
  // the face that draws only a rim of that many pixels around each glyph.
  // The face may be closed by a later call that opens another: use it at
  // once, do not keep it.
  TTF_Font* font(int pixelSize, bool bold = false, int outline = 0);
  // The face to draw a text in: the regular (or bold) one, or the fallback
  // when only that one has all its letters.
  TTF_Font* fontFor(std::string_view text, int pixelSize, bool bold = false, int outline = 0);

  // UTF-8 text in one colour on a transparent ARGB8888 surface; wrapped at
  // wrapWidth pixels when that is above 0, lines aligned by wrapAlign
  // (TTF_WRAPPED_ALIGN_*). nullptr for empty text or without a font.
  SurfacePtr render(std::string_view text, int pixelSize, SDL_Color color, bool bold = false,
                    int wrapWidth = 0, int wrapAlign = TTF_WRAPPED_ALIGN_CENTER, int outline = 0);

  // The largest size from maxSize down at which text fits a box of w × h
  // (wrapped at w when wrap is set); never below 6.
  int fitSize(std::string_view text, int maxSize, int w, int h, bool bold = false, bool wrap = false);

 private:
  std::string regularPath_;
  std::string boldPath_;
  std::string fallbackPath_;
  bool ttfStarted_ = false;
  bool ok_ = false;
  bool boldOk_ = true;
  bool fallbackOk_ = true;
  std::string error_;
  // The faces opened last, up to kOpenFonts; a face returned by font()
  // stays open until the next call opens another.
  static constexpr std::size_t kOpenFonts = 8;
  struct OpenFont {
    FontPtr font;
    std::uint64_t used = 0;  // uses_ at its last use
  };
  std::uint64_t uses_ = 0;
  std::map<std::tuple<int, bool, int>, OpenFont> fonts_;
  std::map<std::pair<int, int>, FontPtr> fallbacks_;
};

}  // namespace wobblix::engine::sdl
