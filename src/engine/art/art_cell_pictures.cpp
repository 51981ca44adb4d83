// art_cell_pictures.cpp -- a cell's picture composed from drawn art: its place's
// backdrop, and for a frame without the boy the close-up, the boy and the object
#include <algorithm>
#include <cstring>
#include <optional>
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

// Copies an RGBA32 surface of the canvas's size over all of it, opaque.
bool copyWhole(Canvas& c, const SDL_Surface* s) {
  if (s == nullptr || s->w != c.width() || s->h != c.height() || s->format->format != SDL_PIXELFORMAT_RGBA32)
    return false;
  auto* to = const_cast<std::uint8_t*>(c.bytes().data());
  const std::size_t row = static_cast<std::size_t>(s->w) * 4;
  for (int y = 0; y < s->h; ++y) {
    std::uint8_t* into = to + static_cast<std::size_t>(y) * row;
    // The rasterizer may draw into the canvas's own pixels.
    const auto* from = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
    if (from != into) std::memmove(into, from, row);
    for (std::size_t x = 3; x < row; x += 4) into[x] = 255;
  }
  return true;
}

// The middle of the backdrop, enlarged to fill the canvas: the place seen
// from nearer. Stretched straight onto the canvas's own pixels, which it
// covers whole, rather than through a full-size copy of its own.
bool copyNear(Canvas& c, const SDL_Surface* s, float zoom) {
  if (s == nullptr || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  auto* pixels = const_cast<std::uint8_t*>(c.bytes().data());
  if (pixels == s->pixels) return false;  // it would read what it has written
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
void blendIn(Canvas& c, const SDL_Surface* s, int x, int y) {
  if (s == nullptr || s->format->format != SDL_PIXELFORMAT_RGBA32) return;
  for (int sy = 0; sy < s->h; ++sy) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(sy) * s->pitch;
    for (int sx = 0; sx < s->w; ++sx) {
      const std::uint8_t* p = row + static_cast<std::size_t>(sx) * 4;
      if (p[3] != 0) c.blend(x + sx, y + sy, Rgba{p[0], p[1], p[2], 255}, static_cast<float>(p[3]) / 255.0f);
    }
  }
}

// The canvas's pixels seen as an RGBA32 surface, without a copy.
SurfacePtr viewOf(const Canvas& c) {
  auto* pixels = const_cast<std::uint8_t*>(c.bytes().data());
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(pixels, c.width(), c.height(), 32, c.width() * 4,
                                                       SDL_PIXELFORMAT_RGBA32));
}

}  // namespace

std::optional<CellPlan> PlaceholderArt::planCell(int level, std::string_view key, int w, int h) const {
  if (source_ == nullptr || texts_ == nullptr || w <= 0 || h <= 0) return std::nullopt;
  const ContentTexts& content = texts_->content();
  const CellPicture* look = content.cellPicture(level, key);
  CellPlan plan;
  plan.place = look != nullptr && !look->place.empty() ? look->place : content.placeKey(level, key);
  if (plan.place.empty()) return std::nullopt;
  const bool frame = !content.captionLanguages(level, key).empty();
  plan.near = look != nullptr && !look->closeUp.empty();
  if (!frame && look == nullptr) return plan;
  plan.dim = plan.near ? kCloseUpDim : kFrameDim;

  const float fw = static_cast<float>(w);
  const float fh = static_cast<float>(h);
  // A thing shown by itself: its drawing, or its placeholder where it has
  // none, on a soft light disc that lifts it off the dimmed place.
  auto thing = [&](const std::string& name, float cx, float cy, float size) {
    const int side = std::max(8, static_cast<int>(size));
    const float r = size * 0.56f;
    plan.layers.push_back({name, PictureRole::Object, static_cast<int>(cx - size / 2),
                           static_cast<int>(cy - size / 2), side, side, true, cx, cy, r});
  };
  if (plan.near) {
    // Between the caption, which keeps the upper middle, and the next
    // button at the bottom.
    thing(look->closeUp, fw / 2, fh * 0.565f, fh * 0.32f);
    return plan;
  }
  if (look == nullptr) return plan;
  if (!look->boy.empty()) {
    // Where the room shows him: the costume's picture is laid out as the
    // boy's element is, three quarters of the screen wide and centred.
    const int bw = w * 3 / 4;
    plan.layers.push_back({look->boy, PictureRole::Costume, (w - bw) / 2, 0, bw, h});
  }
  // Left of the next button, at the height of his hands.
  if (!look->object.empty()) thing(look->object, fw * 0.38f, fh * 0.62f, fh * 0.30f);
  return plan;
}

bool PlaceholderArt::paintPlace(Canvas& c, const CellPlan& plan, const SDL_Surface* backdrop) {
  if (plan.near ? !copyNear(c, backdrop, kCloseUpZoom) : !copyWhole(c, backdrop)) return false;
  if (plan.dim > 0) c.fillRect(0, 0, c.width(), c.height(), withAlpha(kDim, plan.dim));
  return true;
}

void PlaceholderArt::paintLayer(Canvas& c, const CellLayer& layer, const SDL_Surface* drawing) {
  if (layer.disc) c.fillEllipse(layer.cx, layer.cy, layer.r, layer.r, Rgba{255, 248, 232, 70});
  blendIn(c, drawing, layer.x, layer.y);
}

Canvas PlaceholderArt::layerPlaceholder(const CellLayer& layer) const {
  return layer.role == PictureRole::Costume ? costume(layer.name, layer.w, layer.h)
                                            : object(layer.name, layer.w, layer.h);
}

bool PlaceholderArt::composeCell(Canvas& c, std::string_view key) const {
  const std::optional<CellPlan> plan = planCell(level_, key, c.width(), c.height());
  if (!plan) return false;
  {
    // Gone before the boy's costume is rasterized beside it.
    const SurfacePtr backdrop = source_->placeBackdrop(plan->place, c.width(), c.height());
    if (!paintPlace(c, *plan, backdrop.get())) return false;
  }
  for (const CellLayer& layer : plan->layers) {
    if (SurfacePtr drawn = source_->pictureFile(layer.name, layer.w, layer.h)) {
      paintLayer(c, layer, drawn.get());
      source_->handBack(layer.name, layer.w, layer.h, std::move(drawn));
    } else {
      const Canvas own = layerPlaceholder(layer);
      const SurfacePtr view = viewOf(own);
      paintLayer(c, layer, view.get());
    }
  }
  return true;
}

}  // namespace wobblix::engine::art
