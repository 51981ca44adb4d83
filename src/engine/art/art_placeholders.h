// art_placeholders.h -- pictures and sprites drawn at load time for every
// asset that assets/ does not hold, so the game is whole without any art
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/placeholder_glyphs.h"
#include "engine/sdl/sdl_canvas.h"
#include "engine/sdl/sdl_handles.h"

namespace wobblix::engine {
class Localization;
}

namespace wobblix::engine::sdl {
class FontSet;
}

namespace wobblix::engine::art {

// The art draws on the desktop backend's surfaces and with its fonts.
using sdl::Canvas;
using sdl::FontSet;
using sdl::Point;
using sdl::Rgba;
using sdl::SurfacePtr;

// What a picture shows, which decides the look of its placeholder.
enum class PictureRole {
  Cell,     // a full-screen cell picture (the screen writes its words over it)
  Costume,  // a costume of the boy: a simple figure
  Object,   // a scene object, active object or floor picture: its emoji, or a tile
  Panel,    // a help panel picture: a sheet of paper with a question mark
};

// The colours of a cell's placeholder picture, all derived from the key alone
// so a test (or a player comparing two screens) can tell cells apart.
struct CellPalette {
  Rgba wall;   // the upper part of the picture
  Rgba floor;  // the lower part, below the horizon
  Rgba ink;    // the key's letters
};

// A cell picture's size when the element showing it has none.
inline constexpr int kCellPictureWidth = 1280;
inline constexpr int kCellPictureHeight = 720;
// The horizon of a cell picture h pixels high: rows from here down are floor.
[[nodiscard]] constexpr int cellHorizon(int h) {
  return h * 25 / 36;
}

// A stable hash of a name, the seed of every derived colour and tone.
[[nodiscard]] std::uint32_t nameHash(std::string_view name);

// A calm (pale, low-saturation) colour derived from a name; equal names give
// equal colours and different names almost always visibly different ones.
[[nodiscard]] Rgba placeholderColor(std::string_view name);
[[nodiscard]] CellPalette cellPalette(std::string_view key);

// Where the drawn art comes from (the asset loader): a place's backdrop and a
// drawing (costume, object) by name, each at the size asked; nullptr where
// there is none or its file was refused. Nothing is kept: a full-size
// backdrop held for the next cell would sit beside the two pictures of a
// cross-fade, so the caller lets it go as soon as it has been copied.
class ArtSource {
 public:
  virtual ~ArtSource() = default;
  virtual SurfacePtr placeBackdrop(std::string_view place, int w, int h) = 0;
  virtual SurfacePtr pictureFile(std::string_view name, int w, int h) = 0;
  // A drawing pictureFile() gave, handed back once it has been copied: the
  // same picture asked again in this frame (the boy composed into a cell and
  // standing in it) need not be drawn twice. A source may drop it.
  virtual void handBack(std::string_view name, int w, int h, SurfacePtr drawn) {
    (void)name, (void)w, (void)h, (void)drawn;
  }
};

// A drawing laid over a cell's backdrop: its picture (a costume or a thing)
// at x, y, w × h, and where it stands on a soft light disc, the disc.
struct CellLayer {
  std::string name;
  PictureRole role = PictureRole::Object;  // which placeholder stands in for a missing file
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
  bool disc = false;
  float cx = 0;
  float cy = 0;
  float r = 0;
};

// What a cell's drawn picture is made of, read from the content: its
// place's backdrop, whole or seen nearer, dimmed for a frame, and the
// drawings over it, bottom first.
struct CellPlan {
  std::string place;
  bool near = false;
  std::uint8_t dim = 0;  // 0: the place as it is
  std::vector<CellLayer> layers;
};

// Draws the placeholders. fonts may be nullptr or unusable: shapes are then
// drawn without their text. Every call draws afresh; callers cache, and ask
// the stamps whether a kept drawing still says the right words.
class PlaceholderArt {
 public:
  explicit PlaceholderArt(FontSet* fonts) : fonts_(fonts) {}

  // The words the placeholders show, in the tables' current language: the
  // display names of the content. nullptr (the start):
  // pictures without words. The tables outlive the art.
  // Set again when the tables gained words (the names and places, read
  // after the first frame): what was drawn before them is drawn again.
  void setTexts(const Localization* texts) {
    texts_ = texts;
    ++textsSet_;
  }
  // Called when a face was added or replaced (the emoji face, fetched after
  // the first frame on the web): what was drawn without it is drawn again.
  void facesChanged() { ++facesSet_; }
  // Which emoji an item or object shows (loaded by the owner).
  PlaceholderGlyphs& glyphs() { return glyphs_; }
  [[nodiscard]] const PlaceholderGlyphs& glyphs() const { return glyphs_; }
  // The drawn art a cell picture is composed from: its place's backdrop,
  // and for a frame without the boy what the "pictures" of scenes.json say.
  // nullptr (the start): the flat placeholder. The source outlives the art.
  void setSource(ArtSource* source) { source_ = source; }
  // Where the player is, which tells a cell picture's place: the level, the
  // cell, and the picture it shows. level 0: the menus.
  void setScene(int level, std::string cellKey, std::string cellPicture);
  // What a drawing of the picture depends on besides its name and size:
  // when the stamp differs from the one it was drawn under, it is redrawn.
  // std::nullopt: any drawing of it will do (a cell picture still fading
  // out after the player has moved on keeps what it said).
  [[nodiscard]] std::optional<std::string> pictureStamp(std::string_view name, PictureRole role) const;
  // The stamp of a cell picture drawn from its place while the player is in
  // that level's cell.
  [[nodiscard]] std::string cellStamp(int level, std::string_view cell) const;
  // The level setScene gave, and how many times the texts were set: what a
  // cell's drawn picture depends on besides its key and size.
  [[nodiscard]] int level() const { return level_; }
  [[nodiscard]] int textsVersion() const { return textsSet_; }

