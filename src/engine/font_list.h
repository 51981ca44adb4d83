// font_list.h -- the fonts the game draws with, read from assets/fonts.json,
// the one list every backend, packager and test takes them from
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wobblix::engine {

struct FontFace {
  std::string regular;  // a font file
  std::string bold;     // "" when the face has no bold file
  std::string package;  // the Debian package that installs the files
};

struct FontList {
  static constexpr std::string_view kFile = "fonts.json";

  // In the order a text tries them: the first face that has every letter of
  // a text draws it.
  std::vector<FontFace> text;
  FontFace emoji;  // the colour pictures of the placeholders; regular "" when none

  // Reads "<assetsDir>/fonts.json". On a fault returns false and sets
  // *error to one line naming the file.
  static bool load(const std::string& assetsDir, FontList* out, std::string* error);
  static bool parse(std::string_view json, std::string_view fileName, FontList* out, std::string* error);
  // The list of the shipped assets folder; empty when that cannot be read.
  static FontList shipped();
};

}  // namespace wobblix::engine
