// engine_localization_test.cpp -- texts by language, with English and then the key as fallbacks
#include <gtest/gtest.h>

#include "engine/localization.h"
#include "host/headless_game.h"

namespace wobblix::engine {
namespace {

using HeadlessGame = host::HeadlessGame;

// Loads small tables of texts and checks what comes back for a language and a key, and which files
// are refused. A lookup tries the current language, then English, then falls back to the key
// itself, so a missing translation still gives something to show. loadText fills the tables and
// setLanguage picks the language, which need not be a listed one. The last test goes through a
// whole headless game, where the system's language decides what a label shows.
class Tables : public ::testing::Test {
 protected:
  Tables() {
    std::string error;
    // The gaps are deliberate: TRASH has no Korean and RU_ONLY no English, which the rows below
    // use to force the fallbacks. EXPECT is used because an ASSERT cannot return from a
    // constructor.
    EXPECT_TRUE(texts.loadText(R"({
      "languages": ["English", "Russian", "Korean"],
      "texts": {
        "MENU_PLAY": {"English": "Play", "Russian": "Играть", "Korean": "플레이"},
        "TRASH": {"English": "TRASH", "Russian": "МУСОР"},
        "RU_ONLY": {"Russian": "Только"}
      }})",
                               "test/localization.json", &error))
        << error;
  }
  Localization texts;
};

struct Lookup {
  const char* language;
  const char* key;
  const char* text;
};

// Tables brings the loaded texts and is already a ::testing::Test, so the row is added through
// WithParamInterface.
class Fallback : public Tables, public ::testing::WithParamInterface<Lookup> {};

