// placeholder_glyphs.h -- which picture the placeholder of an item or scene
// object shows, by content name, read from assets/placeholder_glyphs.json
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace wobblix::engine {

// {"pictures": {CONTENT NAME: {"glyph": EMOJI, "color": "#RRGGBB"}, ...}}
// glyph: one or more pictures of the emoji font, drawn side by side; a name
// without one is drawn as a tile. color: the tile's colour, or the tint of
// the ground behind the glyph (four keys that differ only in colour).
struct PlaceholderLook {
  std::string glyph;
  bool hasColor = false;
  std::uint8_t r = 0, g = 0, b = 0;
};

class PlaceholderGlyphs {
 public:
  static constexpr std::string_view kFile = "placeholder_glyphs.json";

  // Reads "<assetsDir>/placeholder_glyphs.json"; a missing file leaves the
  // table empty. On a fault returns false, keeps the old table and sets
  // *error to one line naming the file.
  bool loadFolder(const std::string& assetsDir, std::string* error);
  bool parse(std::string_view json, std::string_view fileName, std::string* error);

  // nullptr when the table has no entry for the name.
  [[nodiscard]] const PlaceholderLook* find(std::string_view name) const;
  [[nodiscard]] const std::map<std::string, PlaceholderLook, std::less<>>& all() const { return looks_; }

 private:
  std::map<std::string, PlaceholderLook, std::less<>> looks_;
};

}  // namespace wobblix::engine
