// sdl_textures.h -- the GPU (or software) textures of pictures, sprites and texts
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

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
  // Above 0: the texture is the picture's first `period` columns, which
  // repeat across its whole width (kept is then the texture's own size); it
  // may only be drawn unscaled and unturned, one copy per period.
  int period = 0;
  // A placeholder standing in for a missing object picture: drawn upright
  // and wholly on the screen (uprightOnScreen), where a real picture is
  // drawn exactly as the content places it.
  bool upright = false;
};

// Makes textures on first use and forgets them when they go unused, so
// memory follows what the screen shows, not how much of a level was seen.
// Pictures, texts and large sprites (a panel, a board, a full-screen
// backdrop) are released before the first drawn frame that does not use
// them makes anything new (a cell picture once the cross-fade has covered it
// or faded it out); small sprites (icons and buttons, shared by every
// screen) are kept up to kIdleSmallBytes of them.
// Counting frames, not seconds, keeps a fast scripted walk as lean as a
// player's.
class TextureCache {
 public:
  // Releasing at least this much texture memory in a frame hands free heap
  // pages back to the system.
  static constexpr std::size_t kTrimBytes = 256 * 1024;
  static constexpr long kSmallTexturePixels = 128 * 128;
  // Small sprites not drawn lately are kept up to this many bytes, so a
  // game with many items holds as much of them as a small one.
  static constexpr std::size_t kIdleSmallBytes = 256 * 1024;

  TextureCache(SDL_Renderer* renderer, AssetLoader& loader, FontSet& fonts);

  // The role that decides a picture's placeholder; unnamed ones are guessed
  // from the name (a cell key, a costume "Boy…", else an object).
  void setRole(const std::string& pictureName, art::PictureRole role) { roles_[pictureName] = role; }
  [[nodiscard]] art::PictureRole role(std::string_view pictureName) const;

  // size: the element's size in virtual pixels, the placeholder's size
  // (0 × 0: a default). nullptr only when the texture cannot be made.
  // repeatable: the picture is drawn at exactly its size in output pixels,
  // unturned and whole, so it may come as a DrawTexture with a period; one
  // that is not gets the whole picture (and replaces such a one).
  const DrawTexture* picture(std::string_view name, Vec2 size, bool repeatable = false);
  const DrawTexture* sprite(std::string_view name, Vec2 size);
  // The sprite with its alpha multiplied by alpha / 255 (255: the sprite
  // itself). SDL's software renderer blends a texture that has an alpha
  // channel under an alpha modulation several times slower than one
  // without, so an element that sits still at a partial alpha is drawn from
  // a faded copy. Copies go as pictures do, at the first frame without them.
  const DrawTexture* sprite(std::string_view name, Vec2 size, std::uint8_t alpha);
  // White text (tint it through the colour modulation), pixelSize high,
  // wrapped at wrapWidth pixels when above 0. outline adds a dark rim that
  // keeps light text readable over any picture. Line breaks in the text
  // start new lines.
  const DrawTexture* text(const std::string& text, int pixelSize, int wrapWidth, TextAlign align,
                          bool outline, bool bold = false);
  [[nodiscard]] FontSet& fonts() { return fonts_; }

  // The name a picture drawn as a placeholder shows under itself (see
  // PlaceholderArt::label); "" for a picture from a file.
  [[nodiscard]] std::string pictureLabel(std::string_view name) const;

  // Around every drawn frame: what the frame asks for counts as used now;
  // after it, what the frame did not ask for is released.
  void beginFrame();
  void endFrame();
  // While set, the calls above return only what is made already (counting
  // it as used) and make nothing. A frame first asks so for all it will
  // draw, then releaseUnasked() lets go of the large textures the last
  // frame drew and this one will not, before any new one is made: leaving
  // the menus for a level then holds the menus' backdrops or the level's
  // pictures, not both at once.
  void setAskingOnly(bool on) { askingOnly_ = on; }
  void releaseUnasked();
  // Drops every text made so far, so the next frames draw them afresh (a
  // face they lacked has arrived).
  void forgetTexts() { texts_.clear(); }

  // While above 0, a frame makes at most this many textures larger than
  // kSmallTexturePixels that it has not got yet: the rest it asks for are
  // not made (the calls return nullptr) and counted in postponed(), to be
  // made by the next frame. Small ones (icons) cost next to nothing and are
  // always made. The desktop game's first frame makes one, so the window
  // shows the menu's backdrop and corner buttons before its large
  // placeholders are drawn. A count, not a time: what a frame holds does
  // not depend on how busy the machine is. 0: no limit.
  void setLargeMakingLimit(std::size_t count) { largeLimit_ = count; }
  // Textures the last drawn frame left for later.
  [[nodiscard]] std::size_t postponed() const { return postponed_; }

