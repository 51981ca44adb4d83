// art_placeholder_words_test.cpp -- what the placeholders say: names at a
// readable size, pictures from the emoji table, the words of the player's
// language and cell, and fonts that have every letter of every text
#ifdef WOBBLIX_HAVE_SDL

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/art/art_placeholder_kit.h"
#include "engine/art/art_placeholders.h"
#include "engine/font_list.h"
#include "engine/localization.h"
#include "engine/sdl/sdl_assets.h"
#include "engine/sdl/sdl_text.h"
#include "engine/sdl/sdl_textures.h"
#include "engine/sdl/sdl_word_fitter.h"
#include "host/headless_game.h"
#include "sdl_test_support.h"

namespace wobblix::engine::art {
namespace {

using sdl::AssetLoader;
using sdl::RendererPtr;
using sdl::TextureCache;
using wobblix::testing::colourDistance;

const std::string kAssets = WOBBLIX_ASSETS_DIR;

nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str(), nullptr, true, true);
}

int countPixels(const Canvas& c, int x0, int y0, int x1, int y1, const std::function<bool(Rgba)>& pred) {
  int n = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) n += pred(c.at(x, y)) ? 1 : 0;
  }
  return n;
}

// The shipped tables and fonts, loaded once for the suite.
class Words : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    fonts_ = new FontSet();
    texts_ = new Localization();
    std::string error;
    ASSERT_TRUE(texts_->loadFile(kAssets + "/localization.json", &error)) << error;
    ASSERT_TRUE(texts_->content().loadFolder(kAssets, texts_->languages(), &error)) << error;
  }
  static void TearDownTestSuite() {
    delete fonts_;
    delete texts_;
    fonts_ = nullptr;
    texts_ = nullptr;
  }
  Words() {
    std::string error;
    EXPECT_TRUE(art.glyphs().loadFolder(kAssets, &error)) << error;
    art.setTexts(texts_);
    texts_->setLanguage("English");
  }
  static FontSet* fonts_;
  static Localization* texts_;
  PlaceholderArt art{fonts_};
};
FontSet* Words::fonts_ = nullptr;
Localization* Words::texts_ = nullptr;

// The names the inventory bar and the thought bubble show: the items of the
// game's sprite table.
std::vector<std::string> itemNames() {
  std::string error;
  auto game = host::HeadlessGame::create({}, &error);
  EXPECT_NE(game, nullptr) << error;
  std::vector<std::string> out;
  if (!game) return out;
  for (const auto& [word, sprite] : game->game().BtnSpriteNamesDic) {
    if (word.size() > 2 && word[1] == '-') out.push_back(word);
  }
  return out;
}

std::vector<std::string> contentNames() {
  std::vector<std::string> out;
  const nlohmann::json doc = readJson(kAssets + "/names.json");
  for (const auto& [name, texts] : doc["names"].items()) out.push_back(name);
  return out;
}

