// sdl_textures.h -- the GPU (or software) textures of pictures, sprites and texts
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/sdl/sdl_assets.h"
#include "engine/sdl/sdl_handles.h"
#include "engine/widgets.h"

namespace wobblix::engine::sdl {

class FontSet;

struct DrawTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;  // pixels of the whole picture
  int height = 0;
  // The part of the picture the texture holds (its see-through margins are
  // cut off, since blending them costs as much as blending anything);
  // texture pixel (0, 0) is picture pixel (kept.x, kept.y).
  SDL_Rect kept{0, 0, 0, 0};
  bool opaque = false;  // every pixel fully opaque: it hides whatever is below
};

// Makes textures on first use and forgets them when they go unused, so
// memory follows what the screen shows, not how much of a level was seen.
// Pictures and texts are released once the last kReleaseFrames frames
// (a second and a half of moving screen) have not drawn them; sprites
// (small, few, shared by every screen) are kept. A still screen draws no
// frames, and keeps what it has.
class TextureCache {
 public:
  static constexpr std::uint64_t kReleaseFrames = 90;

  TextureCache(SDL_Renderer* renderer, AssetLoader& loader, FontSet& fonts);

  // The role that decides a picture's placeholder; unnamed ones are guessed
  // from the name (a cell key, a costume "Boy…", else an object).
  void setRole(const std::string& pictureName, PictureRole role) { roles_[pictureName] = role; }
  [[nodiscard]] PictureRole role(std::string_view pictureName) const;

  // size: the element's size in virtual pixels, the placeholder's size
  // (0 × 0: a default). nullptr only when the texture cannot be made.
  const DrawTexture* picture(std::string_view name, Vec2 size);
  const DrawTexture* sprite(std::string_view name, Vec2 size);
  // White text (tint it through the colour modulation), pixelSize high,
  // wrapped at wrapWidth pixels when above 0. outline adds a dark rim that
  // keeps light text readable over any picture.
  const DrawTexture* text(const std::string& text, int pixelSize, int wrapWidth, TextAlign align,
                          bool outline);

  // Around every drawn frame: what the frame asks for counts as used now;
  // after it, what no frame asked for lately is released.
  void beginFrame();
  void endFrame();

  [[nodiscard]] std::size_t pictureCount() const { return pictures_.size(); }
  [[nodiscard]] std::size_t textCount() const { return texts_.size(); }
  [[nodiscard]] std::size_t spriteCount() const { return sprites_.size(); }

 private:
  struct Entry {
    DrawTexture draw;
    TexturePtr owned;
    std::uint64_t lastUsed = 0;  // the last frame that drew it
  };
  using TextKey = std::tuple<std::string, int, int, int, bool>;

  bool fill(Entry& e, SurfacePtr surface);

  SDL_Renderer* renderer_;
  AssetLoader& loader_;
  FontSet& fonts_;
  std::uint64_t now_ = 0;  // frames begun
  Uint32 windowFormat_ = SDL_PIXELFORMAT_RGB888;
  std::map<std::string, PictureRole, std::less<>> roles_;
  std::map<std::string, Entry, std::less<>> pictures_;
  std::map<std::tuple<std::string, int, int>, Entry> sprites_;
  std::map<TextKey, Entry> texts_;
};

}  // namespace wobblix::engine::sdl
