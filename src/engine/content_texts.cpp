// content_texts.cpp -- loading and looking up the names, places and captions
#include "engine/content_texts.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/json_file.h"

namespace wobblix::engine {

using nlohmann::json;

namespace {

using ByLanguage = std::map<std::string, std::string, std::less<>>;

// Reads {LANGUAGE: TEXT, ...}; on a fault returns the fault (what names it).
std::string readTexts(const json& j, const std::string& what, const std::vector<std::string>& languages,
                      ByLanguage* out) {
  // The readers here return their fault as text, and an empty string means success. What was read
  // before a fault stays in out, so callers read into locals and drop them when a fault comes
  // back.
  if (!j.is_object()) return what + " must be an object of languages";
  for (const auto& [language, text] : j.items()) {
    // Languages are matched by exact spelling. With an empty languages list no entry gets past
    // this test.
    if (std::find(languages.begin(), languages.end(), language) == languages.end())
      return what + " names the language " + quotedName(language) + ", which the localization tables lack";
    // An empty text is refused because pick falls back to English only when the language is
    // missing; a present but empty text would be returned as it is.
    if (!text.is_string() || text.get<std::string>().empty())
      return what + " in " + escapedName(language) + " must be a text";
    (*out)[language] = text.get<std::string>();
  }
  // This also refuses an empty object, so a map read without fault holds at least one text.
  // loadScenesText relies on that when it takes an empty caption map to mean that no caption was
  // given.
  if (out->find(ContentTexts::kFallbackLanguage) == out->end())
    return what + " lacks \"English\", the fallback of every text";
  return {};
}

// Reads [{"when": {NAME: BOOL, ...}, "text": {LANGUAGE: TEXT, ...}}, ...].
template <class Variant>
std::string readVariants(const json& j, const std::string& what, const std::vector<std::string>& languages,
                         std::vector<Variant>* out) {
  // An empty list is a fault; a cell without variants leaves 'captions' out.
  if (!j.is_array() || j.empty()) return what + " must be a list of variants";
  for (std::size_t i = 0; i < j.size(); ++i) {
    const json& v = j[i];
    const std::string which = what + ", variant " + std::to_string(i + 1);
    // This test has to come before the lookups below: v is const, and operator[] on a const json
    // object requires the key to exist.
    if (!v.is_object() || !v.contains("when") || !v.contains("text"))
      return which + " must be an object with 'when' and 'text'";
    // Both required entries are known to be there by now, so this loop catches extra ones, such as
    // a misspelt third field.
    for (const auto& [field, value] : v.items()) {
      if (field != "when" && field != "text") return which + " has the unknown entry " + quotedName(field);
    }
    Variant variant;
    // An empty 'when' would hold under any conditions, since all_of over nothing is true, and
    // would hide the later variants and the plain caption.
    if (!v["when"].is_object() || v["when"].empty())
      return which + ": 'when' must be an object of names, each true or false";
    for (const auto& [name, value] : v["when"].items()) {
      if (!value.is_boolean()) return which + ": 'when' " + quotedName(name) + " must be true or false";
      variant.when.emplace_back(name, value == true);
    }
    std::string fault = readTexts(v["text"], which, languages, &variant.text);
    if (!fault.empty()) return fault;
    // File order is kept because caption takes the first variant that holds: narrower conditions
    // belong before broader ones.
    out->push_back(std::move(variant));
  }
  return {};
}

// Reads the "pictures" section; on a fault returns the fault. Only cells
// that "levels" knows may have an entry, and a place must be one of "places".
template <class Places, class Cells, class Pictures>
std::string readCellPictures(const json& j, const Places& places, const Cells& cells, Pictures* out) {
  if (!j.is_object()) return "'pictures' must be an object of levels";
  for (const auto& [levelName, table] : j.items()) {
    const std::string level = "level " + quotedName(levelName) + " of 'pictures'";
    int number = 0;
    // The whole name must be the number: for "3x" the parse yields 3 but stops at the x, so end
    // falls short and the level is refused. Overflow is reported through ec.
    const auto [end, ec] = std::from_chars(levelName.data(), levelName.data() + levelName.size(), number);
    if (ec != std::errc() || end != levelName.data() + levelName.size() || cells.find(number) == cells.end())
      return level + " must be a level of 'levels'";
    if (!table.is_object()) return level + " must be an object of cells";
    for (const auto& [key, entry] : table.items()) {
      const std::string where = "the picture of cell " + quotedName(key) + " of level " + levelName;
      // at() cannot throw here, because the level was found in cells before this loop began.
      const auto& known = cells.at(number);
      if (known.find(key) == known.end()) return where + " is for a cell 'levels' lacks";
      if (!entry.is_object()) return where + " must be an object";
      CellPicture picture;
      for (const auto& [field, value] : entry.items()) {
        // The field name picks the member to fill, and a null pointer marks an unknown field. A
        // new picture field needs its own line here.
        std::string* into = field == "closeUp"  ? &picture.closeUp
                            : field == "boy"    ? &picture.boy
                            : field == "object" ? &picture.object
                            : field == "place"  ? &picture.place
                                                : nullptr;
        if (into == nullptr) return where + " has the unknown entry " + quotedName(field);
        // Refusing empty names lets an empty member of CellPicture mean that the entry did not
        // give it, which the two checks below depend on.
        if (!value.is_string() || value.template get<std::string>().empty())
          return where + ": " + quotedName(field) + " must be a name";
        *into = value.template get<std::string>();
      }
      // The place is optional for a picture, unlike for a cell, so it is looked up only when
      // given.
      if (!picture.place.empty() && places.find(picture.place) == places.end())
        return where + " names the place " + quotedName(picture.place) + ", which 'places' lacks";
      if (!picture.boy.empty() && !picture.boy.starts_with("Boy"))
        return where + " names " + quotedName(picture.boy) + " as the boy's costume, which is none";
      (*out)[number][key] = std::move(picture);
    }
  }
  return {};
}

// The languages come out in the map's sorted order, not in the order of the file or of the
// localization tables.
std::vector<std::string> languagesOf(const ByLanguage& texts) {
  std::vector<std::string> out;
  for (const auto& [language, text] : texts) out.push_back(language);
  return out;
}

// Matches one digit, a dash and at least one more character: "3-key" is an item name, while "3-"
// is too short and "12-key" has a digit where the dash must be.
bool isItemName(std::string_view name) {
  return name.size() > 2 && name[0] >= '0' && name[0] <= '9' && name[1] == '-';
}

}  // namespace

// Reads both files' texts, looks for tables already made from them, and otherwise parses into a
// fresh object. t_ changes only on success, so after a failure this object still answers from its
// earlier tables.
bool ContentTexts::loadFolder(const std::string& assetsDir, const std::vector<std::string>& languages,
                              std::string* error) {
  // The tables parsed from the same texts for the same languages are the
  // same: a process keeps the last few it made.
  static std::mutex cacheLock;
  // The tables are shared between the cache and the objects that loaded them, so they must not be
  // changed in place; the loaders copy them first.
  static std::map<std::string, std::shared_ptr<const Tables>> cache;
  std::string key;
  // The order of the languages is part of the key, so the same ones listed differently are parsed
  // anew.
  for (const std::string& l : languages) key += l + '\n';
  std::vector<std::pair<std::string, std::string>> files;  // path, text
  for (std::string_view file : {kNamesFile, kScenesFile}) {
    const std::string path = assetsDir + "/" + std::string(file);
    std::error_code ec;
    std::string text;
    // A missing file is no error and leaves its text empty, but one that exists and cannot be read
    // fails the load.
    if (std::filesystem::exists(path, ec) && !readTextFile(path, &text, error)) return false;
    // The full text goes into the key, so an edited file misses the cache. The zero characters
    // keep path and text from running into each other.
    key += '\0' + path + '\0' + text;
    files.emplace_back(path, std::move(text));
  }
  {
    // The lock covers the lookup and, further down, the insertion, but not the parsing between
    // them. Two threads may therefore parse the same texts at once, each ending up with equal
    // tables.
    const std::lock_guard<std::mutex> hold(cacheLock);
    if (auto it = cache.find(key); it != cache.end()) {
      t_ = it->second;
      return true;
    }
  }
  // Starting from a new object instead of this one keeps entries of an earlier folder from
  // surviving when one of the files is missing here.
  ContentTexts next;
  for (const auto& [path, text] : files) {
    // An empty text may come from a missing file or from an empty one; only the missing file is
    // skipped, and the empty one goes on to its loader.
    if (text.empty() && !std::filesystem::exists(path)) continue;
    const bool ok = path.ends_with(kNamesFile) ? next.loadNamesText(text, path, languages, error)
                                               : next.loadScenesText(text, path, languages, error);
    if (!ok) return false;
  }
  t_ = next.t_;
  const std::lock_guard<std::mutex> hold(cacheLock);
  // At most four sets are kept, and a fifth drops the one whose key sorts first. Objects still
  // using the dropped set keep it alive through their own pointer.
  if (cache.size() >= 4) cache.erase(cache.begin());
  cache.emplace(std::move(key), t_);
  return true;
}

// Replaces the names and leaves places, cells and pictures as they were. Everything is read into a
// local map first, so a fault halfway changes nothing.
bool ContentTexts::loadNamesText(std::string_view source, std::string_view fileName,
                                 const std::vector<std::string>& languages, std::string* error) {
  JsonFile file(fileName, error);
  json doc;
  if (!file.parse(source, &doc)) return false;
  std::string fault;
  if (!doc.is_object() || !doc.contains("names") || !doc["names"].is_object())
    return file.fail("the top level must be an object with 'names'");
  for (const auto& [key, value] : doc.items()) {
    if (key != "names") return file.fail("unknown entry " + quotedName(key));
  }
  std::map<std::string, ByLanguage, std::less<>> names;
  for (const auto& [name, texts] : doc["names"].items()) {
    fault = readTexts(texts, "name " + quotedName(name), languages, &names[name]);
    if (!fault.empty()) return file.fail(fault);
  }
  // The current tables may be shared with the cache and with other objects, so the change is made
  // on a copy and t_ is then pointed at it.
  auto next = std::make_shared<Tables>(*t_);
  next->names = std::move(names);
  t_ = std::move(next);
  return true;
}

// The sections are read in the order they depend on each other: places first, then the cells that
// name them, then the pictures, which are checked against both.
bool ContentTexts::loadScenesText(std::string_view source, std::string_view fileName,
                                  const std::vector<std::string>& languages, std::string* error) {
  JsonFile file(fileName, error);
  json doc;
  if (!file.parse(source, &doc)) return false;
  std::string fault;
  if (!doc.is_object()) return file.fail("the top level must be an object");
  for (const auto& [key, value] : doc.items()) {
    if (key != "places" && key != "levels" && key != "pictures")
      return file.fail("unknown entry " + quotedName(key));
  }
  if (!doc.contains("places") || !doc["places"].is_object())
    return file.fail("'places' must be an object of places");
  if (!doc.contains("levels") || !doc["levels"].is_object())
    return file.fail("'levels' must be an object of levels");
  std::map<std::string, ByLanguage, std::less<>> places;
  for (const auto& [id, texts] : doc["places"].items()) {
    fault = readTexts(texts, "place " + quotedName(id), languages, &places[id]);
    if (!fault.empty()) return file.fail(fault);
  }
  std::map<int, std::map<std::string, CellText, std::less<>>> cells;
  for (const auto& [levelName, table] : doc["levels"].items()) {
    int level = 0;
    // stoi throws for a name that is no number or too large for an int, and the throw below sends
    // "3x", "0" and "-1" to the same handler, so they all give one message.
    try {
      std::size_t used = 0;
      level = std::stoi(levelName, &used);
      if (used != levelName.size() || level < 1) throw std::invalid_argument(levelName);
    } catch (const std::exception&) {
      return file.fail("level " + quotedName(levelName) + " must be a level number");
    }
    if (!table.is_object()) return file.fail("level " + levelName + " must be an object of cells");
    for (const auto& [key, entry] : table.items()) {
      const std::string where = "cell " + quotedName(key) + " of level " + levelName;
      if (!entry.is_object()) return file.fail(where + " must be an object");
      for (const auto& [field, value] : entry.items()) {
        if (field != "place" && field != "caption" && field != "captions")
          return file.fail(where + " has the unknown entry " + quotedName(field));
      }
      // The level gets its entry in cells along with its first cell, so a level with an empty
      // table leaves no trace there.
      CellText& cell = cells[level][key];
      if (!entry.contains("place") || !entry["place"].is_string())
        return file.fail(where + " must name its place");
      cell.place = entry["place"].get<std::string>();
      // Checked at load time so that place can count on finding the id later.
      if (places.find(cell.place) == places.end())
        return file.fail(where + " names the place " + quotedName(cell.place) + ", which 'places' lacks");
      if (entry.contains("caption")) {
        fault = readTexts(entry["caption"], "the caption of " + where, languages, &cell.caption);
        if (!fault.empty()) return file.fail(fault);
      }
      if (entry.contains("captions")) {
        fault = readVariants(entry["captions"], "the captions of " + where, languages, &cell.variants);
        if (!fault.empty()) return file.fail(fault);
        // Variants may all fail to hold, and caption then needs a plain text to return. A cell
        // with neither entry is allowed.
        if (cell.caption.empty())
          return file.fail(where + " has 'captions' but no 'caption' for when none holds");
      }
    }
  }
  // Stays empty when the section is absent, and then also clears the pictures of an earlier load.
  std::map<int, std::map<std::string, CellPicture, std::less<>>> pictures;
  if (doc.contains("pictures")) {
    fault = readCellPictures(doc["pictures"], places, cells, &pictures);
    if (!fault.empty()) return file.fail(fault);
  }
  // The three maps refer to each other, so they are swapped in together; a reader of t_ does not
  // see new cells beside old places.
  auto next = std::make_shared<Tables>(*t_);
  next->places = std::move(places);
  next->cells = std::move(cells);
  next->pictures = std::move(pictures);
  t_ = std::move(next);
  return true;
}

// Tries the asked language, then the fallback, then gives "". The last case is a cell without a
// caption, whose map is empty.
std::string ContentTexts::pick(const ByLanguage& texts, std::string_view language) {
  auto it = texts.find(language);
  if (it == texts.end()) it = texts.find(kFallbackLanguage);
  return it == texts.end() ? std::string() : it->second;
}

// The pointer leads into the current tables and must not be kept across a load, which may free
// them.
const ContentTexts::CellText* ContentTexts::cell(int level, std::string_view cellKey) const {
  auto lvl = t_->cells.find(level);
  if (lvl == t_->cells.end()) return nullptr;
  auto it = lvl->second.find(cellKey);
  return it == lvl->second.end() ? nullptr : &it->second;
}

// A name without an entry still gets something readable: "3-red_key" becomes "red key", in
// whatever language is asked for.
std::string ContentTexts::displayName(std::string_view contentName, std::string_view language) const {
  if (auto it = t_->names.find(contentName); it != t_->names.end()) return pick(it->second, language);
  return plainName(contentName);
}

std::string ContentTexts::place(int level, std::string_view cellKey, std::string_view language) const {
  const CellText* c = cell(level, cellKey);
  if (c == nullptr) return {};
  auto it = t_->places.find(c->place);
  return it == t_->places.end() ? std::string() : pick(it->second, language);
}

// Gives the id that 'places' is keyed by, not the text shown to the player, so it does not vary
// with the language.
std::string ContentTexts::placeKey(int level, std::string_view cellKey) const {
  const CellText* c = cell(level, cellKey);
  return c == nullptr ? std::string() : c->place;
}

// nullptr is an ordinary answer, since pictures are optional for each cell. The pointer is good
// until the next load of this object's tables.
const CellPicture* ContentTexts::cellPicture(int level, std::string_view cellKey) const {
  auto lvl = t_->pictures.find(level);
  if (lvl == t_->pictures.end()) return nullptr;
  auto it = lvl->second.find(cellKey);
  return it == lvl->second.end() ? nullptr : &it->second;
}

std::string ContentTexts::caption(int level, std::string_view cellKey, std::string_view language,
                                  const Holds& holds) const {
  const CellText* c = cell(level, cellKey);
  if (c == nullptr) return {};
  for (const CaptionVariant& v : c->variants) {
    // Each name must have exactly the state the variant asks for. With {"a": true, "b": false}, a
    // holding and b not holding is a match. Without a holds function each name counts as false, so
    // a variant made up of false conditions is still chosen.
    const bool all = std::all_of(v.when.begin(), v.when.end(),
                                 [&](const auto& w) { return (holds && holds(w.first)) == w.second; });
    if (all) return pick(v.text, language);
  }
  return pick(c->caption, language);
}

// Pairs each variant's conditions with the languages it has, in the order caption tries them.
std::vector<ContentTexts::Variant> ContentTexts::captionVariants(int level, std::string_view cellKey) const {
  std::vector<Variant> out;
  if (const CellText* c = cell(level, cellKey)) {
    for (const CaptionVariant& v : c->variants) out.push_back({v.when, languagesOf(v.text)});
  }
  return out;
}

// Keys are sorted as strings, so "10" comes before "2".
std::vector<std::string> ContentTexts::cellKeys(int level) const {
  std::vector<std::string> out;
  if (auto lvl = t_->cells.find(level); lvl != t_->cells.end()) {
    for (const auto& [key, c] : lvl->second) out.push_back(key);
  }
  return out;
}

// Tells a real entry from the fallback: displayName gives a text either way.
bool ContentTexts::hasName(std::string_view contentName) const {
  return t_->names.find(contentName) != t_->names.end();
}

std::vector<std::string> ContentTexts::nameLanguages(std::string_view contentName) const {
  auto it = t_->names.find(contentName);
  return it == t_->names.end() ? std::vector<std::string>{} : languagesOf(it->second);
}

std::vector<std::string> ContentTexts::placeLanguages(int level, std::string_view cellKey) const {
  const CellText* c = cell(level, cellKey);
  if (c == nullptr) return {};
  auto it = t_->places.find(c->place);
  return it == t_->places.end() ? std::vector<std::string>{} : languagesOf(it->second);
}

// Covers the plain caption alone; the variants' languages come from captionVariants. Empty both
// for an unknown cell and for one without a caption.
std::vector<std::string> ContentTexts::captionLanguages(int level, std::string_view cellKey) const {
  const CellText* c = cell(level, cellKey);
  return c == nullptr ? std::vector<std::string>{} : languagesOf(c->caption);
}

// Texts come in all languages and with repeats. Names that displayName derives through plainName
// have no entry and so are not among them.
std::vector<std::string> ContentTexts::allTexts() const {
  std::vector<std::string> out;
  auto add = [&out](const ByLanguage& texts) {
    for (const auto& [language, text] : texts) out.push_back(text);
  };
  for (const auto& [name, texts] : t_->names) add(texts);
  for (const auto& [id, texts] : t_->places) add(texts);
  for (const auto& [level, cells] : t_->cells) {
    for (const auto& [key, c] : cells) {
      add(c.caption);
      for (const CaptionVariant& v : c.variants) add(v.text);
    }
  }
  return out;
}

std::string ContentTexts::plainName(std::string_view name) {
  // The prefix has to go before the dashes are replaced, or isItemName would no longer recognise
  // it: "3-old-map" gives "old map", while "12-map" keeps its number and gives "12 map".
  if (isItemName(name)) name.remove_prefix(2);
  std::string out(name);
  std::replace(out.begin(), out.end(), '-', ' ');
  std::replace(out.begin(), out.end(), '_', ' ');
  return out;
}

}  // namespace wobblix::engine