// Every name is written whole, never cut inside a word: in the inventory
// slots of the shipped layout (148 × 60) and the thought bubble's item
// (100 × 100) at 16 pixels or more unless one of its words is too long for
// the box at that size, and beside a thing on the screen at the names' size.
TEST_F(Words, EveryNameFitsWholeInItsTileAndBesideItsThingInEveryLanguage) {
  ASSERT_TRUE(fonts_->ok()) << fonts_->error();
  std::vector<std::string> faults;
  auto longestWord = [](const std::string& s) {
    std::vector<std::string> words{""};
    for (char ch : s) {
      if (ch == ' ') {
        words.emplace_back();
      } else {
        words.back() += ch;
      }
    }
    return words;
  };
  for (auto [w, h] : {std::pair{148, 60}, {100, 100}}) {
    const PlaceholderArt::Box box = PlaceholderArt::itemNameBox(w, h);
    for (const std::string& name : itemNames()) {
      for (const std::string& language : texts_->languages()) {
        const std::string shown = texts_->content().displayName(name, language);
        const kit::Wrapped fit = kit::layoutWrapped(fonts_, shown, box.w, box.h, PlaceholderArt::kItemNameMax,
                                                    PlaceholderArt::kItemNameLeast, false);
        bool wordTooLong = false;
        for (const std::string& word : longestWord(shown))
          wordTooLong =
              wordTooLong || kit::textSize(fonts_, word, PlaceholderArt::kItemNameMin, false).x > box.w;
        if (!fit.fits || (fit.size < PlaceholderArt::kItemNameMin && !wordTooLong))
          faults.push_back(std::to_string(w) + "x" + std::to_string(h) + " " + name + " in " + language +
                           ": \"" + shown + "\" at " + std::to_string(fit.size));
      }
    }
  }
  // The narrowest a name's line may be beside its thing.
  sdl::WordFitter fitter(*fonts_);
  for (const std::string& name : contentNames()) {
    for (const std::string& language : texts_->languages()) {
      const std::string shown = texts_->content().displayName(name, language);
      const TextFitter::Fit fit =
          fitter.fit(shown, WordStyle::kNameMax, WordStyle::kNameMin, 150, 4.5f * WordStyle::kNameMin, false);
      if (!fit.fits) faults.push_back("beside its thing " + name + " in " + language + ": \"" + shown + "\"");
    }
  }
  std::string list;
  for (const std::string& f : faults) list += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << list;
  EXPECT_EQ(itemNames().size(), 50u);
}

TEST_F(Words, EveryNameHasAPictureOrATileAndEveryGlyphIsInTheEmojiFont) {
  for (const std::string& name : contentNames()) {
    SCOPED_TRACE(name);
    const PlaceholderLook* look = art.glyphs().find(name);
    ASSERT_NE(look, nullptr) << "the glyph table has no entry";
    if (!look->glyph.empty()) {
      EXPECT_NE(fonts_->renderEmoji(look->glyph), nullptr) << "the emoji font cannot draw " << look->glyph;
    } else {
      EXPECT_TRUE(look->hasColor) << "a tile needs its colour";
    }
  }
}

TEST_F(Words, AnObjectShowsItsEmojiAndANameNoButtonCovers) {
  // The key: a golden glyph fills the middle; its name goes under it, in
  // the player's language, and not into the picture.
  const Canvas key = art.picture("1-ключ", PictureRole::Object, 200, 200);
  const int golden =
      countPixels(key, 40, 40, 160, 160, [](Rgba p) { return p.a > 200 && p.r > 200 && p.b < 120; });
  EXPECT_GT(golden, 2000);
  texts_->setLanguage("Korean");
  EXPECT_EQ(art.label("1-ключ", PictureRole::Object), "열쇠");
  EXPECT_EQ(art.label("empty", PictureRole::Object), "");
  EXPECT_EQ(art.label("lift-floor3", PictureRole::Object), "");
  // A name without an emoji is a tile in its table colour.
  const Canvas shovel = art.picture("3-лопата", PictureRole::Object, 200, 200);
  const PlaceholderLook* look = art.glyphs().find("3-лопата");
  ASSERT_NE(look, nullptr);
  EXPECT_LT(colourDistance(shovel.at(30, 100), Rgba{look->r, look->g, look->b, 255}), 12);
}

TEST_F(Words, AnItemTileHasItsPictureAndNameButNoLevelDigit) {
  const Canvas tile = art.sprite("2-череп", 148, 60);
  // The skull's pale picture at the left, dark letters at the right, and
  // nothing in the corner where a count would go.
  EXPECT_GT(countPixels(tile, 6, 6, 54, 54, [](Rgba p) { return p.a > 200 && p.r > 200 && p.g > 200; }), 400);
  EXPECT_GT(countPixels(tile, 62, 8, 144, 52, [](Rgba p) { return p.a > 200 && p.r < 90; }), 60);
  const Canvas other = art.sprite("2-доллар", 148, 60);
  EXPECT_GT(colourDistance(tile.at(30, 30), other.at(30, 30)), 40);
}

