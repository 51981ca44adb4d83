// art_cell_pictures.cpp -- a cell's picture composed from drawn art: its place's
// backdrop, and for a frame without the boy the close-up, the boy and the object
#include <algorithm>
#include <cstring>
#include <string>

#include "engine/art/art_placeholder_kit.h"
#include "engine/art/art_placeholders.h"
#include "engine/localization.h"

namespace wobblix::engine::art {

using namespace kit;

namespace {

// The line colour of the art, which the dimming of a frame is made of, so a
// dimmed place keeps its hues.
constexpr Rgba kDim{42, 33, 27, 255};
// A frame that tells a moment is its place a little dimmed; a close-up is
// seen nearer and darker, so the thing looked at stands out by value.
constexpr std::uint8_t kFrameDim = 56;
constexpr std::uint8_t kCloseUpDim = 120;
constexpr float kCloseUpZoom = 1.35f;

// Copies an RGBA32 surface of the canvas's size over all of it.
bool copyWhole(Canvas& c, const SDL_Surface* s) {
  if (s == nullptr || s->w != c.width() || s->h != c.height() || s->format->format != SDL_PIXELFORMAT_RGBA32)
    return false;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      const std::uint8_t* p = row + static_cast<std::size_t>(x) * 4;
      c.blend(x, y, Rgba{p[0], p[1], p[2], 255}, 1);
    }
  }
  return true;
}

// The middle of the backdrop, enlarged to fill the canvas: the place seen
// from nearer. Stretched straight onto the canvas's own pixels, which it
// covers whole, rather than through a full-size copy of its own.
bool copyNear(Canvas& c, const SDL_Surface* s, float zoom) {
  if (s == nullptr || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  auto* pixels = const_cast<std::uint8_t*>(c.bytes().data());
  SurfacePtr near(SDL_CreateRGBSurfaceWithFormatFrom(pixels, c.width(), c.height(), 32, c.width() * 4,
                                                     SDL_PIXELFORMAT_RGBA32));
  if (!near) return false;
  const int cw = static_cast<int>(static_cast<float>(s->w) / zoom);
  const int ch = static_cast<int>(static_cast<float>(s->h) / zoom);
  SDL_Rect middle{(s->w - cw) / 2, (s->h - ch) / 2, cw, ch};
  // SDL reads the source without changing it, but its signature wants one
  // it may change.
  if (SDL_SoftStretchLinear(const_cast<SDL_Surface*>(s), &middle, near.get(), nullptr) != 0) return false;
  const std::size_t n = static_cast<std::size_t>(c.width()) * c.height();
  for (std::size_t i = 0; i < n; ++i) pixels[i * 4 + 3] = 255;
  return true;
}

// A drawing with transparency over the canvas, its top-left corner at (x, y).
void blendIn(Canvas& c, SDL_Surface* s, int x, int y) {
  if (s == nullptr || s->format->format != SDL_PIXELFORMAT_RGBA32) return;
  for (int sy = 0; sy < s->h; ++sy) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(sy) * s->pitch;
    for (int sx = 0; sx < s->w; ++sx) {
      const std::uint8_t* p = row + static_cast<std::size_t>(sx) * 4;
      if (p[3] != 0) c.blend(x + sx, y + sy, Rgba{p[0], p[1], p[2], 255}, static_cast<float>(p[3]) / 255.0f);
    }
  }
}

}  // namespace

bool PlaceholderArt::composeCell(Canvas& c, std::string_view key) const {
  if (source_ == nullptr || texts_ == nullptr) return false;
  const ContentTexts& content = texts_->content();
  const CellPicture* look = content.cellPicture(level_, key);
  const std::string place =
      look != nullptr && !look->place.empty() ? look->place : content.placeKey(level_, key);
  const int w = c.width();
  const int h = c.height();
  SurfacePtr backdrop = source_->placeBackdrop(place, w, h);
  if (backdrop == nullptr) return false;
  const bool frame = !content.captionLanguages(level_, key).empty();
  const bool closeUp = look != nullptr && !look->closeUp.empty();
  if (closeUp ? !copyNear(c, backdrop.get(), kCloseUpZoom) : !copyWhole(c, backdrop.get())) return false;
  // Gone before the boy's costume is rasterized beside it.
  backdrop.reset();
  if (!frame && look == nullptr) return true;
  c.fillRect(0, 0, w, h, withAlpha(kDim, closeUp ? kCloseUpDim : kFrameDim));

  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  // A thing shown by itself: its drawing, or its placeholder where it has
  // none, on a soft light disc that lifts it off the dimmed place.
  auto thing = [&](const std::string& name, float cx, float cy, float size) {
    const int s = std::max(8, static_cast<int>(size));
    const float r = size * 0.56f;
    c.fillEllipse(cx, cy, r, r, Rgba{255, 248, 232, 70});
    const int x = static_cast<int>(cx - size / 2);
    const int y = static_cast<int>(cy - size / 2);
    if (SurfacePtr drawn = source_->pictureFile(name, s, s)) {
      blendIn(c, drawn.get(), x, y);
    } else {
      c.draw(object(name, s, s), x, y);
    }
  };
  if (closeUp) {
    // Between the caption, which keeps the upper middle, and the next
    // button at the bottom.
    thing(look->closeUp, fw / 2, fh * 0.565f, fh * 0.32f);
    return true;
  }
  if (look == nullptr) return true;
  if (!look->boy.empty()) {
    // Where the room shows him: the costume's picture is laid out as the
    // boy's element is, three quarters of the screen wide and centred.
    const int bw = w * 3 / 4;
    if (SurfacePtr boy = source_->pictureFile(look->boy, bw, h)) {
      blendIn(c, boy.get(), (w - bw) / 2, 0);
    } else {
      c.draw(costume(look->boy, bw, h), (w - bw) / 2, 0);
    }
  }
  // Left of the next button, at the height of his hands.
  if (!look->object.empty()) thing(look->object, fw * 0.38f, fh * 0.62f, fh * 0.30f);
  return true;
}

}  // namespace wobblix::engine::art
