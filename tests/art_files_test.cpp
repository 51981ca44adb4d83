// art_files_test.cpp -- the drawn art: SVG files found in their order, refused
// when broken or too large, and composed into the cells' pictures
#ifdef WOBBLIX_HAVE_SDL

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/affine.h"
#include "engine/art/art_placeholders.h"
#include "engine/art/art_svg.h"
#include "engine/localization.h"
#include "engine/sdl/sdl_assets.h"
#include "engine/sdl/sdl_png.h"
#include "engine/sdl/sdl_text.h"
#include "sdl_test_support.h"

namespace wobblix::engine::art {
namespace {

namespace fs = std::filesystem;
using sdl::AssetLoader;
using wobblix::testing::colourDistance;
using wobblix::testing::ScratchDir;

const std::string kAssets = WOBBLIX_ASSETS_DIR;

// A picture of one colour, w × h as it declares itself.
std::string flatSvg(const char* colour, int w = 40, int h = 40) {
  const std::string size = "width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"";
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + size + " viewBox=\"0 0 " + std::to_string(w) + " " +
         std::to_string(h) + "\"><rect x=\"0\" y=\"0\" width=\"" + std::to_string(w) + "\" height=\"" +
         std::to_string(h) + "\" fill=\"" + colour + "\"/></svg>\n";
}

Rgba pixel(const SDL_Surface* s, int x, int y) {
  std::uint32_t px = 0;
  std::memcpy(&px, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
  Rgba c;
  SDL_GetRGBA(px, s->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

constexpr Rgba kRed{255, 0, 0, 255};
constexpr Rgba kBlue{0, 0, 255, 255};

TEST(ArtSvg, TheRootElementSaysItsSizeAndWhetherItMayBeDrawn) {
  struct Case {
    const char* what;
    std::string svg;
    std::optional<PictureSize> size;
    const char* refusal;  // a part of the reason, "" when it may be drawn
  };
  const std::string shapes = "<rect width=\"1\" height=\"1\"/></svg>";
  const std::vector<Case> cases = {
      {"pixels", "<svg width=\"1280\" height=\"720px\">" + shapes, PictureSize{1280, 720}, ""},
      {"a viewBox alone", "<?xml version=\"1.0\"?>\n<svg viewBox=\"0 0 960,720\">" + shapes,
       PictureSize{960, 720}, ""},
      {"one side and the viewBox's shape", "<svg width=\"200\" viewBox=\"0 0 100 50\">" + shapes,
       PictureSize{200, 100}, ""},
      {"percentages mean the viewBox", "<svg width=\"100%\" height=\"100%\" viewBox=\"0 0 64 32\">" + shapes,
       PictureSize{64, 32}, ""},
      {"no size at all", "<svg xmlns=\"http://www.w3.org/2000/svg\">" + shapes, std::nullopt, "no size"},
      {"not an svg element", "<svgx width=\"5\" height=\"5\">" + shapes, std::nullopt, "not an SVG"},
      {"cut off", "<svg width=\"10\" height=\"10\"><rect width=\"1\" he", PictureSize{10, 10}, "cut off"},
      {"larger than the budget", "<svg width=\"100000\" height=\"100000\">" + shapes,
       PictureSize{100000, 100000}, "100000 x 100000"},
      {"not a picture", "GIF89a", std::nullopt, "not an SVG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<PictureSize> size = svgSize(c.svg);
    ASSERT_EQ(size.has_value(), c.size.has_value());
    if (size) {
      EXPECT_EQ(size->width, c.size->width);
      EXPECT_EQ(size->height, c.size->height);
    }
    const std::string why = svgRefusal(c.svg, kDefaultPicturePixelBudget);
    if (std::string(c.refusal).empty()) {
      EXPECT_EQ(why, "");
    } else {
      EXPECT_NE(why.find(c.refusal), std::string::npos) << why;
    }
  }
  // A small file drawn at a size past the budget asks for those pixels.
  EXPECT_NE(svgRefusal(flatSvg("red"), 2000, 100, 100).find("drawn at 100 x 100"), std::string::npos);
  EXPECT_EQ(svgRefusal(flatSvg("red"), 2000, 20, 20), "");
}

// Where a stand-in for a missing object picture is drawn: the content's
// place and size for a drawing, but never turned, mirrored or stretched,
// at most a third of the screen high, and wholly on the 1280 x 720 screen.
TEST(ArtPlacement, AStandInIsUprightUnstretchedAndWhollyOnScreen) {
  struct Case {
    const char* what;
    Vec3 pos;
    float degrees;
    Vec3 scale;
    float k, tx, ty;  // what it is drawn with
  };
  const std::vector<Case> cases = {
      {"as placed", {100, -50, 0}, 0, {1, 1, 1}, 1, 100, -50},
      {"turned, half above the screen", {22.57f, 286.09f, 0}, 134, {1, 1, 1}, 1, 22.57f, 260},
      {"a wall six times as tall", {360.2f, 74.53f, 0}, 0, {0.87f, 6, 1}, 0.87f, 360.2f, 74.53f},
      {"mirrored, past the right edge", {700, 0, 0}, 0, {-1.1f, 1.1f, 1}, 1.1f, 530, 0},
      {"a slab over half the scene", {197.7f, 77.6f, 0}, 0, {3.6f, 2.9f, 1}, 1.2f, 197.7f, 77.6f},
      {"larger than the screen, at its corner", {-600, 300, 0}, 0, {8, 8, 1}, 1.2f, -520, 240},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Affine2 drawn = uprightOnScreen(Affine2::trs(c.pos, c.degrees, c.scale), {200, 200}, {1280, 720});
    EXPECT_NEAR(drawn.a, c.k, 1e-4);
    EXPECT_NEAR(drawn.d, c.k, 1e-4);
    EXPECT_NEAR(drawn.b, 0, 1e-6);
    EXPECT_NEAR(drawn.c, 0, 1e-6);
    EXPECT_NEAR(drawn.tx, c.tx, 1e-3);
    EXPECT_NEAR(drawn.ty, c.ty, 1e-3);
  }
}

class ArtFiles : public ::testing::Test {
 protected:
  ScratchDir dir{"art"};
  sdl::FontSet fonts;
  PlaceholderArt art{&fonts};
  std::vector<std::string> log;
  AssetLoader loader{dir.str(), art, [this](std::string_view l) { log.emplace_back(l); }};
};

// An artist's file of the name comes first (PNG, JPEG or SVG), then the
// game's own SVG, then the placeholder; a refused file is said once and the
// next source stands in for it.
TEST_F(ArtFiles, APictureComesFromTheFirstSourceThatHasAGoodFile) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    std::optional<Rgba> centre;  // nullopt: the placeholder
    const char* logged;          // the file named in the one log line, "" for none
  };
  const std::string cut = flatSvg("blue").substr(0, 60);
  const std::vector<Case> cases = {
      {"ours", {{"art/pictures/X.svg", flatSvg("red")}}, kRed, ""},
      {"an artist's SVG replaces ours",
       {{"art/pictures/X.svg", flatSvg("red")}, {"pictures/X.svg", flatSvg("blue")}},
       kBlue,
       ""},
      {"an artist's broken SVG is said and ours stands in",
       {{"art/pictures/X.svg", flatSvg("red")}, {"pictures/X.svg", cut}},
       kRed,
       "pictures/X.svg"},
      {"our broken SVG is said and drawn as its placeholder",
       {{"art/pictures/X.svg", cut}},
       std::nullopt,
       "art/pictures/X.svg"},
      {"an SVG claiming too many pixels is refused",
       {{"art/pictures/X.svg", flatSvg("red", 100000, 100000)}},
       std::nullopt,
       "art/pictures/X.svg"},
      {"garbage named .svg is refused",
       {{"art/pictures/X.svg", "GIF89a\x01\x02"}},
       std::nullopt,
       "art/pictures/X.svg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir here("art");
    std::vector<std::string> said;
    AssetLoader files(here.str(), art, [&said](std::string_view l) { said.emplace_back(l); });
    for (const auto& [path, text] : c.files) here.write(path, text);
    for (int round = 0; round < 2; ++round) {
      sdl::SurfacePtr s = files.picture("X", PictureRole::Costume, 60, 120);
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->w, 60);
      EXPECT_EQ(s->h, 120);
      const Rgba mid = pixel(s.get(), 30, 60);
      if (c.centre) {
        EXPECT_LE(colourDistance(mid, *c.centre), 2) << int(mid.r) << "," << int(mid.g) << "," << int(mid.b);
        // Drawn at its size, the file's square shape centred in the box.
        EXPECT_EQ(pixel(s.get(), 30, 2).a, 0);
      } else {
        const sdl::Canvas own = art.picture("X", PictureRole::Costume, 60, 120);
        EXPECT_EQ(mid, own.at(30, 60)) << "the placeholder's own pixels";
      }
    }
    if (std::string(c.logged).empty()) {
      EXPECT_TRUE(said.empty()) << said.front();
    } else {
      ASSERT_EQ(said.size(), 1u);
      EXPECT_NE(said[0].find(std::string(c.logged) + ":"), std::string::npos) << said[0];
    }
  }
}

// A cell's picture is its place's backdrop; a frame with an entry in
// "pictures" shows what it names over its place, dimmed.
TEST_F(ArtFiles, ACellPictureIsItsPlaceAndACloseUpItsThingOverItsPlaceDimmed) {
  Localization texts;
  std::string error;
  ASSERT_TRUE(texts.loadFile(kAssets + "/localization.json", &error)) << error;
  ASSERT_TRUE(texts.content().loadScenesText(R"({
      "places": {"p": {"English": "The room"}, "q": {"English": "The other room"}},
      "levels": {"1": {"001": {"place": "p"}, "004": {"place": "q"},
                       "002": {"place": "p", "caption": {"English": "A closer look."}},
                       "003": {"place": "p", "caption": {"English": "He has it."}}}},
      "pictures": {"1": {"002": {"closeUp": "1-ключ"}, "003": {"boy": "Boy", "object": "1-ключ"}}}})",
                                             "scenes.json", texts.languages(), &error))
      << error;
  texts.setLanguage("English");
  art.setTexts(&texts);
  art.setSource(&loader);
  dir.write("art/places/p.svg", flatSvg("#20c040", 1280, 720));
  dir.write("art/pictures/1-ключ.svg", flatSvg("red"));
  dir.write("art/pictures/Boy.svg", flatSvg("blue", 960, 720));
  auto cell = [&](const char* key) {
    art.setScene(1, key, key);
    return art.picture(key, PictureRole::Cell, 320, 180);
  };
  const Rgba green{0x20, 0xc0, 0x40, 255};
  const sdl::Canvas room = cell("001");
  EXPECT_LE(colourDistance(room.at(5, 5), green), 2);
  EXPECT_LE(colourDistance(room.at(315, 175), green), 2) << "no place card nor key over a drawn place";

  const sdl::Canvas near = cell("002");
  const Rgba dimmed = near.at(5, 175);
  EXPECT_LT(dimmed.g + 40, green.g) << "the place, darker";
  EXPECT_GT(dimmed.g, dimmed.r + 40) << "and still its hue";
  EXPECT_GT(near.at(160, 102).r, 200) << "the thing large below the caption";
  EXPECT_LT(near.at(160, 102).g, 90);

  const sdl::Canvas frame = cell("003");
  EXPECT_GT(frame.at(160, 170).b, 200) << "the boy where the room shows him";
  EXPECT_GT(frame.at(122, 112).r, 200) << "the object beside him";

  // A place without a backdrop: the flat placeholder.
  EXPECT_EQ(cell("004").at(5, 5), cellPalette("004").wall);
  EXPECT_TRUE(log.empty()) << log.front();
}

nlohmann::json readJson(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return nlohmann::json::parse(text.str());
}

// The game draws every place the levels name and the boy in every costume
// the levels' picture tables list.
TEST(ShippedArt, EveryPlaceHasItsBackdropAndEveryCostumeItsFigure) {
  const nlohmann::json scenes = readJson(kAssets + "/scenes.json");
  const nlohmann::json layout = readJson(kAssets + "/layout.json");
  std::set<std::string> wanted;
  for (const auto& [place, texts] : scenes["places"].items()) wanted.insert("art/places/" + place + ".svg");
  std::size_t costumes = 0;
  for (const auto& [field, binding] : layout["bindings"].items()) {
    if (!field.starts_with("Lvl") || !binding.contains("textures")) continue;
    for (const auto& name : binding["textures"]) {
      if (!name.get<std::string>().starts_with("Boy")) continue;
      costumes += wanted.insert("art/pictures/" + name.get<std::string>() + ".svg").second ? 1 : 0;
    }
  }
  EXPECT_EQ(costumes, 6u);
  EXPECT_GE(wanted.size(), 42u + 6u);
  for (const std::string& file : wanted) EXPECT_TRUE(fs::is_regular_file(kAssets + "/" + file)) << file;
}

// Every SVG the game ships is drawn at the size the game draws it at,
// without a word in the log and with something to see.
TEST(ShippedArt, EverySvgLoadsAtItsDrawnSize) {
  sdl::FontSet fonts;
  PlaceholderArt art{&fonts};
  std::vector<std::string> log;
  AssetLoader loader(kAssets, art, [&log](std::string_view l) { log.emplace_back(l); });
  int seen = 0;
  for (const char* folder : {"art/places", "art/pictures"}) {
    if (!fs::is_directory(kAssets + "/" + folder)) continue;
    for (const auto& entry : fs::directory_iterator(kAssets + "/" + folder)) {
      const std::string name = entry.path().stem().string();
      SCOPED_TRACE(entry.path().string());
      EXPECT_EQ(entry.path().extension(), ".svg");
      std::ifstream in(entry.path(), std::ios::binary);
      std::stringstream bytes;
      bytes << in.rdbuf();
      const std::optional<PictureSize> size = svgSize(bytes.str());
      ASSERT_TRUE(size.has_value());
      if (std::string(folder) == "art/places") {
        EXPECT_EQ(size->width, 1280u);
        EXPECT_EQ(size->height, 720u);
      }
      const int w = static_cast<int>(size->width);
      const int h = static_cast<int>(size->height);
      const sdl::SurfacePtr own = std::string(folder) == "art/places" ? loader.placeBackdrop(name, w, h)
                                                                       : loader.pictureFile(name, w, h);
      const SDL_Surface* s = own.get();
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->w, w);
      EXPECT_EQ(s->h, h);
      int shown = 0;
      for (int y = 0; y < h; y += 8) {
        for (int x = 0; x < w; x += 8) shown += pixel(s, x, y).a > 0 ? 1 : 0;
      }
      EXPECT_GT(shown, 0) << "an empty picture";
      ++seen;
    }
  }
  EXPECT_EQ(static_cast<std::size_t>(seen), loader.svgsDrawn());
  EXPECT_TRUE(log.empty()) << log.front();
}

}  // namespace
}  // namespace wobblix::engine::art

#endif  // WOBBLIX_HAVE_SDL