TEST_F(Words, ACellPictureLeavesItsWordsToTheScreen) {
  // The screen writes the caption and the place over the picture where the
  // buttons leave room; the picture itself says nothing, in no language, and
  // so is drawn once for every cell that shows it.
  const CellPalette p = cellPalette("003");
  for (const char* language : {"English", "Japan"}) {
    texts_->setLanguage(language);
    const Canvas story = art.picture("003", PictureRole::Cell, 0, 0);
    EXPECT_EQ(
        countPixels(story, 180, 100, 1100, 400, [&](Rgba px) { return colourDistance(px, p.wall) > 30; }), 0)
        << "words in the upper middle";
    EXPECT_EQ(
        countPixels(story, 172, 660, 1108, 716, [&](Rgba px) { return colourDistance(px, p.floor) > 30; }), 0)
        << "words along the bottom";
  }
  texts_->setLanguage("English");
  const auto english = art.pictureStamp("096-L", PictureRole::Cell);
  texts_->setLanguage("French");
  EXPECT_EQ(art.pictureStamp("096-L", PictureRole::Cell), english);
  const std::string french = art.spriteStamp("1-ключ");
  texts_->setLanguage("Spain");
  EXPECT_NE(art.spriteStamp("1-ключ"), french) << "an item tile writes its name";
  EXPECT_EQ(art.spriteStamp("0-Up"), "") << "an arrow is the same in every language";
  // The menu's backdrop is drawn from its name: made once, not again when
  // the texts or the faces arrive after the first frame.
  const auto backdrop = art.pictureStamp("TBIG-GUI", PictureRole::Object);
  texts_->setLanguage("French");
  art.facesChanged();
  EXPECT_EQ(art.pictureStamp("TBIG-GUI", PictureRole::Object), backdrop) << "a backdrop has no words";
  texts_->setLanguage("English");
}

// Through the texture cache: a language change redraws the item tiles, and
// a real file is never replaced by words.
TEST_F(Words, TheCacheRedrawsStaleWordsAndLeavesRealArtAlone) {
  SurfacePtr target(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888));
  ASSERT_NE(target, nullptr);
  RendererPtr renderer(SDL_CreateSoftwareRenderer(target.get()));
  ASSERT_NE(renderer, nullptr);
  wobblix::testing::ScratchDir dir{"words"};
  Canvas real(8, 8, Rgba{10, 200, 10, 255});
  std::filesystem::create_directories(dir.file("pictures"));
  {
    SurfacePtr s = toSurface(real);
    ASSERT_EQ(IMG_SavePNG(s.get(), dir.file("pictures/1-мяч.png").c_str()), 0);
  }
  AssetLoader loader(dir.str(), art, nullptr);
  TextureCache cache(renderer.get(), loader, *fonts_);
  cache.setRole("1-мяч", PictureRole::Object);
  cache.setRole("1-ключ", PictureRole::Object);
  cache.setRole("007", PictureRole::Cell);
  texts_->setLanguage("English");
  cache.beginFrame();
  ASSERT_NE(cache.sprite("1-ключ", {148, 60}), nullptr);
  ASSERT_NE(cache.picture("007", {1280, 720}), nullptr);
  ASSERT_NE(cache.picture("1-мяч", {200, 200}), nullptr);
  EXPECT_EQ(cache.picture("1-ключ", {200, 200}) != nullptr, true);
  EXPECT_EQ(cache.pictureLabel("1-ключ"), "Key");
  EXPECT_EQ(cache.pictureLabel("1-мяч"), "") << "real art names itself";
  // Asked again in the same words: nothing is redrawn.
  const std::size_t drawn = cache.placeholdersDrawn();
  cache.sprite("1-ключ", {148, 60});
  cache.picture("007", {1280, 720});
  cache.picture("1-мяч", {200, 200});
  EXPECT_EQ(cache.placeholdersDrawn(), drawn);
  cache.endFrame();
  texts_->setLanguage("Japan");
  cache.beginFrame();
  cache.sprite("1-ключ", {148, 60});
  cache.picture("007", {1280, 720});
  cache.picture("1-мяч", {200, 200});
  EXPECT_EQ(cache.placeholdersDrawn(), drawn + 1) << "the tile, not the cell picture or the real art";
  EXPECT_EQ(cache.pictureLabel("1-ключ"), "鍵");
  cache.endFrame();
  texts_->setLanguage("English");
}