  // The plan of a level's cell picture of w × h when it is drawn from its
  // place (nullopt: no texts, no source or no place), the same for every
  // caller: a cell composed ahead of its frame is the one composed in it.
  [[nodiscard]] std::optional<CellPlan> planCell(int level, std::string_view key, int w, int h) const;
  // The backdrop over the whole canvas as the plan sees it (whole or
  // nearer, dimmed); false, with nothing drawn, when it is not a full RGBA32
  // picture. Neither this nor paintLayer needs the fonts or the content,
  // so any thread may paint.
  static bool paintPlace(Canvas& c, const CellPlan& plan, const SDL_Surface* backdrop);
  // A layer's drawing (RGBA32) over the canvas.
  static void paintLayer(Canvas& c, const CellLayer& layer, const SDL_Surface* drawing);
  // The placeholder of a layer whose picture has no file.
  [[nodiscard]] Canvas layerPlaceholder(const CellLayer& layer) const;
  [[nodiscard]] std::string spriteStamp(std::string_view name) const;
  // The name a placeholder picture shows upright under itself, where no
  // button covers it (a scene object's display name); "" for none.
  [[nodiscard]] std::string label(std::string_view name, PictureRole role) const;
  // A content name as the player reads it, in the current language.
  [[nodiscard]] std::string displayName(std::string_view name) const;

  // Where an item tile of w × h writes its name (x, y, w, h), and the sizes
  // it writes it at: 16 pixels or more, the least a phone player reads
  // easily, except a name with one word too long for the box, which shrinks
  // to fit whole rather than being cut.
  struct Box {
    float x, y, w, h;
  };
  [[nodiscard]] static Box itemNameBox(int w, int h);
  static constexpr int kItemNameMin = 16;
  static constexpr int kItemNameLeast = 11;
  static constexpr int kItemNameMax = 20;

  // A picture of the given role, w × h pixels (the size of the element that
  // shows it); a cell picture without a size is the full virtual screen.
  [[nodiscard]] Canvas picture(std::string_view name, PictureRole role, int w, int h) const;
  // Whether the picture's placeholder is a backdrop, which backdropInto
  // writes straight into a texture's pixels: the menu's backdrop is the
  // largest picture of the first frame, and a canvas between would cost a
  // full-screen buffer, its conversion and its page faults.
  [[nodiscard]] static bool isBackdrop(std::string_view name, PictureRole role);
  // That backdrop, filling the surface, which has four bytes a pixel in any
  // format and needs no lock; the same pixels as picture() draws.
  static void backdropInto(std::string_view name, SDL_Surface& target);
  // Every row of a backdrop repeats itself after this many pixels (two of
  // its diagonal bands), whatever its width: a surface this wide, or a whole
  // number of times it, holds all there is of it.
  static constexpr int kBackdropPeriod = 48;
  // An atlas sprite, chosen by its name: the arrows, the hand, the sound
  // toggles, inventory items, and simple shapes for the rest.
  [[nodiscard]] Canvas sprite(std::string_view name, int w, int h) const;
  // The same drawings into a cleared canvas of the size wanted, for those
  // that need no canvas of their own (cell pictures, backdrops and most
  // sprites): false, with nothing drawn, for the others. A large one is so
  // drawn straight into its texture.
  bool pictureInto(Canvas& c, std::string_view name, PictureRole role) const;
  bool spriteInto(Canvas& c, std::string_view name) const;
  // Whether a sprite's placeholder is likely to cover all of its box (a
  // backdrop); only a guess, which spares drawing it twice.
  [[nodiscard]] static bool opaqueSprite(std::string_view name);

 private:
  [[nodiscard]] Canvas cellPicture(std::string_view key, int w, int h) const;
  void cellPictureInto(Canvas& c, std::string_view key) const;
  // The cell's drawn picture: its place's backdrop and what a frame shows
  // over it. false, with nothing drawn, when the place has no backdrop.
  bool composeCell(Canvas& c, std::string_view key) const;
  [[nodiscard]] Canvas costume(std::string_view name, int w, int h) const;
  [[nodiscard]] Canvas object(std::string_view name, int w, int h) const;
  [[nodiscard]] Canvas panel(std::string_view name, int w, int h) const;
  [[nodiscard]] Canvas itemTile(std::string_view name, int w, int h) const;
  [[nodiscard]] Canvas labelledBox(std::string_view name, int w, int h, Rgba fill) const;
  // The look-table picture of a name drawn into the box (emoji scaled to
  // fit, on a tinted ground when the table gives a colour); false when the
  // name has no emoji or the font cannot draw it.
  bool glyphInto(Canvas& c, std::string_view name, float x, float y, float w, float h) const;

  // Text centred in the box, as large as fits up to maxSize pixels.
  void text(Canvas& c, std::string_view s, float x, float y, float w, float h, Rgba color, int maxSize,
            bool bold, bool wrap) const;

  // What the words drawn now depend on: the language, which tables, and
  // which faces.
  [[nodiscard]] std::string words() const;

  FontSet* fonts_;
  ArtSource* source_ = nullptr;
  int level_ = 0;
  std::string cell_;
  std::string cellPicture_;
  const Localization* texts_ = nullptr;
  int textsSet_ = 0;
  int facesSet_ = 0;
  PlaceholderGlyphs glyphs_;
};

// An RGBA32 surface holding a copy of the canvas; nullptr when out of memory.
[[nodiscard]] SurfacePtr toSurface(const Canvas& c);
// The same, taking the canvas's own pixels instead of copying them.
[[nodiscard]] SurfacePtr toSurface(Canvas&& c);

}  // namespace wobblix::engine::art
