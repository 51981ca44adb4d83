// sdl_textures.cpp -- making, keeping and releasing the textures the screen draws
#include "engine/sdl/sdl_textures.h"

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/sdl/sdl_text.h"

namespace wobblix::engine::sdl {

namespace {

bool looksLikeCellKey(std::string_view name) {
  return name.size() >= 3 &&
         std::all_of(name.begin(), name.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }) &&
         (name.size() == 3 || name[3] == '-' || name[3] == '_');
}

// The smallest rectangle holding every pixel that is not fully transparent.
SDL_Rect visibleBox(const SDL_Surface* s) {
  if (s->format->format != SDL_PIXELFORMAT_RGBA32) return {0, 0, s->w, s->h};
  int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      if (row[x * 4 + 3] == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {0, 0, 1, 1};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

bool allOpaque(const SDL_Surface* s) {
  if (s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x) {
      if (row[x * 4 + 3] != 255) return false;
    }
  }
  return true;
}

int sizeOr(float v, int fallback) {
  return v >= 1 ? static_cast<int>(std::lround(v)) : fallback;
}

template <class Map>
bool dropUnused(Map& map, std::uint64_t now, std::uint64_t keep) {
  bool dropped = false;
  for (auto it = map.begin(); it != map.end();) {
    if (now - it->second.lastUsed > keep) {
      it = map.erase(it);
      dropped = true;
    } else {
      ++it;
    }
  }
  return dropped;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, AssetLoader& loader, FontSet& fonts)
    : renderer_(renderer), loader_(loader), fonts_(fonts) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0) {
    if (SDL_Window* w = SDL_RenderGetWindow(renderer)) {
      const Uint32 f = SDL_GetWindowPixelFormat(w);
      if (f != SDL_PIXELFORMAT_UNKNOWN && SDL_BYTESPERPIXEL(f) == 4) windowFormat_ = f;
    }
  }
}

PictureRole TextureCache::role(std::string_view name) const {
  if (auto it = roles_.find(name); it != roles_.end()) return it->second;
  if (looksLikeCellKey(name)) return PictureRole::Cell;
  if (name.starts_with("Boy")) return PictureRole::Costume;
  return PictureRole::Object;
}

bool TextureCache::fill(Entry& e, SurfacePtr surface) {
  if (!surface) return false;
  e.draw.opaque = allOpaque(surface.get());
  e.draw.width = surface->w;
  e.draw.height = surface->h;
  e.draw.kept = e.draw.opaque ? SDL_Rect{0, 0, surface->w, surface->h} : visibleBox(surface.get());
  if (e.draw.kept.w * e.draw.kept.h < surface->w * surface->h * 9 / 10) {
    SurfacePtr part(
        SDL_CreateRGBSurfaceWithFormat(0, e.draw.kept.w, e.draw.kept.h, 32, surface->format->format));
    if (part) {
      SDL_SetSurfaceBlendMode(surface.get(), SDL_BLENDMODE_NONE);
      SDL_BlitSurface(surface.get(), &e.draw.kept, part.get(), nullptr);
      surface = std::move(part);
    } else {
      e.draw.kept = {0, 0, surface->w, surface->h};
    }
  } else {
    e.draw.kept = {0, 0, surface->w, surface->h};
  }
  // The software renderer blends fast only between formats it has paths
  // for: the window's own for what covers, ARGB for what lets through.
  const Uint32 format = e.draw.opaque ? windowFormat_ : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
  if (surface->format->format != format) {
    SurfacePtr converted(SDL_ConvertSurfaceFormat(surface.get(), format, 0));
    if (converted) surface = std::move(converted);
  }
  e.owned.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!e.owned) return false;
  e.draw.texture = e.owned.get();
  SDL_SetTextureBlendMode(e.draw.texture, SDL_BLENDMODE_BLEND);
  return true;
}

const DrawTexture* TextureCache::picture(std::string_view name, Vec2 size) {
  if (auto it = pictures_.find(name); it != pictures_.end()) {
    it->second.lastUsed = now_;
    return it->second.draw.texture ? &it->second.draw : nullptr;
  }
  Entry& e = pictures_[std::string(name)];
  e.lastUsed = now_;
  if (!fill(e, loader_.picture(name, role(name), sizeOr(size.x, 256), sizeOr(size.y, 256)))) return nullptr;
  return &e.draw;
}

const DrawTexture* TextureCache::sprite(std::string_view name, Vec2 size) {
  const int w = sizeOr(size.x, 64);
  const int h = sizeOr(size.y, 64);
  auto key = std::make_tuple(std::string(name), w, h);
  if (auto it = sprites_.find(key); it != sprites_.end())
    return it->second.draw.texture ? &it->second.draw : nullptr;
  Entry& e = sprites_[key];
  if (!fill(e, loader_.sprite(name, w, h))) return nullptr;
  return &e.draw;
}

const DrawTexture* TextureCache::text(const std::string& text, int pixelSize, int wrapWidth, TextAlign align,
                                      bool outline) {
  TextKey key{text, pixelSize, wrapWidth, static_cast<int>(align), outline};
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = now_;
    return it->second.draw.texture ? &it->second.draw : nullptr;
  }
  Entry& e = texts_[key];
  e.lastUsed = now_;
  const int wrapAlign = align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                        : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                    : TTF_WRAPPED_ALIGN_CENTER;
  SurfacePtr fillText =
      fonts_.render(text, pixelSize, SDL_Color{255, 255, 255, 255}, false, wrapWidth, wrapAlign);
  if (!fillText) return nullptr;
  if (outline) {
    const int rim = std::max(1, pixelSize / 14);
    SurfacePtr rimText =
        fonts_.render(text, pixelSize, SDL_Color{20, 20, 28, 200}, false, wrapWidth, wrapAlign, rim);
    if (rimText) {
      SDL_SetSurfaceBlendMode(fillText.get(), SDL_BLENDMODE_BLEND);
      SDL_Rect at{rim, rim, fillText->w, fillText->h};
      SDL_BlitSurface(fillText.get(), nullptr, rimText.get(), &at);
      fillText = std::move(rimText);
    }
  }
  if (!fill(e, std::move(fillText))) return nullptr;
  return &e.draw;
}

void TextureCache::beginFrame() {
  now_ = SDL_GetTicks64();
}

void TextureCache::endFrame() {
  const bool pictures = dropUnused(pictures_, now_, kReleaseFrames);
  dropUnused(texts_, now_, kReleaseFrames);
#if defined(__GLIBC__)
  // A released picture's megabytes stay with the allocator otherwise, and
  // the process would look as if it kept every picture it ever showed.
  if (pictures) malloc_trim(0);
#endif
}

}  // namespace wobblix::engine::sdl
