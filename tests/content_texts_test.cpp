// content_texts_test.cpp -- names, places and captions: the tables' rules and
// the shipped tables' completeness for every level
#include "engine/content_texts.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "content/setup.h"
#include "engine/localization.h"
#include "game/main_script.h"
#include "host/headless_game.h"

namespace wobblix::engine {
namespace {

using HeadlessGame = host::HeadlessGame;

// Checks the name and scene tables in two halves: first the rules of loading and look-up on small
// JSON texts, then the shipped tables against the levels, sprites and flags they describe.
// sample() gives the first half its loaded tables, and shipped() gives the second a headless game
// with the texts it uses. The per-level tests gather their faults as lines and fail once with the
// whole list. The languages here serve the small tables only; the shipped tests ask the game's
// texts for theirs.
const std::vector<std::string> kLanguages = {"English", "Russian", "Korean"};

// The gaps are deliberate, as the look-up tests depend on them: the bat has only English, the
// bedroom no Korean, the caption of 003 no Russian, and 007 has no caption or picture entry.
ContentTexts sample() {
  ContentTexts t;
  std::string error;
  EXPECT_TRUE(t.loadNamesText(R"({"names": {
      "1-ключ": {"English": "Key", "Russian": "Ключ", "Korean": "열쇠"},
      "2-бита": {"English": "Bat"}}})",
                              "test/names.json", kLanguages, &error))
      << error;
  EXPECT_TRUE(t.loadScenesText(R"({
      "places": {"1-bedroom": {"English": "Bedroom", "Russian": "Спальня"}},
      "levels": {"1": {
        "007": {"place": "1-bedroom"},
        "003": {"place": "1-bedroom", "caption": {"English": "He picks up the key.", "Korean": "열쇠를 주웠다."}}}},
      "pictures": {"1": {"003": {"closeUp": "1-ключ"}}}})",
                               "test/scenes.json", kLanguages, &error))
      << error;
  return t;
}

TEST(ContentTexts, LooksUpInTheLanguageThenEnglish) {
  const ContentTexts t = sample();
  EXPECT_EQ(t.displayName("1-ключ", "Korean"), "열쇠");
  // The bat has no Russian name, so the English one is returned; the Korean bedroom below falls
  // back in the same way.
  EXPECT_EQ(t.displayName("2-бита", "Russian"), "Bat");
  EXPECT_EQ(t.place(1, "007", "Russian"), "Спальня");
  EXPECT_EQ(t.place(1, "003", "Korean"), "Bedroom");
  EXPECT_EQ(t.caption(1, "003", "Korean"), "열쇠를 주웠다.");
  EXPECT_EQ(t.caption(1, "003", "Russian"), "He picks up the key.");
  // A cell with the boy has a place and no caption; an unknown cell or level
  // has neither.
  EXPECT_EQ(t.caption(1, "007", "English"), "");
  EXPECT_EQ(t.place(2, "007", "English"), "");
  EXPECT_EQ(t.place(1, "999", "English"), "");
}

TEST(ContentTexts, ACellKnowsItsPlaceKeyAndAFrameWhatItsPictureShows) {
  const ContentTexts t = sample();
  EXPECT_EQ(t.placeKey(1, "007"), "1-bedroom");
  EXPECT_EQ(t.placeKey(1, "999"), "");
  EXPECT_EQ(t.placeKey(2, "007"), "");
  // Asserted because the next lines dereference it. The entry of 003 sets closeUp alone, so its
  // boy field reads as empty, while a cell without an entry gives a null pointer.
  ASSERT_NE(t.cellPicture(1, "003"), nullptr);
  EXPECT_EQ(t.cellPicture(1, "003")->closeUp, "1-ключ");
  EXPECT_EQ(t.cellPicture(1, "003")->boy, "");
  EXPECT_EQ(t.cellPicture(1, "007"), nullptr) << "a room needs no entry";
}

TEST(ContentTexts, NameWithoutEntryReadsAsItselfWithoutLevelPrefix) {
  const ContentTexts t = sample();
  // The leading "3-" is dropped and the remaining hyphen becomes a space. An underscore is treated
  // alike, and a name without a level prefix keeps all its words.
  EXPECT_EQ(t.displayName("3-лестница-мини", "English"), "лестница мини");
  EXPECT_EQ(t.displayName("1-помада_цветы", "English"), "помада цветы");
  EXPECT_EQ(t.displayName("одел штаны", "English"), "одел штаны");
}