// ---------------------------------------------------------------- fonts

// Every text a screen can show: the localization tables, the names, the
// places and captions, in every language.
std::vector<std::string> everyText() {
  std::vector<std::string> out;
  const nlohmann::json doc = readJson(kAssets + "/localization.json");
  for (const auto& [key, byLanguage] : doc["texts"].items()) {
    for (const auto& [language, text] : byLanguage.items()) out.push_back(text.get<std::string>());
  }
  Localization texts;
  std::string error;
  EXPECT_TRUE(texts.loadFile(kAssets + "/localization.json", &error)) << error;
  EXPECT_TRUE(texts.content().loadFolder(kAssets, texts.languages(), &error)) << error;
  for (std::string& t : texts.content().allTexts()) out.push_back(std::move(t));
  return out;
}

// A text is drawn in one face, so one face must have all its letters.
TEST(ShippedFonts, CoverEveryLetterOfEveryText) {
  FontSet fonts;
  ASSERT_TRUE(fonts.ok()) << fonts.error();
  std::vector<std::string> faults;
  for (const std::string& text : everyText()) {
    if (fonts.covers(text)) continue;
    std::string letters;
    for (std::size_t at = 0; at < text.size();) {
      const auto lead = static_cast<unsigned char>(text[at]);
      const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      const std::string letter = text.substr(at, n);
      at += n;
      if (!fonts.covers(letter)) letters += letter + " ";
    }
    faults.push_back("\"" + text.substr(0, 40) + "\": " +
                     (letters.empty() ? "no one face has all its letters" : "no face has " + letters));
  }
  std::string list;
  for (const std::string& f : faults) list += "\n  " + f;
  EXPECT_TRUE(faults.empty()) << "texts the shipped fonts cannot draw:" << list;
}

TEST(ShippedFonts, AreInstalledByTheSetupScript) {
  FontList list;
  std::string error;
  ASSERT_TRUE(FontList::load(kAssets, &list, &error)) << error;
  std::ifstream in(std::string(WOBBLIX_SOURCE_DIR) + "/dev");
  std::stringstream dev;
  dev << in.rdbuf();
  std::vector<FontFace> faces = list.text;
  faces.push_back(list.emoji);
  for (const FontFace& f : faces) {
    EXPECT_NE(dev.str().find(" " + f.package), std::string::npos)
        << f.package << " is not in ./dev's packages";
    EXPECT_TRUE(std::filesystem::exists(f.regular)) << f.regular;
  }
}

TEST(FontListFile, IsRefusedWhenBrokenWithOneLineNamingTheFile) {
  for (const char* bad :
       {"{", R"({"text": []})", R"({"text": [{"regular": "a.ttf"}]})",
        R"({"text": [{"regular": "a.ttf", "package": "p", "x": "y"}]})", R"({"other": 1})"}) {
    SCOPED_TRACE(bad);
    FontList list;
    std::string error;
    EXPECT_FALSE(FontList::parse(bad, "assets/fonts.json", &list, &error));
    EXPECT_EQ(error.rfind("assets/fonts.json: ", 0), 0u) << error;
  }
}

}  // namespace
}  // namespace wobblix::engine::art

#endif  // WOBBLIX_HAVE_SDL
