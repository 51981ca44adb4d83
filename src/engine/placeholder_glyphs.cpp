// placeholder_glyphs.cpp -- reading the table of placeholder pictures
#include "engine/placeholder_glyphs.h"

#include <filesystem>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/json_file.h"

namespace wobblix::engine {

using nlohmann::json;

namespace {

// Turns the JSON table of placeholder pictures into a map by content name. loadFolder looks for
// the file and reads its text, parse checks that text and builds a new map on the side, and
// parseColor decodes one colour string. The map in use is replaced only after the last entry has
// passed, so a fault anywhere in the text leaves the earlier looks in force.
bool parseColor(const std::string& s, PlaceholderLook* out) {
  if (s.size() != 7 || s[0] != '#') return false;
  auto hex = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  int v[6];
  for (int i = 0; i < 6; ++i) {
    v[i] = hex(s[static_cast<std::size_t>(i) + 1]);
    if (v[i] < 0) return false;
  }
  // High digit times 16 plus low digit: "#a0b1c2" gives r = 10 * 16 + 0 = 160, g = 177, b = 194.
  // All six digits have passed by now, so a bad string leaves *out untouched.
  out->r = static_cast<std::uint8_t>(v[0] * 16 + v[1]);
  out->g = static_cast<std::uint8_t>(v[2] * 16 + v[3]);
  out->b = static_cast<std::uint8_t>(v[4] * 16 + v[5]);
  out->hasColor = true;
  return true;
}

}  // namespace

bool PlaceholderGlyphs::loadFolder(const std::string& assetsDir, std::string* error) {
  const std::string path = assetsDir + "/" + std::string(kFile);
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    looks_.clear();
    return true;
  }
  std::string text;
  if (!readTextFile(path, &text, error)) return false;
  return parse(text, path, error);
}

bool PlaceholderGlyphs::parse(std::string_view source, std::string_view fileName, std::string* error) {
  JsonFile file(fileName, error);
  json doc;
  if (!file.parse(source, &doc)) return false;
  std::string fault;
  if (!doc.is_object() || doc.size() != 1 || !doc.contains("pictures") || !doc["pictures"].is_object())
    return file.fail("the top level must be an object with only 'pictures'");
  std::map<std::string, PlaceholderLook, std::less<>> looks;
  for (const auto& [name, entry] : doc["pictures"].items()) {
    const std::string where = "picture " + quotedName(name);
    if (!entry.is_object()) return file.fail(where + " must be an object");
    PlaceholderLook look;
    // An entry with no keys passes and gives a look without glyph or colour.
    for (const auto& [key, value] : entry.items()) {
      if (key == "glyph" && value.is_string() && !value.get<std::string>().empty()) {
        look.glyph = value.get<std::string>();
      } else if (key == "color" && value.is_string()) {
        if (!parseColor(value.get<std::string>(), &look))
          return file.fail(where + ": 'color' must look like \"#a0b1c2\"");
      } else {
        return file.fail(where + " has the unknown or empty entry " + quotedName(key));
      }
    }
    looks[name] = std::move(look);
  }
  // This ends the life of the old entries, so a pointer from an earlier find must not be used past
  // here.
  looks_ = std::move(looks);
  return true;
}

const PlaceholderLook* PlaceholderGlyphs::find(std::string_view name) const {
  auto it = looks_.find(name);
  return it == looks_.end() ? nullptr : &it->second;
}

}  // namespace wobblix::engine
