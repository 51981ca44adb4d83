// sdl_textures.cpp -- making, keeping and releasing the textures the screen draws
#include "engine/sdl/sdl_textures.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#ifdef __GLIBC__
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

// The smallest rectangle holding every pixel that is not fully transparent
// (w 0 when there is none).
// s has four bytes a pixel and an alpha channel.
SDL_Rect visiblePart(const SDL_Surface* s) {
  const int shift = s->format->Ashift / 8;
  const int alpha = SDL_BYTEORDER == SDL_LIL_ENDIAN ? shift : 3 - shift;
  auto row = [s, alpha](int y) {
    return static_cast<const std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch + alpha;
  };
  auto empty = [s, &row](int y) {
    const std::uint8_t* r = row(y);
    for (int x = 0; x < s->w; ++x) {
      if (r[x * 4] != 0) return false;
    }
    return true;
  };
  // The first and last rows with anything in them, then in each row between
  // only as far in from either side as the box reaches so far: a picture
  // that shows most of itself is read near its edges, not through.
  int y0 = 0;
  while (y0 < s->h && empty(y0)) ++y0;
  if (y0 == s->h) return {0, 0, 0, 0};
  int y1 = s->h - 1;
  while (y1 > y0 && empty(y1)) --y1;
  int x0 = s->w, x1 = -1;
  for (int y = y0; y <= y1; ++y) {
    const std::uint8_t* r = row(y);
    int x = 0;
    while (x < x0 && r[x * 4] == 0) ++x;
    x0 = std::min(x0, x);
    int right = s->w - 1;
    while (right > x1 && r[right * 4] == 0) --right;
    x1 = std::max(x1, right);
  }
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

// The canvas's pixels seen as a surface, without a copy; it must outlive
// the surface.
SurfacePtr viewOf(const Canvas& c) {
  auto* pixels = const_cast<std::uint8_t*>(c.bytes().data());
  return SurfacePtr(SDL_CreateRGBSurfaceWithFormatFrom(pixels, c.width(), c.height(), 32, c.width() * 4,
                                                       SDL_PIXELFORMAT_RGBA32));
}

// The picture at another size, in format (a four-byte one), smoothly
// resampled; nullptr when that cannot be done.
SurfacePtr resized(SDL_Surface* s, Uint32 format, int w, int h) {
  SurfacePtr converted;
  if (s->format->format != format) {
    converted.reset(SDL_ConvertSurfaceFormat(s, format, 0));
    if (!converted) return nullptr;
    s = converted.get();
  }
  SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format));
  if (!out || SDL_SoftStretchLinear(s, nullptr, out.get(), nullptr) != 0) return nullptr;
  return out;
}

