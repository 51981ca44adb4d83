// sdl_textures.cpp -- making, keeping and releasing the textures the screen draws
#include "engine/sdl/sdl_textures.h"

#include <algorithm>
#include <cmath>

#include "engine/sdl/sdl_text.h"

namespace wobblix::engine::sdl {

namespace {

bool looksLikeCellKey(std::string_view name) {
  return name.size() >= 3 &&
         std::all_of(name.begin(), name.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }) &&
         (name.size() == 3 || name[3] == '-' || name[3] == '_');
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
void dropUnused(Map& map, std::uint64_t frame) {
  for (auto it = map.begin(); it != map.end();) {
    if (it->second.lastUsed != frame && !it->second.pinned) {
      it = map.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, AssetLoader& loader, FontSet& fonts)
    : renderer_(renderer), loader_(loader), fonts_(fonts) {}

PictureRole TextureCache::role(std::string_view name) const {
  if (auto it = roles_.find(name); it != roles_.end()) return it->second;
  if (looksLikeCellKey(name)) return PictureRole::Cell;
  if (name.starts_with("Boy")) return PictureRole::Costume;
  return PictureRole::Object;
}

bool TextureCache::fill(Entry& e, SurfacePtr surface) {
  if (!surface) return false;
  e.draw.opaque = allOpaque(surface.get());
  e.owned.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
  if (!e.owned) return false;
  e.draw.texture = e.owned.get();
  e.draw.width = surface->w;
  e.draw.height = surface->h;
  SDL_SetTextureBlendMode(e.draw.texture, SDL_BLENDMODE_BLEND);
  return true;
}

const DrawTexture* TextureCache::picture(std::string_view name, Vec2 size) {
  if (auto it = pictures_.find(name); it != pictures_.end()) {
    it->second.lastUsed = frame_;
    return it->second.draw.texture ? &it->second.draw : nullptr;
  }
  Entry& e = pictures_[std::string(name)];
  e.lastUsed = frame_;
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
    it->second.lastUsed = frame_;
    return it->second.draw.texture ? &it->second.draw : nullptr;
  }
  Entry& e = texts_[key];
  e.lastUsed = frame_;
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
  ++frame_;
}

void TextureCache::endFrame() {
  dropUnused(pictures_, frame_);
  dropUnused(texts_, frame_);
}

void TextureCache::pin(std::string_view name, Vec2 size) {
  picture(name, size);
  if (auto it = pictures_.find(name); it != pictures_.end()) it->second.pinned = true;
}

void TextureCache::unpinAll() {
  for (auto& [name, e] : pictures_) e.pinned = false;
}

}  // namespace wobblix::engine::sdl
