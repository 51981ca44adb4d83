// sdl_read_ahead_test.cpp -- a level's first pictures made while the level
// select idles: the same pixels as made in the frame, however early the tap,
// and a file the worker cannot read said once
#ifdef WOBBLIX_HAVE_SDL

#include "engine/sdl/sdl_read_ahead.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/localization.h"
#include "engine/sdl/sdl_text.h"
#include "host/sdl_game.h"
#include "sdl_test_support.h"

namespace wobblix::engine::sdl {
namespace {

namespace fs = std::filesystem;
using SdlGame = host::SdlGame;
using wobblix::testing::ScratchDir;

const std::string kAssets = WOBBLIX_ASSETS_DIR;

void waitUntilSettled(const PictureReadAhead& ahead) {
  for (int i = 0; i < 500 && !ahead.settled(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(ahead.settled());
}

class ReadAheadGame : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }

  std::unique_ptr<SdlGame> start(bool readAhead) {
    SdlGameOptions o;
    o.assetsDir = kAssets;
    o.memoryStore = true;
    o.cacheDir = cache.str();
    o.offscreen = true;
    o.openUrls = false;
    o.echoLog = false;
    o.readAhead = readAhead;
    std::string error;
    auto g = SdlGame::create(o, &error);
    EXPECT_NE(g, nullptr) << error;
    return g;
  }

  // Level lvl's first frame after the level select, every level open; the
  // tap comes once waited() has had its say.
  platform::Image firstFrame(int lvl, bool readAhead, const std::function<void(SdlGame&)>& waited) {
    auto g = start(readAhead);
    if (!g) return {};
    for (const char* key : {"Lvl1", "Lvl2", "Lvl3"}) g->system().store().setInt(key, 1);
    g->runFor(0.2f);
    g->game().BtnPlay();
    waited(*g);
    const std::size_t before = g->textures().placeholdersDrawn();
    g->game().StartFreshLevel(lvl);
    g->frame(1.0f / 60);
    drawn = g->textures().placeholdersDrawn() - before;
    const platform::Image shown = g->capture();
    g->frame(1.0f / 60);
    EXPECT_EQ(g->readAhead().held() + g->textures().heldAhead(), 0u)
        << "what the other levels' screens would have shown is let go";
    EXPECT_TRUE(g->log().empty()) << g->log().front();
    return shown;
  }

  ScratchDir cache{"cache"};
  std::size_t drawn = 0;  // pictures the last first frame drew as placeholders
};

// Every level's first screen, its cell composed on its place and, where he
// stands there, the boy: made ahead, the frame is the one made in the frame,
// pixel for pixel, whether the tap comes after the worker has finished, at
// once, or while it is drawing.
TEST_F(ReadAheadGame, ALevelsFirstFrameIsTheSameMadeAheadAsMadeInTheFrame) {
  for (int lvl = 1; lvl <= 4; ++lvl) {
    SCOPED_TRACE("level " + std::to_string(lvl));
    const platform::Image inFrame = firstFrame(lvl, false, [](SdlGame& g) { g.runFor(0.5f); });
    ASSERT_GT(inFrame.width, 0);
    const std::size_t drawnInFrame = drawn;
    const platform::Image ahead = firstFrame(lvl, true, [](SdlGame& g) {
      g.runFor(0.5f);
      waitUntilSettled(g.readAhead());
      g.frame(1.0f / 60);
      // Every open level's first cell, and the boy standing in two of them.
      EXPECT_EQ(g.textures().heldAhead(), 5u);
    });
    EXPECT_TRUE(ahead.rgb == inFrame.rgb) << "made ahead";
    EXPECT_EQ(drawn + 1, drawnInFrame) << "the cell's picture came made";
    for (int ms : {0, 3, 12}) {
      const platform::Image early = firstFrame(lvl, true, [ms](SdlGame& g) {
        g.frame(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      });
      EXPECT_TRUE(early.rgb == inFrame.rgb) << "tapped " << ms << " ms after the level select showed";
    }
  }
}

// The worker's refusals, said in the log as a frame's are: once for the
// file, however often it is met after, and the frame then draws what it
// always drew in its place.
class ReadAheadFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(texts.loadFile(kAssets + "/localization.json", &error)) << error;
    ASSERT_TRUE(texts.content().loadScenesText(R"({
        "places": {"p": {"English": "The room"}},
        "levels": {"1": {"001": {"place": "p"},
                         "003": {"place": "p", "caption": {"English": "He has it."}}}},
        "pictures": {"1": {"003": {"boy": "Boy", "object": "1-ключ"}}}})",
                                               "scenes.json", texts.languages(), &error))
        << error;
    texts.setLanguage("English");
    art.setTexts(&texts);
    art.setSource(&loader);
  }

  static std::string svg(const char* colour, int w, int h) {
    const std::string size = std::to_string(w) + "\" height=\"" + std::to_string(h);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + size + "\"><rect x=\"8\" y=\"8\" width=\"" +
           std::to_string(w - 16) + "\" height=\"" + std::to_string(h - 16) + "\" fill=\"" + colour +
           "\"/></svg>\n";
  }

  ScratchDir dir{"ahead"};
  FontSet fonts;
  art::PlaceholderArt art{&fonts};
  Localization texts;
  std::vector<std::string> log;
  AssetLoader loader{dir.str(), art, [this](std::string_view l) { log.emplace_back(l); }};
};

