// font_list.cpp -- reading the list of font files
#include "engine/font_list.h"

#include <nlohmann/json.hpp>

#include "engine/json_file.h"

namespace wobblix::engine {

using nlohmann::json;

namespace {

// Turns the JSON list of font files into a FontList. load() reads the file, parse() walks its
// top-level entries and readFace() checks one face at a time. The result is built in a local list
// and moved out only once everything has passed, so a failed parse leaves the caller's list as it
// was.
bool readFace(const json& j, FontFace* out, std::string* fault) {
  if (!j.is_object()) {
    *fault = "a face must be an object with 'regular' and 'package'";
    return false;
  }
  for (const auto& [key, value] : j.items()) {
    if (key != "regular" && key != "bold" && key != "package") {
      *fault = "a face has the unknown entry " + quotedName(key);
      return false;
    }
    if (!value.is_string()) {
      *fault = "the face's " + quotedName(key) + " must be a text";
      return false;
    }
  }
  // The loop above has shown every value to be a string, so get cannot throw here. contains() must
  // come first, since operator[] on a const object needs the key to exist.
  if (!j.contains("regular") || j["regular"].get<std::string>().empty() || !j.contains("package")) {
    *fault = "a face must name its 'regular' file and its 'package'";
    return false;
  }
  out->regular = j["regular"].get<std::string>();
  out->bold = j.value("bold", std::string());
  out->package = j["package"].get<std::string>();
  return true;
}

}  // namespace

bool FontList::parse(std::string_view source, std::string_view fileName, FontList* out, std::string* error) {
  JsonFile file(fileName, error);
  json doc;
  if (!file.parse(source, &doc)) return false;
  std::string fault;
  if (!doc.is_object()) return file.fail("the top level must be an object");
  FontList list;
  for (const auto& [key, value] : doc.items()) {
    // A "//" entry serves as a remark: its value is skipped unchecked, while other unknown keys
    // are refused.
    if (key == "//") continue;
    if (key == "text") {
      if (!value.is_array() || value.empty()) return file.fail("'text' must be a list of faces");
      for (const json& face : value) {
        FontFace f;
        if (!readFace(face, &f, &fault)) return file.fail(fault);
        list.text.push_back(std::move(f));
      }
    } else if (key == "emoji") {
      if (!readFace(value, &list.emoji, &fault)) return file.fail(fault);
    } else {
      return file.fail("unknown entry " + quotedName(key));
    }
  }
  // Catches a file without any 'text' key, which the loop never sees; 'emoji' may be absent and
  // then stays a default face.
  if (list.text.empty()) return file.fail("'text' must be a list of faces");
  *out = std::move(list);
  return true;
}

bool FontList::load(const std::string& assetsDir, FontList* out, std::string* error) {
  const std::string path = assetsDir + "/" + std::string(kFile);
  std::string text;
  if (!readTextFile(path, &text, error)) return false;
  return parse(text, path, out, error);
}

FontList FontList::shipped() {
  FontList list;
#ifdef WOBBLIX_ASSETS_DIR
  // The error text is dropped, so callers see a failed load, or a build without the macro, only as
  // an empty list.
  if (!load(WOBBLIX_ASSETS_DIR, &list, nullptr)) list = FontList{};
#endif
  return list;
}

}  // namespace wobblix::engine