bool allOpaque(const SDL_Surface* s) {
  if (s->format->format == SDL_PIXELFORMAT_RGB24) return true;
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

// Returns the bytes of texture memory released.
// Those of more than keepPixels, when that is set; the others stay.
template <class Map>
std::size_t dropUnused(Map& map, std::uint64_t frame, long keepPixels = -1) {
  std::size_t bytes = 0;
  for (auto it = map.begin(); it != map.end();) {
    const SDL_Rect& part = it->second.draw.kept;
    const bool small = keepPixels >= 0 && static_cast<long>(part.w) * part.h <= keepPixels;
    if (it->second.lastUsed != frame && !it->second.pinned && !small) {
      const SDL_Rect& kept = it->second.draw.kept;
      bytes += static_cast<std::size_t>(kept.w) * kept.h * 4;
      it = map.erase(it);
    } else {
      ++it;
    }
  }
  return bytes;
}

// Small sprites are kept when unused, up to budget bytes of them: the
// least recently drawn go first.
template <class Map>
std::size_t dropIdleSmall(Map& map, std::uint64_t frame, std::size_t budget) {
  std::vector<typename Map::iterator> idle;
  std::size_t bytes = 0;
  for (auto it = map.begin(); it != map.end(); ++it) {
    if (it->second.lastUsed == frame || it->second.pinned) continue;
    idle.push_back(it);
    bytes += static_cast<std::size_t>(it->second.draw.kept.w) * it->second.draw.kept.h * 4;
  }
  if (bytes <= budget) return 0;
  std::sort(idle.begin(), idle.end(), [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
  std::size_t released = 0;
  for (auto it : idle) {
    if (bytes <= budget) break;
    const std::size_t size = static_cast<std::size_t>(it->second.draw.kept.w) * it->second.draw.kept.h * 4;
    bytes -= size;
    released += size;
    map.erase(it);
  }
  return released;
}

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer, AssetLoader& loader, FontSet& fonts)
    : renderer_(renderer), loader_(loader), fonts_(fonts) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) != 0) return;
  auto supported = [&info](Uint32 f) {
    return std::find(info.texture_formats, info.texture_formats + info.num_texture_formats, f) !=
           info.texture_formats + info.num_texture_formats;
  };
  SDL_Window* window = SDL_RenderGetWindow(renderer);
  const Uint32 screen = window ? SDL_GetWindowPixelFormat(window) : Uint32{SDL_PIXELFORMAT_UNKNOWN};
  const bool bgr = screen == SDL_PIXELFORMAT_BGR888 || screen == SDL_PIXELFORMAT_ABGR8888;
  const Uint32 opaque = bgr ? SDL_PIXELFORMAT_BGR888 : SDL_PIXELFORMAT_RGB888;
  const Uint32 alpha = bgr ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_ARGB8888;
  formats_.assign(info.texture_formats, info.texture_formats + info.num_texture_formats);
  if (supported(alpha)) alphaFormat_ = alpha;
  opaqueFormat_ = supported(opaque) ? opaque : alphaFormat_;
  software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

art::PictureRole TextureCache::role(std::string_view name) const {
  if (auto it = roles_.find(name); it != roles_.end()) return it->second;
  if (looksLikeCellKey(name)) return art::PictureRole::Cell;
  if (name.starts_with("Boy")) return art::PictureRole::Costume;
  return art::PictureRole::Object;
}

bool TextureCache::fill(Entry& e, SurfacePtr surface, int drawnWidth, int drawnHeight) {
  if (!surface || SDL_MUSTLOCK(surface.get())) return false;
  e.draw.opaque = allOpaque(surface.get());
  const Uint32 format = e.draw.opaque ? opaqueFormat_ : alphaFormat_;
  if (software_ && drawnWidth > 0 && drawnHeight > 0 &&
      (surface->w != drawnWidth || surface->h != drawnHeight)) {
    // The software renderer scales a picture afresh on every frame it is
    // drawn, and a scaled blit is the slow kind (a fading cell picture
    // costs several times an unscaled one): it is scaled once, here.
    if (SurfacePtr sized = resized(surface.get(), format, drawnWidth, drawnHeight))
      surface = std::move(sized);
  }
  const SDL_Surface& s = *surface;
  e.draw.width = s.w;
  e.draw.height = s.h;
  SDL_Rect part{0, 0, s.w, s.h};
  if (!e.draw.opaque && s.format->BytesPerPixel == 4 && s.format->Amask != 0) {
    // A figure over a whole scene is mostly empty, and the software
    // renderer pays for every pixel it blends, empty or not.
    const SDL_Rect visible = visiblePart(&s);
    if (visible.w > 0 && static_cast<long>(visible.w) * visible.h * 4 < static_cast<long>(s.w) * s.h * 3) {
      part = visible;
    }
  }
  e.draw.kept = part;
  const auto* from = static_cast<const std::uint8_t*>(s.pixels) + static_cast<std::size_t>(part.y) * s.pitch +
                     static_cast<std::size_t>(part.x) * s.format->BytesPerPixel;
  // Converted straight into the texture: a full-screen picture is a few
  // megabytes, and every fresh copy of it costs its page faults too.
  if (software_) {
    e.owned.reset(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, part.w, part.h));
    if (!e.owned) return false;
    void* to = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(e.owned.get(), nullptr, &to, &pitch) != 0) return false;
    const int converted =
        SDL_ConvertPixels(part.w, part.h, s.format->format, from, s.pitch, format, to, pitch);
    SDL_UnlockTexture(e.owned.get());
    if (converted != 0) return false;
  } else {
    // A renderer that takes the surface's own layout (a drawn placeholder's
    // bytes, r, g, b, a) gets it as it stands, not a converted copy of a
    // picture megabytes large.
    const Uint32 own = s.format->format;
    const bool takesOwn = s.format->BytesPerPixel == 4 && (s.format->Amask != 0 || e.draw.opaque) &&
                          std::find(formats_.begin(), formats_.end(), own) != formats_.end();
    const Uint32 used = takesOwn ? own : format;
    e.owned.reset(SDL_CreateTexture(renderer_, used, SDL_TEXTUREACCESS_STATIC, part.w, part.h));
    if (!e.owned) return false;
    if (own == used) {
      if (SDL_UpdateTexture(e.owned.get(), nullptr, from, s.pitch) != 0) return false;
    } else {
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(part.w) * part.h * 4);
      if (SDL_ConvertPixels(part.w, part.h, s.format->format, from, s.pitch, format, pixels.data(),
                            part.w * 4) != 0 ||
          SDL_UpdateTexture(e.owned.get(), nullptr, pixels.data(), part.w * 4) != 0) {
        return false;
      }
    }
  }
  e.draw.texture = e.owned.get();
  SDL_SetTextureBlendMode(e.draw.texture, SDL_BLENDMODE_BLEND);
  return true;
}

