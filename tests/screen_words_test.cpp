// screen_words_test.cpp -- nothing a player must read is covered: every
// screen of every level, in every language, with the words where the
// renderer puts them, clear of each other, of the buttons, the banners and
// the boy's head, and every name next to what it names
#ifdef WOBBLIX_HAVE_SDL

#include "engine/screen_words.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "console_host.h"
#include "engine/art/art_placeholders.h"
#include "engine/localization.h"
#include "engine/scene.h"
#include "engine/sdl/sdl_assets.h"
#include "engine/sdl/sdl_text.h"
#include "engine/sdl/sdl_textures.h"
#include "engine/sdl/sdl_word_fitter.h"
#include "host/headless_game.h"
#include "tools/console.h"
#include "tools/solver.h"

namespace wobblix::engine {
namespace {

using Json = nlohmann::ordered_json;

// A fake fitter: every letter 10 pixels wide, lines 20 high, words broken at
// spaces; a word wider than the line does not fit.
class BlockFitter final : public TextFitter {
 public:
  Fit fit(std::string_view text, int maxPx, int minPx, float maxWidth, float maxHeight, bool) override {
    for (int px = maxPx;; px = std::max(minPx, px - 2)) {
      Fit f;
      f.px = px;
      const float letter = static_cast<float>(px) / 2;
      std::string line;
      bool cut = false;
      std::istringstream words{std::string(text)};
      for (std::string word; words >> word;) {
        cut = cut || static_cast<float>(word.size()) * letter > maxWidth;
        const std::string joined = line.empty() ? word : line + " " + word;
        if (!line.empty() && static_cast<float>(joined.size()) * letter > maxWidth) {
          f.lines.push_back(line);
          line = word;
        } else {
          line = joined;
        }
      }
      if (!line.empty()) f.lines.push_back(line);
      for (const std::string& l : f.lines) f.w = std::max(f.w, static_cast<float>(l.size()) * letter);
      f.h = static_cast<float>(f.lines.size() * static_cast<std::size_t>(px));
      f.fits = !cut && f.h <= maxHeight && f.w <= maxWidth;
      if (f.fits || px == minPx) return f;
    }
  }
};

// A small scene: a button in the upper middle where a caption would go, a
// named thing with a button on its middle and another button just under it,
// a label the content put on that button, and a banner.
struct Crowded {
  Scene scene;
  SceneElement& layer = scene.add("Level", &scene.add("Root"));
  Crowded() {
    auto button = [&](const char* name, Vec2 at) {
      SceneElement& b = scene.add(name, &layer);
      b.setLocalPosition({at.x, at.y, 0});
      b.setBox(Vec2{120, 120});
      b.makeButton();
    };
    button("High", {0, 130});
    SceneElement& thing = scene.add("Thing", &layer);
    thing.makePicture();
    thing.setSize({200, 200});
    thing.setLocalPosition({-300, 0, 0});
    button("OnThing", {-300, 0});
    button("UnderThing", {-300, -160});
    SceneElement& label = scene.add("Label", &layer);
    label.makeLabel().setKey("Trash can");
    label.setMovable(true);
    label.setLocalPosition({-300, -160, 0});
    SceneElement& banner = scene.add("Banner", &layer);
    banner.setSize({600, 200});
    banner.setKeepClear(SceneElement::ClearArea{});
  }
};

TEST(ScreenWordsPlan, WordsGoRoundButtonsBannersAndEachOtherAndNamesStayByTheirThing) {
  Crowded c;
  BlockFitter fitter;
  const SceneTexts texts{"Something happens here, told in a long sentence.", "The room"};
  const ScreenWords plan = planScreenWords(
      c.scene, texts, [](const SceneElement& e) { return e.name() == "Thing" ? "Thing" : ""; }, fitter);
  ASSERT_EQ(plan.words.size(), 4u);
  EXPECT_EQ(plan.keepClear.size(), 4u) << "three buttons and the banner";
  for (const PlacedWord& w : plan.words) {
    SCOPED_TRACE(w.text);
    EXPECT_TRUE(w.clear);
    for (const KeepClear& k : plan.keepClear) EXPECT_FALSE(w.box.overlaps(k.box)) << k.element->name();
    for (const PlacedWord& o : plan.words) {
      if (&o != &w) {
        EXPECT_FALSE(w.box.overlaps(o.box)) << o.text;
      }
    }
    EXPECT_FALSE(w.box.x0 < WordStyle::kFreeLeft || w.box.x1 > WordStyle::kFreeRight);
  }
  const PlacedWord& name = plan.words[2];
  EXPECT_EQ(name.kind, WordKind::Name);
  EXPECT_LE(name.box.distanceTo(name.thing), 60);
  // The label moved off the button it was put on, but not far.
  const PlacedWord& label = plan.words[1];
  EXPECT_EQ(label.kind, WordKind::Label);
  EXPECT_LE(label.box.distanceTo(label.thing), 220);
}

TEST(ScreenWordsPlan, AWordWithNoRoomLeftIsMarkedAndStillShown) {
  Scene scene;
  SceneElement& wall = scene.add("Wall", &scene.add("Root"));
  wall.setSize({1280, 720});
  wall.setKeepClear(SceneElement::ClearArea{});
  BlockFitter fitter;
  const ScreenWords plan = planScreenWords(
      scene, {"Nowhere to go.", ""}, [](const SceneElement&) { return ""; }, fitter);
  ASSERT_EQ(plan.words.size(), 1u);
  EXPECT_FALSE(plan.words[0].clear);
  EXPECT_FALSE(plan.words[0].fit.lines.empty());
}

// ---------------------------------------------------------------- the shipped game

using Host = wobblix::testing::ConsoleTestHost;

// The fonts, and the names placeholder pictures carry, as the desktop game has them.
class ShippedScreens : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    fonts_ = new sdl::FontSet();
    target_ = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(target_);
  }
  static void TearDownTestSuite() {
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(target_);
    delete fonts_;
  }
  static sdl::FontSet* fonts_;
  static SDL_Surface* target_;
  static SDL_Renderer* renderer_;
};
sdl::FontSet* ShippedScreens::fonts_ = nullptr;
SDL_Surface* ShippedScreens::target_ = nullptr;
SDL_Renderer* ShippedScreens::renderer_ = nullptr;

