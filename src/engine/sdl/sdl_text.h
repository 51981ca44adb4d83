// sdl_text.h -- the game's fonts at any pixel size, over SDL2_ttf
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/font_list.h"
#include "engine/sdl/sdl_handles.h"

namespace wobblix::engine::sdl {

// Opens the font files of a font list lazily, one TTF_Font per face, size
// and weight. Without a usable first face ok() is false and every render
// returns nullptr, so callers draw their shapes without text. A missing bold
// file falls back to the face's regular one. A text is drawn in the first
// face that has all its letters (the first face when none has). Not
// thread-safe; lives on the main thread.
class FontSet {
 public:
  explicit FontSet(FontList list = FontList::shipped());
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  [[nodiscard]] bool ok() const { return ok_; }
  [[nodiscard]] const std::string& error() const { return error_; }

  // nullptr when the font cannot be opened at that size. outline > 0 gives
  // the face that draws only a rim of that many pixels around each glyph.
  // Use the face at once, do not keep it: a later call may close it.
  TTF_Font* font(int pixelSize, bool bold = false, int outline = 0);
  // The face to draw a text in: the first one that has all its letters.
  TTF_Font* fontFor(std::string_view text, int pixelSize, bool bold = false, int outline = 0);
  // Whether some face has every letter of the text (spaces and line breaks
  // need none).
  [[nodiscard]] bool covers(std::string_view text);
  // Closes every open face, the emoji one too, and forgets which could not
  // be opened: the next use opens each file again. A host that replaces or
  // adds a listed font file while the game runs calls this first.
  void reopen();

  // The colour pictures of the emoji face, side by side at the face's own
  // size (its bitmaps come in one size; callers scale them). nullptr when
  // there is no emoji face or it lacks one of them.
  SurfacePtr renderEmoji(std::string_view glyphs);

  // UTF-8 text in one colour on a transparent ARGB8888 surface; wrapped at
  // wrapWidth pixels when that is above 0, lines aligned by wrapAlign
  // (TTF_WRAPPED_ALIGN_*). nullptr for empty text or without a font.
  SurfacePtr render(std::string_view text, int pixelSize, SDL_Color color, bool bold = false,
                    int wrapWidth = 0, int wrapAlign = TTF_WRAPPED_ALIGN_CENTER, int outline = 0);

  // The largest size from maxSize down at which text fits a box of w × h
  // (wrapped at w when wrap is set); never below 6.
  int fitSize(std::string_view text, int maxSize, int w, int h, bool bold = false, bool wrap = false);

 private:
  // nullptr when the face cannot be opened (it is not tried again).
  TTF_Font* faceFont(std::size_t face, int pixelSize, bool bold, int outline);

  FontList list_;
  bool ttfStarted_ = false;
  bool ok_ = false;
  std::string error_;
  std::vector<bool> boldOk_;  // per face: its bold file opens
  std::vector<bool> faceOk_;  // per face: its regular file opens
  // One open font per file, set to the size and outline asked for last: a
  // font of its own for every size (a label is fitted by trying size after
  // size) held the file's tables, shaping data and glyph cache a dozen times
  // over. A font returned by font() or fontFor() keeps its size until the
  // next call.
  struct OpenFont {
    FontPtr font;
    int size = 0;
    int outline = 0;
  };
  std::map<std::pair<std::size_t, bool>, OpenFont> fonts_;
  FontPtr emoji_;
  bool emojiTried_ = false;
};

}  // namespace wobblix::engine::sdl