PngRows::Opened TextureCache::fillFromPng(Entry& e, std::string_view name, int drawnWidth, int drawnHeight) {
  using Opened = PngRows::Opened;
  const bool bgrx = opaqueFormat_ == SDL_PIXELFORMAT_RGB888 || opaqueFormat_ == SDL_PIXELFORMAT_ARGB8888;
  const bool rgbx = opaqueFormat_ == SDL_PIXELFORMAT_BGR888 || opaqueFormat_ == SDL_PIXELFORMAT_ABGR8888;
  if (!software_ || (!bgrx && !rgbx) || SDL_BYTEORDER != SDL_LIL_ENDIAN) return Opened::NotOpaquePng;
  std::unique_ptr<PngRows> png;
  const Opened opened = loader_.opaquePng(name, &png);
  if (opened != Opened::Yes) return opened;
  // One drawn at another size is scaled once on its way in (see fill).
  if ((drawnWidth > 0 && drawnWidth != png->width()) || (drawnHeight > 0 && drawnHeight != png->height()))
    return Opened::NotOpaquePng;
  e.owned.reset(
      SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_STREAMING, png->width(), png->height()));
  void* to = nullptr;
  int pitch = 0;
  if (!e.owned || SDL_LockTexture(e.owned.get(), nullptr, &to, &pitch) != 0) {
    e.owned.reset();
    return Opened::NotOpaquePng;
  }
  std::string why;
  const bool decoded = png->decodeInto(static_cast<std::uint8_t*>(to), pitch,
                                       bgrx ? PngRows::Order::Bgrx : PngRows::Order::Rgbx, &why);
  SDL_UnlockTexture(e.owned.get());
  if (!decoded) {
    e.owned.reset();
    loader_.reportBroken(name, why);
    return Opened::Refused;
  }
  e.draw.width = png->width();
  e.draw.height = png->height();
  e.draw.kept = {0, 0, png->width(), png->height()};
  e.draw.opaque = true;
  e.draw.texture = e.owned.get();
  SDL_SetTextureBlendMode(e.draw.texture, SDL_BLENDMODE_BLEND);
  return Opened::Yes;
}