struct BadFile {
  // Also becomes the test's name, so it must be unique and made of letters, digits and spaces.
  const char* what;
  bool names;  // names.json, else scenes.json
  const char* json;
  // A piece of text the error message must contain, usually the offending key or value in quotes.
  const char* fault;
};

class BrokenTable : public ::testing::TestWithParam<BadFile> {};

TEST_P(BrokenTable, IsRefusedWithOneLineNamingTheFileAndKeepsTheOldTables) {
  // Starts from good tables, so that the checks at the end can tell whether a refused load changed
  // anything.
  ContentTexts t = sample();
  const BadFile& c = GetParam();
  std::string error;
  const bool ok = c.names ? t.loadNamesText(c.json, "assets/names.json", kLanguages, &error)
                          : t.loadScenesText(c.json, "assets/scenes.json", kLanguages, &error);
  EXPECT_FALSE(ok);
  // rfind with position 0 matches only at the start, so the message has to begin with the very
  // path given to the loader.
  EXPECT_EQ(error.rfind(c.names ? "assets/names.json: " : "assets/scenes.json: ", 0), 0u) << error;
  EXPECT_NE(error.find(c.fault), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
  // Both tables are looked at whichever file was broken: a refused file must leave its own table
  // and the other one as they were.
  EXPECT_EQ(t.displayName("1-ключ", "Korean"), "열쇠");
  EXPECT_EQ(t.place(1, "007", "English"), "Bedroom");
}

// The scene cases declare whatever else they need, so that one entry is at fault. The picture of
// an unknown cell, for example, comes with a valid place p and cell 007, and only its 008 is
// wrong.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenTable,
    ::testing::Values(
        BadFile{"not json", true, "{", "bad JSON"}, BadFile{"no names", true, R"({"name": {}})", "'names'"},
        BadFile{"unknown language", true, R"({"names": {"1-ключ": {"English": "Key", "Klingon": "x"}}})",
                "'Klingon'"},
        BadFile{"no English", true, R"({"names": {"1-ключ": {"Russian": "Ключ"}}})", "\"English\""},
        BadFile{"empty text", true, R"({"names": {"1-ключ": {"English": ""}}})", "must be a text"},
        BadFile{"unknown place", false, R"({"places": {}, "levels": {"1": {"007": {"place": "x"}}}})", "'x'"},
        BadFile{"no place", false, R"({"places": {}, "levels": {"1": {"007": {}}}})", "must name its place"},
        BadFile{"level not a number", false, R"({"places": {}, "levels": {"one": {}}})", "level number"},
        BadFile{"unknown field", false,
                R"({"places": {"p": {"English": "P"}}, "levels": {"1": {"007": {"place": "p", "x": 1}}}})",
                "'x'"},
        BadFile{
            "caption without English", false,
            R"({"places": {"p": {"English": "P"}}, "levels": {"1": {"0": {"place": "p", "caption": {"Korean": "x"}}}}})",
            "\"English\""},
        BadFile{"picture of an unknown cell", false,
                R"({"places": {"p": {"English": "P"}}, "levels": {"1": {"007": {"place": "p"}}},
                    "pictures": {"1": {"008": {"closeUp": "1-ключ"}}}})",
                "'008'"},
        BadFile{"picture with an unknown field", false,
                R"({"places": {"p": {"English": "P"}}, "levels": {"1": {"007": {"place": "p"}}},
                    "pictures": {"1": {"007": {"zoom": 2}}}})",
                "'zoom'"},
        BadFile{"picture of an unknown place", false,
                R"({"places": {"p": {"English": "P"}}, "levels": {"1": {"007": {"place": "p"}}},
                    "pictures": {"1": {"007": {"place": "q"}}}})",
                "'q'"},
        BadFile{"picture with a costume that is none", false,
                R"({"places": {"p": {"English": "P"}}, "levels": {"1": {"007": {"place": "p"}}},
                    "pictures": {"1": {"007": {"boy": "1-ключ"}}}})",
                "costume"},
        BadFile{"picture with an empty name", false,
                R"({"places": {"p": {"English": "P"}}, "levels": {"1": {"007": {"place": "p"}}},
                    "pictures": {"1": {"007": {"object": ""}}}})",
                "must be a name"}),
    [](const auto& info) {
      // GoogleTest allows only letters, digits and underscores in a parameter's name, so "not
      // json" becomes "not_json".
      std::string n = info.param.what;
      std::replace(n.begin(), n.end(), ' ', '_');
      return n;
    });