TEST_P(Fallback, CurrentLanguageThenEnglishThenTheKey) {
  texts.setLanguage(GetParam().language);
  EXPECT_EQ(texts.text(GetParam().key), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Table, Fallback,
                         ::testing::Values(Lookup{"Russian", "MENU_PLAY", "Играть"},
                                           Lookup{"Korean", "MENU_PLAY", "플레이"},
                                           Lookup{"Korean", "TRASH", "TRASH"},       // no Korean: English
                                           Lookup{"Japan", "TRASH", "TRASH"},        // not a listed language
                                           Lookup{"English", "RU_ONLY", "RU_ONLY"},  // no English: the key
                                           Lookup{"Russian", "RU_ONLY", "Только"},
                                           Lookup{"Russian", "FT1", "FT1"}));  // no such key

TEST_F(Tables, AnyNameCanBeCurrent) {
  texts.setLanguage("Klingon");
  EXPECT_EQ(texts.language(), "Klingon");
  // The English text differs from the key, so this shows the second step of the lookup and not the
  // third.
  EXPECT_EQ(texts.text("MENU_PLAY"), "Play");
  // Setting an unlisted language does not add it: the list stays as the file gave it, in the
  // file's order.
  EXPECT_EQ(texts.languages(), (std::vector<std::string>{"English", "Russian", "Korean"}));
}

struct BadTable {
  const char* text;
  const char* message;
};

class BadTables : public ::testing::TestWithParam<BadTable> {};

TEST_P(BadTables, AreRefusedAndTheOldTablesKept) {
  Localization texts;
  std::string error;
  // The good table has to be in place first, or the last check would have nothing to find.
  ASSERT_TRUE(
      texts.loadText(R"({"languages": ["English"], "texts": {"A": {"English": "a"}}})", "t.json", &error));
  // Loads into the same object, so a loader that cleared or filled its tables before it had
  // checked the whole file would be caught by the lookup of 'A' below.
  EXPECT_FALSE(texts.loadText(GetParam().text, "t.json", &error));
  EXPECT_EQ(error, std::string("t.json: ") + GetParam().message);
  EXPECT_EQ(texts.text("A"), "a");
}

// Misspelt names are refused instead of skipped: 'Rusian' is not in "languages", and 'fonts' is no
// known entry. A language listed twice is a fault too, whereas a key given twice is accepted, as
// the next table shows.
INSTANTIATE_TEST_SUITE_P(
    Table, BadTables,
    ::testing::Values(BadTable{R"({"languages": ["Russian"], "texts": {}})",
                               "'languages' must hold \"English\", the fallback of every text"},
                      BadTable{R"({"languages": ["English"], "texts": {"A": {"Rusian": "а"}}})",
                               "text 'A' names the language 'Rusian', which 'languages' lacks"},
                      BadTable{R"({"languages": ["English"], "texts": {"A": {"English": 1}}})",
                               "text 'A' in English must be a string"},
                      BadTable{R"({"languages": ["English", "English"], "texts": {}})",
                               "language 'English' is listed twice"},
                      BadTable{R"({"languages": ["English"], "texts": {}, "fonts": 1})",
                               "unknown entry 'fonts'"}));

struct GoodTable {
  const char* what;
  const char* text;
  const char* russian;  // MENU_PLAY in Russian
};

class GoodTables : public ::testing::TestWithParam<GoodTable> {};

// Files that are all they should be are read without the document tree, the
// others through it: whichever way, a file gives the same tables.
TEST_P(GoodTables, GiveTheSameTextsWhicheverWayTheyAreRead) {
  Localization texts;
  std::string error;
  ASSERT_TRUE(texts.loadText(GetParam().text, "t.json", &error)) << GetParam().what << ": " << error;
  // Compares the order as well, which has to be the order of "languages" even where that entry
  // comes after the texts.
  EXPECT_EQ(texts.languages(), (std::vector<std::string>{"English", "Russian"})) << GetParam().what;
  texts.setLanguage("Russian");
  EXPECT_EQ(texts.text("MENU_PLAY"), GetParam().russian) << GetParam().what;
  // No row gives TRASH in Russian, so this is the English fallback, checked for each file.
  EXPECT_EQ(texts.text("TRASH"), "Trash") << GetParam().what;
}

// Where a key or a language is repeated, the later value counts: "Играть" is expected and not
// "Первый". The last row has no Russian text for MENU_PLAY and so expects the English "Play".
INSTANTIATE_TEST_SUITE_P(
    Table, GoodTables,
    ::testing::Values(
        GoodTable{"texts before languages, escapes and comments",
                  R"({"texts": {"MENU_PLAY": {"Russian": "\u0418\u0433\u0440\u0430\u0442\u044c"},
                      "TRASH": {"English": "Trash"}}, // a comment
                      "languages": ["English", "Russian"]})",
                  "Играть"},
        GoodTable{"a key given twice: the last one counts, whole",
                  R"({"languages": ["English", "Russian"], "texts": {
                      "MENU_PLAY": {"Russian": "Первый", "English": "First"},
                      "TRASH": {"English": "Trash"},
                      "MENU_PLAY": {"Russian": "Играть"}}})",
                  "Играть"},
        GoodTable{"a language given twice in a text",
                  R"({"languages": ["English", "Russian"], "texts": {
                      "MENU_PLAY": {"Russian": "Первый", "Russian": "Играть"}, "TRASH": {"English": "Trash"}}})",
                  "Играть"},
        GoodTable{"no text in the language: English",
                  R"({"languages": ["English", "Russian"], "texts": {
                      "MENU_PLAY": {"English": "Play"}, "TRASH": {"English": "Trash"}}})",
                  "Play"}));

TEST(GameLanguage, TheSystemSwitchesLabelsAtOnce) {
  GameOptions options;
  options.language = "Russian";
  std::string error;
  auto game = HeadlessGame::create(options, &error);
  ASSERT_TRUE(game) << error;
  platform::System& sys = game->system();
  EXPECT_EQ(sys.languageName(), "Russian");
  // The label belongs to the running game, so it is used just while game is alive.
  platform::Label* label = game->game().LocalizedLevelItem;
  ASSERT_TRUE(label);
  label->setKey("TRASH");
  EXPECT_EQ(label->text(), "Мусор");
  sys.setLanguage("Korean");
  // The key was set once, before the switch. The label has to look its text up again in the new
  // language without another setKey.
  EXPECT_EQ(label->text(), "쓰레기통");
  sys.setLanguage("Klingon");
  EXPECT_EQ(label->text(), "Trash");  // no tables for it: English
  label->setKey("NOT_A_KEY");
  EXPECT_EQ(label->text(), "NOT_A_KEY");
  const auto names = sys.languageNames();
  EXPECT_EQ(names.front(), "English");
  // Counts the languages the game ships with, so adding one means raising this number.
  EXPECT_EQ(names.size(), 7u);
}

}  // namespace
}  // namespace wobblix::engine