bool TextureCache::drawIntoTexture(Entry& e, int w, int h, bool opaque, std::uint8_t fade,
                                   const std::function<bool(Canvas&)>& draw) {
  const Uint32 format = opaque ? opaqueFormat_ : alphaFormat_;
  const bool bgra = format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
  const bool rgba = format == SDL_PIXELFORMAT_BGR888 || format == SDL_PIXELFORMAT_ABGR8888;
  if (!software_ || (!bgra && !rgba) || SDL_BYTEORDER != SDL_LIL_ENDIAN ||
      static_cast<long>(w) * h <= kSmallTexturePixels) {
    return false;
  }
  TexturePtr texture(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, w, h));
  void* to = nullptr;
  int pitch = 0;
  if (!texture || SDL_LockTexture(texture.get(), nullptr, &to, &pitch) != 0) return false;
  bool made = false;
  SDL_Rect part{0, 0, w, h};
  if (pitch == w * 4) {
    auto* px = static_cast<std::uint8_t*>(to);
    Canvas c(w, h, px);
    made = draw(c);
    bool allOpaque = true;
    const std::size_t n = static_cast<std::size_t>(w) * h;
    for (std::size_t i = 0; made && i < n; ++i) {
      std::uint8_t* p = px + i * 4;
      if (fade != 255) p[3] = static_cast<std::uint8_t>((p[3] * fade + 127) / 255);
      allOpaque = allOpaque && p[3] == 255;
      // The canvas lays a pixel out as r, g, b, a.
      if (bgra) std::swap(p[0], p[2]);
    }
    // A picture without transparency in the format with it would blend
    // slower (fill() makes it the other way).
    made = made && allOpaque == opaque;
    if (made && !opaque) {
      const SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, pitch, format));
      const SDL_Rect visible = view ? visiblePart(view.get()) : SDL_Rect{0, 0, 0, 0};
      if (visible.w > 0 && static_cast<long>(visible.w) * visible.h * 4 < static_cast<long>(w) * h * 3)
        part = visible;
    }
  }
  SDL_UnlockTexture(texture.get());
  if (!made) return false;
  if (part.w != w || part.h != h) {
    // As fill() keeps it: only the part that shows, blended on every frame.
    TexturePtr cut(SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STREAMING, part.w, part.h));
    void* from = nullptr;
    void* into = nullptr;
    int fromPitch = 0;
    int intoPitch = 0;
    if (!cut || SDL_LockTexture(texture.get(), nullptr, &from, &fromPitch) != 0) return false;
    if (SDL_LockTexture(cut.get(), nullptr, &into, &intoPitch) != 0) {
      SDL_UnlockTexture(texture.get());
      return false;
    }
    for (int y = 0; y < part.h; ++y) {
      std::memcpy(static_cast<std::uint8_t*>(into) + static_cast<std::size_t>(y) * intoPitch,
                  static_cast<const std::uint8_t*>(from) + static_cast<std::size_t>(part.y + y) * fromPitch +
                      static_cast<std::size_t>(part.x) * 4,
                  static_cast<std::size_t>(part.w) * 4);
    }
    SDL_UnlockTexture(cut.get());
    SDL_UnlockTexture(texture.get());
    texture = std::move(cut);
  }
  e.owned = std::move(texture);
  e.draw.width = w;
  e.draw.height = h;
  e.draw.kept = part;
  e.draw.opaque = opaque;
  e.draw.texture = e.owned.get();
  SDL_SetTextureBlendMode(e.draw.texture, SDL_BLENDMODE_BLEND);
  return true;
}