// Games of one process share what they parsed, but a changed file is read
// anew, and a broken one refused, whatever was read before.
TEST(ContentTexts, AFolderReloadSeesEveryChangeOfItsFiles) {
  // The process id keeps test processes that run at the same time out of each other's folder.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("wobblix-content-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  // The stream is a temporary that closes at the end of the statement, so the text is on file
  // before the next load reads it.
  auto write = [&](const char* name, const std::string& text) { std::ofstream(dir / name) << text; };
  // Only names.json is written: a folder without scenes.json must load as well.
  write("names.json", R"({"names": {"1-ключ": {"English": "Key"}}})");
  ContentTexts a;
  ContentTexts b;
  std::string error;
  ASSERT_TRUE(a.loadFolder(dir.string(), kLanguages, &error)) << error;
  ASSERT_TRUE(b.loadFolder(dir.string(), kLanguages, &error)) << error;
  EXPECT_EQ(b.displayName("1-ключ", "English"), "Key");
  write("names.json", R"({"names": {"1-ключ": {"English": "Door key"}}})");
  ASSERT_TRUE(b.loadFolder(dir.string(), kLanguages, &error)) << error;
  EXPECT_EQ(b.displayName("1-ключ", "English"), "Door key");
  // a was not reloaded, so it must keep the old name even though it read the same file as b
  // earlier.
  EXPECT_EQ(a.displayName("1-ключ", "English"), "Key");
  write("names.json", "{");
  EXPECT_FALSE(b.loadFolder(dir.string(), kLanguages, &error));
  EXPECT_NE(error.find("names.json"), std::string::npos) << error;
  // The refused reload leaves b with the last good text, not with an empty table.
  EXPECT_EQ(b.displayName("1-ключ", "English"), "Door key");
  std::filesystem::remove_all(dir);
}

// ---------------------------------------------------------------- the shipped tables

struct Shipped {
  // Owns the game that texts is borrowed from, so a Shipped must stay alive for as long as its
  // texts are used.
  std::unique_ptr<HeadlessGame> game;
  const Localization* texts = nullptr;
};

// A failed creation leaves texts null and does not stop the caller, which is why each test asserts
// on texts first.
Shipped shipped() {
  Shipped s;
  std::string error;
  s.game = HeadlessGame::create({}, &error);
  EXPECT_NE(s.game, nullptr) << error;
  if (s.game) s.texts = s.game->scene().texts();
  return s;
}

// Lists the languages of all that have lacks, in the order of all: English alone against English,
// Russian and Korean gives "Russian, Korean". An empty result means nothing is lacking.
std::string missing(const std::vector<std::string>& have, const std::vector<std::string>& all) {
  std::string out;
  for (const std::string& l : all) {
    if (std::find(have.begin(), have.end(), l) == have.end()) out += (out.empty() ? "" : ", ") + l;
  }
  return out;
}

// Matches only at the start of the name: "empty-1" is an anchor, "1-empty" is not. Anchors are
// excused from having a display name.
bool isAnchor(const std::string& name) {
  return name.rfind("empty", 0) == 0;
}

