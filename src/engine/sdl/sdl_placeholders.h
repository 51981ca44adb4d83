// sdl_placeholders.h -- pictures and sprites drawn at load time for every
// asset that assets/ does not hold, so the game is whole without any art
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/sdl/sdl_canvas.h"
#include "engine/sdl/sdl_handles.h"

namespace wobblix::engine::sdl {

class FontSet;

// What a picture shows, which decides the look of its placeholder.
enum class PictureRole {
  Cell,     // a full-screen cell picture: its key, large, on a calm colour
  Costume,  // a costume of the boy: a simple figure
  Object,   // a scene object, active object or floor picture: a labelled shape
  Panel,    // a help panel picture: a sheet of paper with its name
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

// The text an item tile or object label shows: the name without its level
// prefix ("1-"), hyphens and underscores as spaces.
[[nodiscard]] std::string displayName(std::string_view name);

// Draws the placeholders. fonts may be nullptr or unusable: shapes are then
// drawn without their text. Every call draws afresh; callers cache.
class PlaceholderArt {
 public:
  explicit PlaceholderArt(FontSet* fonts) : fonts_(fonts) {}

  // A picture of the given role, w × h pixels (the size of the element that
  // shows it); a cell picture without a size is the full virtual screen.
  [[nodiscard]] Canvas picture(std::string_view name, PictureRole role, int w, int h) const;
  // An atlas sprite, chosen by its name: the arrows, the hand, the sound
  // toggles, inventory items, and simple shapes for the rest.
  [[nodiscard]] Canvas sprite(std::string_view name, int w, int h) const;

 private:
  [[nodiscard]] Canvas cellPicture(std::string_view key, int w, int h) const;
  [[nodiscard]] Canvas costume(std::string_view name, int w, int h) const;
  [[nodiscard]] Canvas object(std::string_view name, int w, int h) const;
  [[nodiscard]] Canvas panel(std::string_view name, int w, int h) const;
  [[nodiscard]] Canvas itemTile(std::string_view name, int w, int h) const;
  [[nodiscard]] Canvas labelledBox(std::string_view name, int w, int h, Rgba fill) const;

  // Text centred in the box, as large as fits up to maxSize pixels.
  void text(Canvas& c, std::string_view s, float x, float y, float w, float h, Rgba color, int maxSize,
            bool bold, bool wrap) const;

  FontSet* fonts_;
};

// An RGBA32 surface holding a copy of the canvas; nullptr when out of memory.
[[nodiscard]] SurfacePtr toSurface(const Canvas& c);

}  // namespace wobblix::engine::sdl