bool TextureCache::fillBackdrop(Entry& e, std::string_view name, int w, int h, bool repeatable) {
  e.draw.opaque = true;
  e.draw.width = w;
  e.draw.height = h;
  e.draw.kept = SDL_Rect{0, 0, w, h};
  e.draw.period = 0;
  if (software_) {
    // One period: small enough to come from heap memory the start-up has
    // already touched and freed, where even two would take fresh pages.
    constexpr int kRepeatedWidth = art::PlaceholderArt::kBackdropPeriod;
    if (repeatable && w > 2 * kRepeatedWidth) {
      e.draw.period = kRepeatedWidth;
      e.draw.kept.w = kRepeatedWidth;
    }
    const int made = e.draw.kept.w;
    e.owned.reset(SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_STREAMING, made, h));
    if (!e.owned) return false;
    void* to = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(e.owned.get(), nullptr, &to, &pitch) != 0) return false;
    const SurfacePtr view(SDL_CreateRGBSurfaceWithFormatFrom(to, made, h, 32, pitch, opaqueFormat_));
    if (view) art::PlaceholderArt::backdropInto(name, *view);
    SDL_UnlockTexture(e.owned.get());
    if (!view) return false;
  } else {
    const SurfacePtr pixels(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, opaqueFormat_));
    if (!pixels) return false;
    art::PlaceholderArt::backdropInto(name, *pixels);
    e.owned.reset(SDL_CreateTexture(renderer_, opaqueFormat_, SDL_TEXTUREACCESS_STATIC, w, h));
    if (!e.owned || SDL_UpdateTexture(e.owned.get(), nullptr, pixels->pixels, pixels->pitch) != 0)
      return false;
  }
  e.draw.texture = e.owned.get();
  SDL_SetTextureBlendMode(e.draw.texture, SDL_BLENDMODE_BLEND);
  return true;
}

bool TextureCache::mayMake(long pixels) {
  if (pixels <= kSmallTexturePixels) return true;
  if (largeLimit_ == 0 || largeMade_ < largeLimit_) {
    ++largeMade_;
    madeLarge_ = true;
    return true;
  }
  ++postponed_;
  return false;
}

const DrawTexture* TextureCache::picture(std::string_view name, Vec2 size, bool repeatable) {
  const art::PictureRole r = role(name);
  bool pinned = false;
  if (auto it = pictures_.find(name); it != pictures_.end()) {
    const std::optional<std::string> stamp =
        it->second.placeholder ? loader_.art().pictureStamp(name, r) : std::nullopt;
    const bool fits = repeatable || it->second.draw.period == 0;
    if ((!stamp || *stamp == it->second.stamp) && fits) {
      it->second.lastUsed = frame_;
      return it->second.draw.texture ? &it->second.draw : nullptr;
    }
    // A placeholder that says what it no longer should (another language,
    // another cell showing the same picture) is drawn again, and so is one
    // held as a period of itself where it must be drawn whole (scaled or
    // turned).
    if (askingOnly_) return nullptr;
    pinned = it->second.pinned;
    pictures_.erase(it);
  }
  if (askingOnly_) return nullptr;
  const int w = sizeOr(size.x, 256);
  const int h = sizeOr(size.y, 256);
  if (!mayMake(static_cast<long>(w) * h)) return nullptr;
  Entry& e = pictures_[std::string(name)];
  e.lastUsed = frame_;
  e.pinned = pinned;
  bool made = false;
  // The cell pictures, the largest files, go straight into their textures;
  // the others through a decoded copy.
  const PngRows::Opened direct = fillFromPng(e, name, size.x >= 1 ? w : 0, size.y >= 1 ? h : 0);
  SurfacePtr file = direct == PngRows::Opened::NotOpaquePng
                        ? loader_.pictureFile(name, size.x >= 1 ? w : 0, size.y >= 1 ? h : 0)
                        : nullptr;
  if (direct == PngRows::Opened::Yes) {
    made = true;
  } else if (file) {
    made = fill(e, std::move(file), size.x >= 1 ? w : 0, size.y >= 1 ? h : 0);
  } else {
    e.placeholder = true;
    // Backdrops among the objects fill what they are given.
    e.draw.upright = r == art::PictureRole::Object && !art::PlaceholderArt::isBackdrop(name, r);
    e.stamp = loader_.art().pictureStamp(name, r).value_or(std::string());
    ++placeholdersDrawn_;
    // The menu's backdrop is written straight into its texture, cheapest of
    // all; other large placeholders are drawn where their texture keeps its
    // pixels; the rest on a canvas of their own.
    if (art::PlaceholderArt::isBackdrop(name, r)) made = fillBackdrop(e, name, w, h, repeatable);
    if (!made) {
      made = drawIntoTexture(e, w, h, true, 255,
                             [&](Canvas& c) { return loader_.art().pictureInto(c, name, r); });
    }
    if (!made) {
      const Canvas art = loader_.art().picture(name, r, w, h);
      made = fill(e, viewOf(art));
    }
  }
  if (!made) return nullptr;
  return &e.draw;
}

