// content_texts.h -- what the player reads about the level content: the
// display names of items and objects, the place of every cell and the
// caption of every frame without the boy, in every language
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace wobblix::engine {

// Two files beside the localization tables, both optional (a missing one
// leaves its tables empty):
//   names.json   {"names": {CONTENT NAME: {LANGUAGE: TEXT, ...}, ...}}
//   scenes.json  {"places": {PLACE: {LANGUAGE: TEXT, ...}, ...},
//                 "levels": {"1": {CELL KEY: {"place": PLACE,
//                                             "caption": {LANGUAGE: TEXT, ...},
//                                             "captions": [{"when": {NAME: true|false, ...},
//                                                           "text": {LANGUAGE: TEXT, ...}}, ...]},
//                                  ...}, ...},
//                 "pictures": {"1": {CELL KEY: CELL PICTURE, ...}, ...}}
// A cell whose scene changes as the level goes on (a thing taken, a lamp
// lit) tells it in "captions": the first whose every NAME (a flag of the
// level, or an item the boy has picked up) stands as it says is shown, and
// "caption" when none does.
// The optional "pictures" says what a cell's picture shows besides its
// place's backdrop (see CellPicture).
// Content names and cell keys are the content's own (Russian) keys, so a new
// level or item needs data, not code. A text missing in a language falls back
// to English; a name without any entry shows a readable form of itself.
// What the picture of a frame without the boy (a cell with a caption) is
// drawn from, when it needs more than its place: every field is optional.
//   "closeUp": OBJECT   the object large over its place, seen near and dimmed
//   "boy": COSTUME      the boy in that costume standing in the frame
//   "object": OBJECT    an object beside him, the one the frame is about
//   "place": PLACE      another place's backdrop than the cell's own
struct CellPicture {
  std::string closeUp;
  std::string boy;
  std::string object;
  std::string place;
};

class ContentTexts {
 public:
  static constexpr std::string_view kNamesFile = "names.json";
  static constexpr std::string_view kScenesFile = "scenes.json";
  static constexpr std::string_view kFallbackLanguage = "English";

  // Loads both files from the assets folder. languages: the names a text may
  // be given in (those of the localization tables). On a fault returns false,
  // keeps the old tables and sets *error to one line naming the file.
  bool loadFolder(const std::string& assetsDir, const std::vector<std::string>& languages,
                  std::string* error);
  bool loadNamesText(std::string_view json, std::string_view fileName,
                     const std::vector<std::string>& languages, std::string* error);
  bool loadScenesText(std::string_view json, std::string_view fileName,
                      const std::vector<std::string>& languages, std::string* error);

  // The name of an item or scene object ("1-ключ", "одел штаны") as the
  // player reads it: never empty for a non-empty name.
  [[nodiscard]] std::string displayName(std::string_view contentName, std::string_view language) const;
  // Where the boy is in that cell of that level; "" when the tables lack it.
  [[nodiscard]] std::string place(int level, std::string_view cellKey, std::string_view language) const;
  // The key of that cell's place in "places"; "" when the tables lack it.
  [[nodiscard]] std::string placeKey(int level, std::string_view cellKey) const;
  // What the cell's picture shows besides its place; nullptr for most cells.
  [[nodiscard]] const CellPicture* cellPicture(int level, std::string_view cellKey) const;
  // What the level's state holds: whether a flag of that name is set, or an
  // item of that name was picked up. An empty function holds nothing.
  using Holds = std::function<bool(std::string_view name)>;
  // What the scene of that cell says in that language as the level stands
  // (holds); "" for a cell without words.
  [[nodiscard]] std::string caption(int level, std::string_view cellKey, std::string_view language,
                                    const Holds& holds = {}) const;
  // A cell's caption variants in their order, for the tests that check
  // them: the names each asks about and the languages it is written in.
  struct Variant {
    std::vector<std::pair<std::string, bool>> when;
    std::vector<std::string> languages;
  };
  [[nodiscard]] std::vector<Variant> captionVariants(int level, std::string_view cellKey) const;
  // The cells of a level that have any words, in key order.
  [[nodiscard]] std::vector<std::string> cellKeys(int level) const;

  [[nodiscard]] bool hasName(std::string_view contentName) const;
  // The languages an entry has a text in (for the tests that check
  // completeness); empty when there is no entry.
  [[nodiscard]] std::vector<std::string> nameLanguages(std::string_view contentName) const;
  [[nodiscard]] std::vector<std::string> placeLanguages(int level, std::string_view cellKey) const;
  [[nodiscard]] std::vector<std::string> captionLanguages(int level, std::string_view cellKey) const;
  // Every text of both tables, for the font coverage check.
  [[nodiscard]] std::vector<std::string> allTexts() const;

  // A readable form of a content name: its level prefix ("1-") dropped,
  // hyphens and underscores as spaces.
  [[nodiscard]] static std::string plainName(std::string_view contentName);

 private:
  using ByLanguage = std::map<std::string, std::string, std::less<>>;
  struct CaptionVariant {
    std::vector<std::pair<std::string, bool>> when;
    ByLanguage text;
  };
  struct CellText {
    std::string place;  // a key of places_
    ByLanguage caption;
    std::vector<CaptionVariant> variants;
  };

  [[nodiscard]] static std::string pick(const ByLanguage& texts, std::string_view language);
  [[nodiscard]] const CellText* cell(int level, std::string_view cellKey) const;

  // Shared and never changed once made: every game of a process (the tests
  // make thousands) reads the same files, and parsing them is what costs.
  struct Tables {
    std::map<std::string, ByLanguage, std::less<>> names;
    std::map<std::string, ByLanguage, std::less<>> places;
    std::map<int, std::map<std::string, CellText, std::less<>>> cells;
    std::map<int, std::map<std::string, CellPicture, std::less<>>> pictures;
  };
  std::shared_ptr<const Tables> t_ = std::make_shared<Tables>();
};

}  // namespace wobblix::engine