  // Makes the picture now and keeps it, drawn or not, until unpinAll().
  // For measuring what loading a whole level up front would cost.
  void pin(std::string_view name, Vec2 size);
  void unpinAll();

  [[nodiscard]] std::size_t pictureCount() const { return pictures_.size(); }
  [[nodiscard]] std::size_t textCount() const { return texts_.size(); }
  [[nodiscard]] std::size_t spriteCount() const { return sprites_.size(); }
  // How many pictures and sprites the placeholder art has drawn so far.
  [[nodiscard]] std::size_t placeholdersDrawn() const { return placeholdersDrawn_; }

 private:
  struct Entry {
    DrawTexture draw;
    TexturePtr owned;
    bool placeholder = false;    // drawn by the placeholder art, not read from a file
    std::string stamp;           // the words it was drawn with (PlaceholderArt's stamps)
    std::uint64_t lastUsed = 0;  // the last frame that drew it
    bool pinned = false;
  };
  using TextKey = std::tuple<std::string, int, int, int, bool, bool>;

  // Whether the limit lets one more texture of that many pixels be made
  // now; counts the ones it does not.
  bool mayMake(long pixels);
  // Hands free heap pages back after that many bytes of textures went.
  static void trim(std::size_t released);

  // drawnWidth × drawnHeight: the size the picture is drawn at, which the
  // software renderer gets it at (0 × 0: its own).
  bool fill(Entry& e, SurfacePtr surface, int drawnWidth = 0, int drawnHeight = 0);
  // A picture file that is a PNG without transparency, decoded straight
  // into the software renderer's texture: Yes (made), NotOpaquePng (make it
  // from pictureFile()), Refused (drawn as its placeholder).
  PngRows::Opened fillFromPng(Entry& e, std::string_view name, int drawnWidth, int drawnHeight);
  // A large placeholder drawn where the software renderer's texture keeps
  // its pixels: no canvas of its size is held beside the texture while it
  // is made. opaque: in the format without transparency, and only if every
  // pixel comes out opaque; else in the one with it, faded to fade, only if
  // some pixel is not, and cut to its visible part as fill() cuts. False,
  // with nothing made, when it cannot be so (draw() drew nothing, another
  // renderer): it is then drawn on a canvas of its own.
  bool drawIntoTexture(Entry& e, int w, int h, bool opaque, std::uint8_t fade,
                       const std::function<bool(Canvas&)>& draw);
  // A backdrop placeholder w × h, written into the texture's own pixels;
  // repeatable: only as many columns as make a whole number of its periods
  // (a full-screen texture's fresh pages cost more than the rest of the
  // menu's first frame).
  bool fillBackdrop(Entry& e, std::string_view name, int w, int h, bool repeatable);

  SDL_Renderer* renderer_;
  // Textures are made in the formats the renderer copies fastest: opaque
  // ones in the window's own format, with no alpha channel, so they copy
  // row by row and fade through the quick constant-alpha blend; the others
  // in the window's layout with an alpha channel.
  Uint32 opaqueFormat_ = SDL_PIXELFORMAT_ARGB8888;
  Uint32 alphaFormat_ = SDL_PIXELFORMAT_ARGB8888;
  std::vector<Uint32> formats_;  // the renderer's texture formats
  bool software_ = false;        // a streaming texture is the renderer's own surface, written in place
  AssetLoader& loader_;
  FontSet& fonts_;
  std::uint64_t frame_ = 0;  // frames drawn so far
  bool askingOnly_ = false;
  std::size_t largeLimit_ = 0;
  std::size_t largeMade_ = 0;  // this frame
  std::size_t postponed_ = 0;
  bool madeLarge_ = false;  // this frame made a texture above kSmallTexturePixels
  std::size_t placeholdersDrawn_ = 0;
  std::map<std::string, art::PictureRole, std::less<>> roles_;
  std::map<std::string, Entry, std::less<>> pictures_;
  std::map<std::tuple<std::string, int, int>, Entry> sprites_;
  std::map<std::tuple<std::string, int, int, int>, Entry> fadedSprites_;
  std::map<TextKey, Entry> texts_;
};

}  // namespace wobblix::engine::sdl