const DrawTexture* TextureCache::sprite(std::string_view name, Vec2 size) {
  const int w = sizeOr(size.x, 64);
  const int h = sizeOr(size.y, 64);
  auto key = std::make_tuple(std::string(name), w, h);
  const std::string stamp = loader_.art().spriteStamp(name);
  if (auto it = sprites_.find(key); it != sprites_.end()) {
    if (!it->second.placeholder || it->second.stamp == stamp) {
      it->second.lastUsed = frame_;
      return it->second.draw.texture ? &it->second.draw : nullptr;
    }
    if (askingOnly_) return nullptr;
    sprites_.erase(it);  // an item tile in the language the player left
  }
  if (askingOnly_) return nullptr;
  if (!mayMake(static_cast<long>(w) * h)) return nullptr;
  Entry& e = sprites_[key];
  e.lastUsed = frame_;
  bool made = false;
  if (SurfacePtr file = loader_.spriteFile(name)) {
    made = fill(e, std::move(file), size.x >= 1 ? w : 0, size.y >= 1 ? h : 0);
  } else {
    e.placeholder = true;
    e.stamp = stamp;
    ++placeholdersDrawn_;
    made = drawIntoTexture(e, w, h, art::PlaceholderArt::opaqueSprite(name), 255,
                           [&](Canvas& c) { return loader_.art().spriteInto(c, name); });
    if (!made) {
      const Canvas art = loader_.art().sprite(name, w, h);
      made = fill(e, viewOf(art));
    }
  }
  if (!made) return nullptr;
  return &e.draw;
}

const DrawTexture* TextureCache::sprite(std::string_view name, Vec2 size, std::uint8_t alpha) {
  if (alpha == 255) return sprite(name, size);
  const int w = sizeOr(size.x, 64);
  const int h = sizeOr(size.y, 64);
  auto key = std::make_tuple(std::string(name), w, h, static_cast<int>(alpha));
  const std::string stamp = loader_.art().spriteStamp(name);
  if (auto it = fadedSprites_.find(key); it != fadedSprites_.end()) {
    if (it->second.stamp == stamp) {
      it->second.lastUsed = frame_;
      return it->second.draw.texture ? &it->second.draw : nullptr;
    }
    if (askingOnly_) return nullptr;
    fadedSprites_.erase(it);
  }
  if (askingOnly_) return nullptr;
  if (!mayMake(static_cast<long>(w) * h)) return nullptr;
  Entry& e = fadedSprites_[key];
  e.lastUsed = frame_;
  e.stamp = stamp;
  // A placeholder is faded where it was drawn, not in a copy of it.
  const bool file = loader_.hasSpriteFile(name);
  if (!file &&
      drawIntoTexture(e, w, h, false, alpha, [&](Canvas& c) { return loader_.art().spriteInto(c, name); }))
    return &e.draw;
  std::optional<Canvas> art;
  SurfacePtr s;
  if (file) s = loader_.sprite(name, w, h);
  if (!s) {
    art.emplace(loader_.art().sprite(name, w, h));
    s = viewOf(*art);
  }
  if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return nullptr;
  for (int y = 0; y < s->h; ++y) {
    auto* row = static_cast<std::uint8_t*>(s->pixels) + static_cast<std::size_t>(y) * s->pitch;
    for (int x = 0; x < s->w; ++x)
      row[x * 4 + 3] = static_cast<std::uint8_t>((row[x * 4 + 3] * alpha + 127) / 255);
  }
  if (!fill(e, std::move(s))) return nullptr;
  return &e.draw;
}