std::string describe(const ScreenRect& b) {
  std::ostringstream o;
  o << "(" << static_cast<int>(b.x0) << "," << static_cast<int>(b.y0) << ")-(" << static_cast<int>(b.x1)
    << "," << static_cast<int>(b.y1) << ")";
  return o.str();
}

// What is wrong with the words of one screen, "" when nothing.
std::string faultsOf(const ScreenWords& plan) {
  std::string out;
  for (const PlacedWord& w : plan.words) {
    std::string what;
    for (const KeepClear& k : plan.keepClear) {
      if (w.box.overlaps(k.box)) what += " covers " + (k.element ? k.element->path() : std::string("?"));
    }
    for (const PlacedWord& o : plan.words) {
      if (&o != &w && w.box.overlaps(o.box)) what += " meets \"" + o.text + "\"";
    }
    if (w.kind == WordKind::Name && w.box.distanceTo(w.thing) > 60) what += " far from its thing";
    if (!w.clear && what.empty()) what = " found no free spot";
    if (!what.empty()) out += " \"" + w.text + "\" " + describe(w.box) + what + ";";
  }
  return out;
}

// Every screen the shortest way into each cell and the shortest win pass
// through, in every language.
TEST_P(ShippedScreens, NoWordIsCoveredOnAnyScreenOfTheLevelInAnyLanguage) {
  ASSERT_TRUE(fonts_->ok()) << fonts_->error();
  ASSERT_NE(renderer_, nullptr);
  sdl::WordFitter fitter(*fonts_);
  std::vector<std::string> faults;
  std::size_t screens = 0;
  const int level = GetParam();
  {
    tools::SolveOptions options;
    options.hints = false;
    options.restoreChecks = 0;
    options.cellPaths = true;
    std::string error;
    const std::optional<Json> doc = tools::solveLevel(level, options, &error);
    ASSERT_TRUE(doc) << error;
    std::vector<Json> paths;
    for (const auto& [cell, path] : (*doc)["cells"].items()) paths.push_back(path);
    paths.push_back((*doc)["shortest"]);

    art::PlaceholderArt art(fonts_);
    sdl::AssetLoader loader(WOBBLIX_ASSETS_DIR, art, nullptr);
    sdl::TextureCache cache(renderer_, loader, *fonts_);
    auto nameOf = [&cache](const SceneElement& e) {
      const PictureWidget* p = e.pictureWidget();
      return p && p->texture() ? cache.pictureLabel(p->texture()->name()) : std::string();
    };
    std::unique_ptr<Host> host;
    const Scene* scene = nullptr;
    std::set<std::string> seen;
    auto check = [&] {
      MainScript& g = host->game();
      if (g.CurrentLvl == 0) return;
      const std::string cell = g.CurrCell.str();
      const auto holds = [&g](std::string_view name) { return g.holds(name); };
      // One screen is laid out once, whichever path led to it.
      g.sys.setLanguage("English");
      const SceneTexts english{scene->texts()->caption(level, cell, holds),
                               scene->texts()->place(level, cell)};
      std::string key = cell + "|" + english.caption;
      const ScreenWords plan = planScreenWords(*scene, english, nameOf, fitter);
      for (const PlacedWord& w : plan.words) key += "|" + w.text;
      for (const KeepClear& k : plan.keepClear) key += "|" + describe(k.box);
      if (!seen.insert(key).second) return;
      ++screens;
      for (const std::string& language : scene->texts()->languages()) {
        g.sys.setLanguage(language);
        const SceneTexts texts{scene->texts()->caption(level, cell, holds),
                               scene->texts()->place(level, cell)};
        const std::string f = faultsOf(planScreenWords(*scene, texts, nameOf, fitter));
        if (!f.empty())
          faults.push_back("level " + std::to_string(level) + " cell " + cell + " " + language + ":" + f);
      }
      g.sys.setLanguage("English");
    };
    for (const Json& path : paths) {
      host = std::make_unique<Host>();
      ASSERT_FALSE(::testing::Test::HasFailure());
      scene = tools::sceneOf(host->game());
      ASSERT_NE(scene, nullptr);
      art.setTexts(scene->texts());
      if (level > 1) host->headless().store().setInt("Lvl" + std::to_string(level - 1), 1);
      bool failed = false;
      tools::consoleCommand(*host, "press BtnPlay", &failed);
      tools::consoleCommand(*host, "press BtnStartLvl" + std::to_string(level), &failed);
      check();
      for (const Json& c : path) {
        tools::consoleCommand(*host, c.get<std::string>(), &failed);
        check();
      }
    }
  }
  EXPECT_GT(screens, 40u);
  std::string list;
  for (std::size_t i = 0; i < faults.size() && i < 40; ++i) list += "\n  " + faults[i];
  EXPECT_TRUE(faults.empty()) << faults.size() << " screens with covered words:" << list;
}

// Under the sanitizers the solver takes minutes over the two larger levels.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kLevels[] = {1, 2};
#else
constexpr int kLevels[] = {1, 2, 3, 4};
#endif
INSTANTIATE_TEST_SUITE_P(Levels, ShippedScreens, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace wobblix::engine

#endif  // WOBBLIX_HAVE_SDL