TEST_F(ReadAheadFiles, AFileTheWorkerCannotReadIsSaidOnceAndTheFrameDrawsItsStandIn) {
  struct Case {
    const char* what;
    std::map<std::string, std::string> files;
    const char* cell;
    const char* costume;
    const char* said;  // the file named in the one log line
  };
  const std::string room = svg("#20c040", 320, 180);
  const std::string boy =
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"240\" height=\"180\"><rect x=\"80\" y=\"20\" "
      "width=\"80\" height=\"140\" fill=\"#2040c0\"/></svg>\n";
  const std::string cut = boy.substr(0, 70);
  const std::vector<Case> cases = {
      {"a cut-off backdrop", {{"art/places/p.svg", cut}}, "001", "", "art/places/p.svg"},
      {"a backdrop asking too many pixels",
       {{"art/places/p.svg", svg("red", 100000, 100000)}},
       "001",
       "",
       "art/places/p.svg"},
      {"a cut-off costume composed into a frame",
       {{"art/places/p.svg", room}, {"art/pictures/Boy.svg", cut}},
       "003",
       "",
       "art/pictures/Boy.svg"},
      {"an artist's cut-off costume, ours standing in",
       {{"art/places/p.svg", room}, {"art/pictures/Boy.svg", boy}, {"pictures/Boy.svg", cut}},
       "001",
       "Boy",
       "pictures/Boy.svg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchDir here("ahead");
    for (const auto& [path, text] : c.files) here.write(path, text);
    std::vector<std::string> said;
    AssetLoader files(here.str(), art, [&said](std::string_view l) { said.emplace_back(l); });
    art.setSource(&files);
    PictureReadAhead ahead(files, art, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_ARGB8888);
    ahead.expect({{1, c.cell, c.costume}}, 320, 180, 240, 180);
    waitUntilSettled(ahead);
    ahead.pump();
    ASSERT_EQ(said.size(), 1u);
    EXPECT_NE(said[0].find(std::string(c.said) + ":"), std::string::npos) << said[0];
    art.setScene(1, c.cell, c.cell);
    if (!ahead.takeCell(c.cell, 320, 180)) (void)art.picture(c.cell, art::PictureRole::Cell, 320, 180);
    if (*c.costume != '\0') {
      // Ours stood in for the artist's file, as the frame would have it:
      // only the part of it that shows.
      const std::optional<PictureReadAhead::Made> made = ahead.takePicture(c.costume, 240, 180);
      ASSERT_TRUE(made.has_value());
      EXPECT_EQ(made->kept.x, 80);
      EXPECT_EQ(made->kept.w, 80);
      EXPECT_EQ(made->width, 240);
    }
    EXPECT_EQ(said.size(), 1u) << "said again when the frame met it";
    art.setSource(&loader);
  }
}

}  // namespace
}  // namespace wobblix::engine::sdl

#endif  // WOBBLIX_HAVE_SDL