const DrawTexture* TextureCache::text(const std::string& text, int pixelSize, int wrapWidth, TextAlign align,
                                      bool outline, bool bold) {
  TextKey key{text, pixelSize, wrapWidth, static_cast<int>(align), outline, bold};
  if (auto it = texts_.find(key); it != texts_.end()) {
    it->second.lastUsed = frame_;
    return it->second.draw.texture ? &it->second.draw : nullptr;
  }
  if (askingOnly_) return nullptr;
  // About the size of the lines it will take, without laying them out.
  if (!mayMake(static_cast<long>(pixelSize) * pixelSize * static_cast<long>(text.size()) / 2)) return nullptr;
  Entry& e = texts_[key];
  e.lastUsed = frame_;
  const int wrapAlign = align == TextAlign::Left    ? TTF_WRAPPED_ALIGN_LEFT
                        : align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                    : TTF_WRAPPED_ALIGN_CENTER;
  SurfacePtr fillText =
      fonts_.render(text, pixelSize, SDL_Color{255, 255, 255, 255}, bold, wrapWidth, wrapAlign);
  if (!fillText) return nullptr;
  if (outline) {
    const int rim = std::max(1, pixelSize / 14);
    SurfacePtr rimText =
        fonts_.render(text, pixelSize, SDL_Color{20, 20, 28, 200}, bold, wrapWidth, wrapAlign, rim);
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

std::string TextureCache::pictureLabel(std::string_view name) const {
  // Asked before the frame makes its pictures: a picture not made yet is
  // drawn from its file when there is one.
  auto it = pictures_.find(name);
  const bool placeholder = it == pictures_.end() ? !loader_.hasPictureFile(name) : it->second.placeholder;
  if (!placeholder) return {};
  return loader_.art().label(name, role(name));
}

void TextureCache::beginFrame() {
  ++frame_;
  largeMade_ = 0;
  postponed_ = 0;
}

void TextureCache::releaseUnasked() {
  // Texts stay to the frame's end: the names under placeholder pictures are
  // asked for only while the frame is drawn.
  trim(dropUnused(pictures_, frame_) + dropUnused(fadedSprites_, frame_) +
       dropUnused(sprites_, frame_, kSmallTexturePixels));
}

void TextureCache::endFrame() {
  // Drawing a large placeholder or decoding a picture leaves the heap
  // holes its working buffers came from, as dropping textures does.
  const std::size_t made = madeLarge_ ? kTrimBytes : 0;
  madeLarge_ = false;
  trim(made + dropUnused(pictures_, frame_) + dropUnused(fadedSprites_, frame_) + dropUnused(texts_, frame_) +
       dropUnused(sprites_, frame_, kSmallTexturePixels) + dropIdleSmall(sprites_, frame_, kIdleSmallBytes));
}

void TextureCache::trim(std::size_t released) {
#ifdef __GLIBC__
  // A picture's pixels, and the buffers it was decoded and converted in,
  // come from the heap once the allocator has seen a few come and go; freed
  // between longer-lived blocks they stay resident, and the heap creeps up
  // cell by cell. Handing whole free pages back keeps memory to what is
  // shown.
  if (released >= kTrimBytes) malloc_trim(0);
#else
  (void)released;
#endif
}

void TextureCache::pin(std::string_view name, Vec2 size) {
  picture(name, size);
  if (auto it = pictures_.find(name); it != pictures_.end()) it->second.pinned = true;
}

void TextureCache::unpinAll() {
  for (auto& [name, e] : pictures_) e.pinned = false;
}

}  // namespace wobblix::engine::sdl