class ShippedLevel : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLevel, EveryCellHasItsPlaceAndEveryFrameWithoutTheBoyItsCaption) {
  const int lvl = GetParam();
  Shipped s = shipped();
  ASSERT_NE(s.texts, nullptr);
  const std::vector<std::string>& all = s.texts->languages();
  OrderedDict<Cell> cells;
  OrderedDict<bool> keyPoints;
  // The writer needs somewhere to put key points, though only the cells are read here.
  LevelWriter w(cells, keyPoints);
  levelSection(lvl)->cells(w);
  ASSERT_FALSE(cells.empty());
  std::vector<std::string> faults;
  for (const auto& [key, c] : cells) {
    const std::string where = "cell \"" + key + "\"";
    // Asks which languages have an entry of their own. place() would hide a gap by falling back to
    // English.
    const std::string noPlace = missing(s.texts->content().placeLanguages(lvl, key), all);
    if (!noPlace.empty()) faults.push_back(where + ": no place in " + noPlace);
    const std::vector<std::string> captioned = s.texts->content().captionLanguages(lvl, key);
    // Only a cell that does not show the boy must have a caption; any other cell may go without.
    if (!c.showSkin) {
      const std::string noCaption = missing(captioned, all);
      if (!noCaption.empty()) faults.push_back(where + " (no boy): no caption in " + noCaption);
    }
  }
  std::string list;
  for (const std::string& f : faults) list += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << "level " << lvl << ":" << list;
}

TEST_P(ShippedLevel, EveryItemAndSceneObjectHasItsNameInEveryLanguage) {
  const int lvl = GetParam();
  Shipped s = shipped();
  ASSERT_NE(s.texts, nullptr);
  const std::vector<std::string>& all = s.texts->languages();
  OrderedDict<Cell> cells;
  OrderedDict<bool> keyPoints;
  LevelWriter w(cells, keyPoints);
  levelSection(lvl)->cells(w);
  // Names come from the sprite table and from several fields of the cells; the set makes each of
  // them checked and reported once.
  std::set<std::string> names;
  // For level 2 this is "2-", which picks that level's words out of the shared sprite table and
  // leaves out common ones such as those starting with "0-".
  const std::string prefix = std::to_string(lvl) + "-";
  for (const auto& [word, sprite] : s.game->game().BtnSpriteNamesDic) {
    if (word.rfind(prefix, 0) == 0) names.insert(word);
  }
  for (const auto& [key, c] : cells) {
    if (c.items) {
      for (const ItemShowed& o : *c.items) names.insert(o.name.str());
    }
    if (c.activeItem) names.insert(c.activeItem->name.str());
    // The think fields are optional, and an empty one must not enter the set, where it would be
    // reported as a name without translations.
    if (!c.think.empty()) names.insert(c.think.str());
    if (!c.thinkPosStr.empty()) names.insert(c.thinkPosStr.str());
  }
  std::vector<std::string> faults;
  for (const std::string& n : names) {
    if (isAnchor(n)) continue;
    const std::string no = missing(s.texts->content().nameLanguages(n), all);
    if (!no.empty()) faults.push_back("\"" + n + "\": no name in " + no);
  }
  std::string list;
  for (const std::string& f : faults) list += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << "level " << lvl << ":" << list;
}

// A caption that changes with the level is written whole in every language,
// asks only about the level's own flags and the items it gives, and is the
// one shown when the game's state is as it says (the fallback otherwise).
TEST_P(ShippedLevel, EveryCaptionVariantIsWholeAsksAboutTheLevelAndIsShownWhenItHolds) {
  const int lvl = GetParam();
  Shipped s = shipped();
  ASSERT_NE(s.texts, nullptr);
  // Written to the store before the menu handlers run: level 3 sets Lvl1 and Lvl2, level 1 sets
  // nothing.
  for (int n = 1; n < lvl; ++n) s.game->store().setInt("Lvl" + std::to_string(n), 1);
  MainScript& g = s.game->game();
  // Going through the menu handlers starts the level in g, whose cells and flags are read and
  // changed below.
  ASSERT_TRUE(g.RunHandler("BtnPlay"));
  ASSERT_TRUE(g.RunHandler("BtnStartLvl" + std::to_string(lvl)));
  std::set<std::string> items(g.items.begin(), g.items.end());
  for (const auto& [key, c] : g.CellsDic) {
    if (!c.events) continue;
    for (const Event& e : *c.events) {
      // An event not marked as a flag names an item, so its name joins the items a variant may ask
      // about.
      if (!e.flag) items.insert(e.name.str());
    }
  }
  // The file is parsed here a second time, so the caption shown is compared with the text as
  // written and not with what the loader made of it.
  std::ifstream in(std::string(WOBBLIX_ASSETS_DIR) + "/scenes.json");
  const nlohmann::json doc = nlohmann::json::parse(in);
  const std::vector<std::string>& all = s.texts->languages();
  // Reads g at each call, so every look-up sees the state the loop has just set.
  const auto holds = [&g](std::string_view name) { return g.holds(name); };
  std::vector<std::string> faults;
  std::size_t variants = 0;
  for (const std::string& key : s.texts->content().cellKeys(lvl)) {
    const std::vector<ContentTexts::Variant> vs = s.texts->content().captionVariants(lvl, key);
    if (vs.empty()) continue;
    const std::string where = "cell \"" + key + "\"";
    // The document is const, and operator[] on a const JSON object requires the key to exist; key
    // comes from the loaded tables of the same level.
    const nlohmann::json& cell = doc["levels"][std::to_string(lvl)][key];
    if (const std::string m = missing(s.texts->content().captionLanguages(lvl, key), all); !m.empty())
      faults.push_back(where + ": no fallback caption in " + m);
    for (std::size_t i = 0; i < vs.size(); ++i) {
      ++variants;
      const ContentTexts::Variant& v = vs[i];
      // Messages count variants from 1, while i indexes the file's captions array from 0.
      const std::string which = where + " variant " + std::to_string(i + 1);
      if (const std::string m = missing(v.languages, all); !m.empty())
        faults.push_back(which + ": not in " + m);
      // Put the level's state as the variant says, then the other way round.
      for (bool asSaid : {true, false}) {
        // Only the names this variant asks about are set, and the others keep what earlier
        // variants left. That cannot mislead a lone variant, whose own conditions are all set
        // here.
        for (const auto& [name, value] : v.when) {
          // The second pass turns every condition round: a variant asking for A true and B false
          // is tried with A false and B true, and the fallback is expected.
          const bool want = asSaid ? value : !value;
          // Flags are tried first, so a name that is both a flag and an item is set as a flag.
          if (g.flagsDic.contains(name)) {
            g.flagsDic.set(name, want);
          } else if (items.count(name) != 0) {
            // Removed before it may be added, so the item is held exactly once or not at all,
            // whatever the earlier passes left.
            std::erase(g.pickUpedItems, name);
            if (want) g.pickUpedItems.push_back(name);
          } else if (asSaid) {
            // Reported in the first pass only, otherwise each unknown name would be listed twice.
            faults.push_back(which + ": \"" + name + "\" is neither a flag nor an item of the level");
          }
        }
        const std::string shown = s.texts->content().caption(lvl, key, "English", holds);
        // The variants are taken to be in the order of the file's captions array, so the same i
        // finds the text of the variant and its conditions.
        const std::string expected = asSaid ? cell["captions"][i]["text"]["English"].get<std::string>()
                                            : cell["caption"]["English"].get<std::string>();
        // With several variants another one may hold in the same state and be shown rightly, so
        // the text is compared only where the cell has a single variant. The languages and the
        // names asked about are checked for all of them.
        if (vs.size() == 1 && shown != expected)
          faults.push_back(which + (asSaid ? " holds" : " does not hold") + " but \"" + shown +
                           "\" is shown");
      }
    }
  }
  std::string list;
  for (const std::string& f : faults) list += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << "level " << lvl << ":" << list;
  // Guards against passing on nothing: if no cell had variants, the loops above would find no
  // fault.
  EXPECT_GT(variants, 0u) << "every level has a scene that changes";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, ShippedLevel, ::testing::Values(1, 2, 3, 4));

TEST(ShippedNames, NoNameInAnotherLanguageIsTheRussianOne) {
  Shipped s = shipped();
  ASSERT_NE(s.texts, nullptr);
  // A display name copied from the Russian column into another language is
  // the fault the tables exist to mend; only names that are the same word in
  // both (numbers) may match.
  const ContentTexts& t = s.texts->content();
  for (const std::string& language : s.texts->languages()) {
    // Russian would only be compared with itself.
    if (language == "Russian") continue;
    for (const char* name : {"1-ключ", "2-бита", "3-лестница-мини", "4-туалетная-бумага", "одел штаны"}) {
      // A language without an entry falls back to English and passes here; gaps in the names of
      // items and scene objects are found by the per-level test of names.
      EXPECT_NE(t.displayName(name, language), t.displayName(name, "Russian")) << name << " in " << language;
    }
  }
}

}  // namespace
}  // namespace wobblix::engine
