// sdl_game_test.cpp -- the desktop game drawn offscreen: what a player sees and what a click does
#ifdef WOBBLIX_HAVE_SDL

#include "host/sdl_game.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "engine/localization.h"
#include "engine/sdl/sdl_png.h"
#include "engine_test_util.h"
#include "sdl_test_support.h"

namespace wobblix::engine::sdl {
namespace {

using art::CellPalette;
using art::cellPalette;
using art::PictureRole;
using art::PlaceholderArt;

using SdlGame = host::SdlGame;

namespace fs = std::filesystem;
using wobblix::testing::colourDistance;
using wobblix::testing::ScratchDir;

// The environment variable points the tests at another assets folder; without it the one fixed at
// build time is used.
std::string assetsDir() {
  const char* env = std::getenv("WOBBLIX_TEST_ASSETS");
  return env != nullptr ? env : WOBBLIX_ASSETS_DIR;
}

// Outside the frame the answer is transparent black instead of a read past the buffer, so sample
// grids may reach over the edge of the window.
Rgba pixel(const platform::Image& img, int x, int y) {
  if (x < 0 || y < 0 || x >= img.width || y >= img.height) return {0, 0, 0, 0};
  // The cast comes before the multiplication, so the index is computed in size_t. In a frame 1280
  // wide, pixel (2, 1) starts at byte (1280 + 2) x 3 = 3846.
  const std::size_t i = (static_cast<std::size_t>(y) * img.width + x) * 3;
  return {img.rgb[i], img.rgb[i + 1], img.rgb[i + 2], 255};
}

// The shipped assets without the game's drawn art, for the tests that look
// for the placeholders' own colours (the picture of a cell tells its key).
void copyAssets(const ScratchDir& to, bool withArt) {
  for (const auto& entry : fs::directory_iterator(assetsDir())) {
    // Only an entry named art directly in the assets folder is left out; the other entries are
    // copied with all they contain.
    if (!withArt && entry.path().filename() == "art") continue;
    fs::copy(entry.path(), fs::path(to.str()) / entry.path().filename(), fs::copy_options::recursive);
  }
}

class DesktopGame : public ::testing::Test {
 protected:
  // The drivers are chosen before any game is created, since SDL reads them when it starts.
  // Without a layout the skip here keeps the test's body from running.
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (!fs::exists(assetsDir() + "/layout.json")) GTEST_SKIP() << "no layout in " << assetsDir();
  }

  // Starts a game that leaves nothing behind: its settings live in memory and its cache in a
  // scratch folder. The tweak runs last, so a test can override any of these. On failure the error
  // is recorded and null is returned, because a fatal assertion cannot be used in a function that
  // returns a value; each test therefore checks the pointer itself.
  std::unique_ptr<SdlGame> start(const std::function<void(SdlGameOptions&)>& tweak = nullptr) {
    SdlGameOptions o;
    o.assetsDir = assetsDir();
    o.memoryStore = true;
    o.cacheDir = cache.str();
    o.offscreen = true;
    o.openUrls = false;
    o.echoLog = false;
    if (tweak) tweak(o);
    std::string error;
    auto g = SdlGame::create(o, &error);
    EXPECT_NE(g, nullptr) << error;
    return g;
  }

  // A missing element is recorded as a failure, but null is still returned and the test goes on.
  static SceneElement* at(SdlGame& g, const std::string& path) {
    SceneElement* e = g.scene().find(path);
    EXPECT_NE(e, nullptr) << "no element " << path;
    return e;
  }

  // The drawn rectangle of an element that is not turned, in window pixels.
  static SDL_FRect rectOf(const SceneElement& e) {
    // Scene coordinates start at the middle of the 1280 x 720 window with y upwards, while window
    // pixels start at the top left with y downwards. An unscaled 200 x 100 element at (0, 100) has
    // its left edge at 640 - 100 = 540 and its top at 360 - 100 - 50 = 210. The lengths of the
    // transform's axes give the scale.
    const Affine2 t = e.worldTransform();
    const float w = e.size().x * std::hypot(t.a, t.b);
    const float h = e.size().y * std::hypot(t.c, t.d);
    return {640 + t.tx - w / 2, 360 - t.ty - h / 2, w, h};
  }

  // How much of a sprite element's placeholder shows where the element
  // stands: the share of its opaque sample points that the frame holds in
  // their colour.
  double spriteShows(const platform::Image& img, const SceneElement& e) {
    const std::string name = e.spriteWidget()->spriteName();
    // The placeholder is drawn again at the element's own size, before scaling; the sample points
    // are scaled into the window further down.
    const int w = static_cast<int>(std::lround(e.size().x));
    const int h = static_cast<int>(std::lround(e.size().y));
    const Canvas sprite = art.sprite(name, w, h);
    const SDL_FRect r = rectOf(e);
    int tried = 0;
    int matched = 0;
    // Eleven points each way, 121 in all, leaving out the border where edges are blended. With w =
    // 120 they fall at 10, 20 and so on to 110.
    for (int j = 1; j < 12; ++j) {
      for (int i = 1; i < 12; ++i) {
        const int sx = w * i / 12;
        const int sy = h * j / 12;
        // Where the sprite lets the background through, the frame's colour cannot be foretold, so
        // only opaque points count.
        if (sprite.at(sx, sy).a != 255) continue;
        ++tried;
        const int x = static_cast<int>(r.x + static_cast<float>(sx) * r.w / static_cast<float>(w));
        const int y = static_cast<int>(r.y + static_cast<float>(sy) * r.h / static_cast<float>(h));
        bool near = false;
        // The frame's pixel may match any of the nine sprite pixels around the point, so a shift
        // of one pixel or a little smoothing does not count against it.
        for (int dy = -1; dy <= 1 && !near; ++dy) {
          for (int dx = -1; dx <= 1 && !near; ++dx)
            near = colourDistance(pixel(img, x, y), sprite.at(sx + dx, sy + dy)) < 45;
        }
        matched += near ? 1 : 0;
      }
    }
    // A sprite without opaque points scores 0, so a test that wants it visible fails rather than
    // dividing by zero.
    return tried == 0 ? 0 : static_cast<double>(matched) / tried;
  }

  // The share of a grid over the rectangle whose pixels have the colour.
  static double colourCovers(const platform::Image& img, SDL_Rect r, Rgba colour) {
    int n = 0;
    int hit = 0;
    // A hundred points, from the rectangle's corner to nine tenths of each side. The colour
    // tolerance is 12, much tighter than for sprites, because this is used on flat areas.
    for (int j = 0; j < 10; ++j) {
      for (int i = 0; i < 10; ++i) {
        ++n;
        hit += colourDistance(pixel(img, r.x + r.w * i / 10, r.y + r.h * j / 10), colour) < 12 ? 1 : 0;
      }
    }
    return static_cast<double>(hit) / n;
  }

  // Clicks at the element's window point, moved by dx and dy, then runs one frame so that the
  // press and release are handled before the caller looks.
  void clickOn(SdlGame& g, const platform::Element* e, int dx = 0, int dy = 0) {
    const auto p = g.windowPointOf(e);
    ASSERT_TRUE(p.has_value());
    g.click(p->x + dx, p->y + dy);
    g.frame(1.0f / 60);
  }

  // Enters a cell as a link into it would, from a cell that has one.
  static bool enter(SdlGame& g, const std::string& key) {
    // Searches the cells for the first link that leads to the key, makes its cell the current one
    // and takes that link. The current cell must be set first, because the index counts within
    // that cell's links. False means that no cell links to the key.
    MainScript& m = g.game();
    for (const auto& [from, cell] : m.CellsDic) {
      if (!cell.links) continue;
      for (std::size_t i = 0; i < cell.links->size(); ++i) {
        if ((*cell.links)[i].target == key) {
          m.CurrCell = from;
          m.Action(static_cast<std::int32_t>(i));
          return true;
        }
      }
    }
    return false;
  }

  // The visible rectangle of the scene view (the cell picture T1).
  static SDL_Rect sceneView(SdlGame& g) {
    const SDL_FRect r = rectOf(*dynamic_cast<SceneElement*>(g.game().T1obj));
    // Eight pixels are taken off each side, hence 16 off the width and height, so samples stay
    // clear of the picture's edge.
    return {static_cast<int>(r.x) + 8, static_cast<int>(r.y) + 8, static_cast<int>(r.w) - 16,
            static_cast<int>(r.h) - 16};
  }

  ScratchDir cache{"cache"};
  FontSet fonts;
  // The same words and pictures as the game's own placeholders, in the
  // language a fresh game starts in.
  Localization texts = shippedTexts();
  // Built from the addresses of the fonts and the texts, so both must be declared above it.
  PlaceholderArt art = shippedArt(&fonts, &texts);

  // Read from the folder fixed at build time, whatever assetsDir() says. The names and places are
  // loaded for the languages that the first file lists, so that file must come first.
  static Localization shippedTexts() {
    Localization t;
    std::string error;
    EXPECT_TRUE(t.loadFile(std::string(WOBBLIX_ASSETS_DIR) + "/localization.json", &error)) << error;
    EXPECT_TRUE(t.content().loadFolder(WOBBLIX_ASSETS_DIR, t.languages(), &error)) << error;
    return t;
  }
  // The returned art keeps pointers to the fonts and texts it was given and draws through them, so
  // they must outlive it.
  static PlaceholderArt shippedArt(FontSet* fonts, const Localization* texts) {
    PlaceholderArt a(fonts);
    std::string error;
    EXPECT_TRUE(a.glyphs().loadFolder(WOBBLIX_ASSETS_DIR, &error)) << error;
    a.setTexts(texts);
    return a;
  }
};

TEST_F(DesktopGame, MainMenuShowsItsButtonsAndToggles) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  // Two seconds let the menu's entrance finish; before that the buttons are not yet where their
  // elements end up.
  g->runFor(2);
  const platform::Image img = g->capture();
  ASSERT_EQ(img.width, 1280);
  ASSERT_EQ(img.height, 720);
  for (const char* path :
       {"UI Root/Menus/Sprite_Menu/Buttons/BtnPlay", "UI Root/Menus/Sprite_Menu/Buttons/BtnCredits",
        "UI Root/Menus/Sprite_Menu/Buttons/BtnExit", "UI Root/Menus/RightTop/BtnSound3/Icon",
        "UI Root/Menus/RightTop/BtnSound4/Icon"}) {
    EXPECT_GT(spriteShows(img, *at(*g, path)), 0.8) << path;
  }
  // Nothing of a level is on screen.
  EXPECT_LT(spriteShows(img, *at(*g, "UI Root/Level/TopBar/BtnLevelExit")), 0.3);
}

TEST_F(DesktopGame, LevelSelectShowsLockedLevelsWithTheirLocks) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  g->game().sys.store().setInt("Lvl2", 1);  // level 3 opens, level 2 and 4 stay locked
  g->runFor(1);
  clickOn(*g, at(*g, "UI Root/Menus/Sprite_Menu/Buttons/BtnPlay"));
  // The level select comes in after the click, so the frame is taken only when it has settled.
  g->runFor(1.5f);
  const platform::Image img = g->capture();
  const std::string levels = "UI Root/Menus/Sprite_LevelSelect/";
  EXPECT_GT(spriteShows(img, *at(*g, levels + "Level1/Picture")), 0.8);
  EXPECT_GT(spriteShows(img, *at(*g, levels + "Level2/Lock")), 0.8);
  EXPECT_GT(spriteShows(img, *at(*g, levels + "Level4/Lock")), 0.8);
  EXPECT_GT(spriteShows(img, *at(*g, levels + "Level3/Picture")), 0.8);
  EXPECT_LT(spriteShows(img, *at(*g, levels + "Level3/Lock")), 0.5);

  // A locked level cannot be started with a click; an open one can.
  clickOn(*g, at(*g, levels + "Level2/Lock"));
  g->runFor(0.5f);
  // CurrentLvl is still 0, so the click on the lock started no level.
  EXPECT_EQ(g->game().CurrentLvl, 0);
  clickOn(*g, at(*g, levels + "Level3/Picture"));
  EXPECT_EQ(g->game().CurrentLvl, 3);
}

TEST_F(DesktopGame, LevelOneCellShowsItsPictureButtonsInventoryAndThought) {
  ScratchDir assets("assets");
  // Without the drawn art the cells show their placeholders, whose wall and floor colours
  // cellPalette() gives for a key.
  copyAssets(assets, false);
  auto g = start([&](SdlGameOptions& o) { o.assetsDir = assets.str(); });
  ASSERT_NE(g, nullptr);
  MainScript& m = g->game();
  m.BtnStartLvl1();
  g->runFor(1.5f);
  platform::Image img = g->capture();
  const SDL_Rect view = sceneView(*g);
  // The first frame of the level fills the scene view: wall and floor of
  // its own colours, the next arrow at the bottom.
  const CellPalette first = cellPalette("000-1");
  // The top twelfth of the view is bare wall, so nine in ten samples must have its colour.
  EXPECT_GT(colourCovers(img, {view.x, view.y, view.w, view.h / 12}, first.wall), 0.9);
  // (Between the place's name in the corner and the next arrow.)
  EXPECT_GT(colourCovers(img, {view.x + view.w * 3 / 10, view.y + view.h * 9 / 10, view.w / 8, view.h / 12},
                         first.floor),
            0.9);
  EXPECT_GT(spriteShows(
                img, *dynamic_cast<SceneElement*>(m.Btns[0].sprite ? &m.Btns[0].sprite->element() : nullptr)),
            0.8);

  // Through the opening frames to the first room, the arrows at their places.
  for (int i = 0; i < 5 && m.CurrCell != "001"; ++i) {
    clickOn(*g, m.BtnNext);
    g->runFor(2.5f);
  }
  ASSERT_EQ(m.CurrCell, "001");
  img = g->capture();
  // The top of the wall right of the place's name.
  EXPECT_GT(colourCovers(img, {view.x + view.w * 4 / 10, view.y, view.w * 4 / 10, view.h / 12},
                         cellPalette("001").wall),
            0.9);
  int arrows = 0;
  for (const auto& b : m.Btns) {
    // Slots without an object and slots hidden by a parent are passed over, so only arrows on
    // screen are counted.
    if (b.obj == nullptr || !b.obj->shownInTree()) continue;
    ++arrows;
    EXPECT_GT(spriteShows(img, dynamic_cast<SceneElement&>(b.sprite->element())), 0.8)
        << b.sprite->spriteName();
  }
  EXPECT_EQ(arrows, 2);

  // With the key in the pocket, the room with the locked shirt thinks of it.
  ASSERT_TRUE(enter(*g, "003"));
  g->runFor(1);
  ASSERT_TRUE(enter(*g, "007"));
  g->runFor(1.5f);
  ASSERT_EQ(m.CurrCell, "007");
  img = g->capture();
  ASSERT_TRUE(m.BtnItems[0].obj->shownInTree());
  EXPECT_EQ(m.BtnItems[0].sprite->spriteName(), "1-ключ");
  EXPECT_GT(spriteShows(img, dynamic_cast<SceneElement&>(m.BtnItems[0].sprite->element())), 0.8);
  ASSERT_TRUE(m.ThinkObj2->shownInTree());
  EXPECT_GT(spriteShows(img, *dynamic_cast<SceneElement*>(m.ThinkObj2)), 0.5);
  EXPECT_GT(spriteShows(img, dynamic_cast<SceneElement&>(m.ThinkSprite->element())), 0.8);
}

TEST_F(DesktopGame, LiftPanelLightsTheChosenFloor) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  MainScript& m = g->game();
  m.BtnStartLvl3();
  g->runFor(1);
  ASSERT_TRUE(enter(*g, "096-N"));
  g->runFor(1);
  ASSERT_TRUE(m.LiftBtnsObj->shownInTree());
  const platform::Image before = g->capture();
  // The array counts from 0 and lastLiftBtn from 1, so index 2 is floor 3.
  clickOn(*g, m.LiftBtns[2].obj);  // the third floor
  g->runFor(1);
  EXPECT_EQ(m.lastLiftBtn, 3);
  const platform::Image after = g->capture();

  // The glow is the ring round a floor's number: red on the chosen floor only.
  auto ring = [](const platform::Image& img, const SceneElement& e) {
    const SDL_FRect r = rectOf(e);
    // A point halfway across and 8% down from the top edge, which lies on the ring and not on the
    // number inside it.
    return pixel(img, static_cast<int>(r.x + r.w / 2), static_cast<int>(r.y + r.h * 0.08f));
  };
  // Compares red minus green in the two frames, so a change that lifts both channels alike cancels
  // out. From (120, 100) to (160, 100) the result is 60 - 20 = 40, over the limit of 15.
  auto redder = [](Rgba a, Rgba b) { return (a.r - a.g) - (b.r - b.g); };
  const auto& chosen = dynamic_cast<SceneElement&>(*m.LiftBtns[2].obj);
  const auto& other = dynamic_cast<SceneElement&>(*m.LiftBtns[5].obj);
  EXPECT_GT(redder(ring(after, chosen), ring(before, chosen)), 15);
  // The other floor may differ by 3 at most, so its ring stayed as it was.
  EXPECT_LT(std::abs(redder(ring(after, other), ring(before, other))), 4);
  // Every floor keeps its number, and the cloud shows the chosen floor.
  for (const auto& b : m.LiftBtns) {
    const auto& floor = dynamic_cast<SceneElement&>(*b.obj);
    ASSERT_FALSE(floor.children().empty());
    // A floor's first child is its number, compared here after the click so that the glow is known
    // not to cover it.
    EXPECT_GT(spriteShows(after, *floor.children()[0]), 0.8) << floor.name();
  }
  EXPECT_TRUE(m.LiftCloudObj->shownInTree());
  EXPECT_TRUE(m.LiftOKBtns->shownInTree());
}

TEST_F(DesktopGame, EndingCreditsScrollInsideTheirWindow) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  MainScript& m = g->game();
  m.BtnStartLvl4();
  g->runFor(1);
  std::string last;
  // The credits' cell is found by its ending and not by a key written here, so the test follows
  // the content; an empty result fails just below.
  for (const auto& [key, cell] : m.CellsDic) {
    if (cell.end == "end4-c") last = key;
  }
  ASSERT_FALSE(last.empty());
  ASSERT_TRUE(enter(*g, last));
  g->runFor(12);  // the ending's next step comes after ten seconds
  ASSERT_TRUE(m.scroll2);
  const platform::Image early = g->capture();
  auto& view = dynamic_cast<SceneElement&>(m.scrollViewPanel2->element());
  const SDL_FRect window = rectOf(view);
  // Text (light letters) inside the window, none above or below it.
  auto lightRows = [&](const platform::Image& img, int y0, int y1) {
    // Counts light samples, every second column of each row, with all three channels above 225.
    // The rows are clamped to the frame's 720.
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, 720); ++y) {
      for (int x = static_cast<int>(window.x); x < static_cast<int>(window.x + window.w); x += 2) {
        const Rgba p = pixel(img, x, y);
        n += p.r > 225 && p.g > 225 && p.b > 225 ? 1 : 0;
      }
    }
    return n;
  };
  EXPECT_GT(lightRows(early, static_cast<int>(window.y), static_cast<int>(window.y + window.h)), 500);
  // From the top of the frame to two pixels short of the window not one light sample is allowed,
  // so letters that have scrolled out at the top must be clipped.
  EXPECT_EQ(lightRows(early, 0, static_cast<int>(window.y) - 2), 0);
  EXPECT_GT(spriteShows(early, dynamic_cast<SceneElement&>(*m.EndingCreditsFonObj)), 0.6);

  const float offset = m.scrollViewPanel2->clipOffsetY();
  g->runFor(4);
  // The offset falls as the credits rise; in four seconds it has to drop by more than 100.
  EXPECT_LT(m.scrollViewPanel2->clipOffsetY(), offset - 100) << "the credits did not move up";
  const platform::Image later = g->capture();
  int changed = 0;
  // Follows one column through the middle of the window, every fourth row, as a sign that the
  // picture moved and not only the offset.
  for (int y = static_cast<int>(window.y); y < static_cast<int>(window.y + window.h); y += 4) {
    changed += colourDistance(pixel(early, 640, y), pixel(later, 640, y)) > 100 ? 1 : 0;
  }
  EXPECT_GT(changed, 5);
}

TEST_F(DesktopGame, ClicksPressTheButtonUnderThemOnly) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  MainScript& m = g->game();
  g->runFor(1.5f);
  SceneElement* play = at(*g, "UI Root/Menus/Sprite_Menu/Buttons/BtnPlay");
  // Beside the button, on the bare board: nothing happens.
  clickOn(*g, play, -200, 0);
  clickOn(*g, play, 200, 0);
  g->runFor(0.5f);
  EXPECT_TRUE(m.GUI_Sprite_Menu->shown());
  EXPECT_FALSE(m.GUI_Sprite_LevelSelect->shown());
  // Pressed on the button but released beside it: still nothing.
  const auto p = g->windowPointOf(play);
  // The events are built by hand so that the release can land away from the press.
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = p->x;
  down.button.y = p->y;
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  // Only x differs from the press: 400 pixels to the right, at the same height.
  up.button.x = p->x + 400;
  SDL_PushEvent(&down);
  SDL_PushEvent(&up);
  // Both events wait in the queue and are handled within this one frame.
  g->frame(1.0f / 60);
  EXPECT_FALSE(m.GUI_Sprite_LevelSelect->shown());
  // On it: the level select opens.
  clickOn(*g, play);
  EXPECT_TRUE(m.GUI_Sprite_LevelSelect->shown());
  EXPECT_FALSE(m.GUI_Sprite_Menu->shown());
}

TEST_F(DesktopGame, EscapeIsTheBackKey) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  MainScript& m = g->game();
  // Only the key's press is sent, no release, so the press alone must act as the back key. The
  // frames that follow let the panel open.
  auto escape = [&] {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_ESCAPE;
    key.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
    SDL_PushEvent(&key);
    g->runFor(0.5f);
  };
  g->runFor(1);
  escape();
  EXPECT_TRUE(m.Exit2PanelObj->shownInTree()) << "the quit panel in the menus";
  // The quit panel is closed first; left open, it would make the last check on it meaningless.
  m.BtnNO2();
  m.BtnStartLvl1();
  g->runFor(1);
  escape();
  EXPECT_TRUE(m.ExitPanelObj->shownInTree()) << "the leave-level panel in a level";
  EXPECT_FALSE(m.Exit2PanelObj->shownInTree());
  g->runFor(1);
  const platform::Image img = g->capture();
  EXPECT_GT(spriteShows(img, dynamic_cast<SceneElement&>(*m.ExitPanelObj)), 0.5);
}

TEST_F(DesktopGame, ClosingTheWindowQuitsLikeExit) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  g->runFor(0.5f);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  // Queued before run() starts, so the loop finds it and comes back instead of waiting for a
  // player.
  SDL_PushEvent(&quit);
  EXPECT_EQ(g->run(), 0);
  EXPECT_TRUE(g->system().quitRequested());
  EXPECT_TRUE(g->game().GUI_Sprite_Wait->shown());
}

TEST_F(DesktopGame, NothingMovingMeansNoFramesAreOwed) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->moving()) << "the menu's entrance and the music's start";
  // Long enough for the entrance to end and the music to start; after that nothing may ask for
  // another frame.
  g->runFor(3);
  EXPECT_FALSE(g->moving()) << "an idle main menu";
  g->game().BtnStartLvl1();
  // One frame is enough for the new level to owe more, and three seconds later it must have come
  // to rest again.
  g->frame(1.0f / 60);
  EXPECT_TRUE(g->moving()) << "the music fades and the next arrow waits";
  g->runFor(3);
  EXPECT_FALSE(g->moving()) << "a cell waiting for the player";
}

TEST_F(DesktopGame, TheFirstFrameComesBeforeTheMusicAndLargePlaceholdersThatCanWait) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  auto* music = dynamic_cast<SdlAudioSource*>(g->game().Audio);
  ASSERT_NE(music, nullptr);
  // The source and the mixer are asked separately: the source says it plays as soon as the game is
  // made, while the mixer has nothing until the first frame is out.
  EXPECT_TRUE(music->playing()) << "the menu music counts as started";
  EXPECT_EQ(Mix_PlayingMusic(), 0) << "but is made up only once the window shows something";
  g->frame(1.0f / 60);
  EXPECT_EQ(Mix_PlayingMusic(), 1);
  EXPECT_GE(g->textures().pictureCount(), 1u) << "the menu's backdrop is in the first frame";
  EXPECT_GE(g->textures().postponed(), 2u) << "the paper sheet and its glow wait, however quick the backdrop";
  EXPECT_TRUE(g->moving()) << "what was left is owed a frame at once";
  // The second frame has to make all that the first one put off, so the count returns to zero.
  g->frame(1.0f / 60);
  EXPECT_EQ(g->textures().postponed(), 0u) << "later frames make everything they show";
}

TEST_F(DesktopGame, TheNamesAndPlacesAreReadAfterTheFirstFrameAndRedrawWhatWentWithout) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  // A reference into the running game, so the checks after the next frame see what was loaded
  // meanwhile.
  const ContentTexts& content = g->core().texts.content();
  EXPECT_FALSE(content.hasName("1-ключ")) << "the menu's first frame waits for none of them";
  TextureCache& t = g->textures();
  // Tells whether asking for the tile drew it anew, by the count of placeholders drawn before and
  // after. The request stands between beginFrame() and endFrame() as in a real frame, and the tile
  // counts as used in it.
  auto drawsTile = [&t] {
    const std::size_t before = t.placeholdersDrawn();
    t.beginFrame();
    EXPECT_NE(t.sprite("1-ключ", {96, 96}), nullptr);
    t.endFrame();
    return t.placeholdersDrawn() > before;
  };
  EXPECT_TRUE(drawsTile());
  EXPECT_FALSE(drawsTile()) << "kept while its words hold";
  // This frame loads the names. The tile is kept from before, so without being marked out of date
  // it would go on showing its plain name.
  g->frame(1.0f / 60);
  EXPECT_TRUE(content.hasName("1-ключ"));
  EXPECT_FALSE(content.place(1, "000-1", "English").empty());
  EXPECT_TRUE(drawsTile()) << "the tile drawn with its plain name is drawn again";
}

TEST_F(DesktopGame, ABrokenScenesFileIsWarnedOfAndPlayGoesOnWithPlainNames) {
  ScratchDir assets("assets");
  for (const auto& entry : fs::directory_iterator(assetsDir())) {
    fs::copy(entry.path(), fs::path(assets.str()) / entry.path().filename(), fs::copy_options::recursive);
  }
  // Written after the copy so that it replaces the good file; the text ends inside an object,
  // which no parser can accept.
  assets.write("scenes.json", std::string("{\"places\": {"));
  std::vector<std::string> warnings;
  auto g = start([&](SdlGameOptions& o) {
    o.assetsDir = assets.str();
    // The lines are copied, since the sink gets only a view of each.
    o.warningSink = [&warnings](std::string_view line) { warnings.emplace_back(line); };
  });
  ASSERT_NE(g, nullptr);
  g->runFor(0.5f);
  ASSERT_EQ(warnings.size(), 1u);
  // Finding the text from position 0 and getting 0 back means that the warning starts with it.
  EXPECT_EQ(warnings[0].rfind(assets.file("scenes.json") + ": bad JSON", 0), 0u) << warnings[0];
  EXPECT_FALSE(g->core().texts.content().hasName("1-ключ")) << "nothing of the folder's content texts";
  g->game().BtnStartLvl1();
  g->runFor(1);
  EXPECT_EQ(g->game().CurrentLvl, 1);
  EXPECT_EQ(warnings.size(), 1u) << "told once, not at every frame";
}

TEST_F(DesktopGame, AMakingLimitLeavesLargeTexturesForTheNextFrameButNotSmallOnes) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  TextureCache& t = g->textures();
  t.beginFrame();
  // The first large picture uses up a limit of 1, so the second is refused with null and counted
  // as postponed. Small sprites are not held to the limit. Setting it to 0 below lifts it, and the
  // same request then succeeds.
  t.setLargeMakingLimit(1);
  EXPECT_NE(t.picture("001-budget", {1280, 720}), nullptr) << "the first is always made";
  EXPECT_EQ(t.picture("002-budget", {1280, 720}), nullptr);
  EXPECT_NE(t.sprite("0-next", {64, 64}), nullptr) << "small ones cost next to nothing";
  EXPECT_EQ(t.postponed(), 1u);
  // The count of postponed textures belongs to a frame, so it is read before the next
  // beginFrame().
  t.endFrame();
  t.setLargeMakingLimit(0);
  t.beginFrame();
  EXPECT_NE(t.picture("002-budget", {1280, 720}), nullptr);
  EXPECT_EQ(t.postponed(), 0u);
  t.endFrame();
}

TEST_F(DesktopGame, LargeSpritesGoWhenUnusedAndIconsStay) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  TextureCache& t = g->textures();
  const std::size_t before = t.spriteCount();
  t.beginFrame();
  ASSERT_NE(t.sprite("test-board", {960, 600}), nullptr);
  ASSERT_NE(t.sprite("test-icon", {60, 60}), nullptr);
  t.endFrame();
  EXPECT_EQ(t.spriteCount(), before + 2);
  // A frame that asks for nothing makes both sprites unused: the 960 x 600 one is let go, the 60 x
  // 60 one stays, hence one more than before.
  t.beginFrame();
  t.endFrame();
  EXPECT_EQ(t.spriteCount(), before + 1) << "the board is made again when shown again; the icon is kept";
}

TEST_F(DesktopGame, IdleIconsAreKeptUpToABudgetTheLatestDrawnFirst) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  TextureCache& t = g->textures();
  // Many more icons than the budget holds, each drawn in a frame of its own.
  constexpr int kIcons = 2 * static_cast<int>(TextureCache::kIdleSmallBytes / (64 * 64 * 4));
  for (int i = 0; i < kIcons; ++i) {
    t.beginFrame();
    ASSERT_NE(t.sprite("test-icon-" + std::to_string(i), {64, 64}), nullptr);
    t.endFrame();
  }
  // An empty frame leaves the last icon idle too, so the budget applies to all of them when they
  // are counted.
  t.beginFrame();
  t.endFrame();
  const std::size_t kept = t.spriteCount();
  // The count includes the sprites the game itself holds, so the upper bound leaves room for eight
  // more of this size. The lower bound catches a cache that throws away far more than it has to.
  EXPECT_LE(kept * 64 * 64 * 4, TextureCache::kIdleSmallBytes + 64 * 64 * 4 * 8)
      << "besides the game's own few";
  EXPECT_GE(kept * 64 * 64 * 4, TextureCache::kIdleSmallBytes / 2);
  const std::size_t made = t.placeholdersDrawn();
  t.beginFrame();
  ASSERT_NE(t.sprite("test-icon-" + std::to_string(kIcons - 1), {64, 64}), nullptr);
  // The count of placeholders drawn tells a kept icon from one made again, which the returned
  // pointer cannot: it is not null in either case.
  EXPECT_EQ(t.placeholdersDrawn(), made) << "the latest drawn is still there";
  ASSERT_NE(t.sprite("test-icon-0", {64, 64}), nullptr);
  EXPECT_EQ(t.placeholdersDrawn(), made + 1) << "the first was let go";
  t.endFrame();
}

// Large placeholders are drawn into their textures' own pixels: each must
// hold what the placeholder's canvas holds (faded, where asked), in the
// texture's byte order, cut to the part that shows.
TEST_F(DesktopGame, LargePlaceholderTexturesHoldTheirDrawings) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  TextureCache& t = g->textures();
  struct Case {
    const char* name;
    int w, h;
    std::uint8_t alpha;
  };
  // One sprite is faded and the rest are at full strength, so both ways of filling the pixels are
  // covered.
  const Case cases[] = {{"test-fon", 1280, 720, 255},
                        {"test-panel", 900, 600, 255},
                        {"test-glow", 1000, 500, 100},
                        {"test-board", 700, 400, 255}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    t.beginFrame();
    const DrawTexture* tex = t.sprite(k.name, {static_cast<float>(k.w), static_cast<float>(k.h)}, k.alpha);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->width, k.w);
    EXPECT_EQ(tex->height, k.h);
    // The expected drawing comes from the fixture's own art, set up with the shipped words and
    // glyphs as the game's is.
    const Canvas want = art.sprite(k.name, k.w, k.h);
    Uint32 format = 0;
    // The texture's format is asked for, not assumed, so the comparison holds for whichever byte
    // order was chosen.
    ASSERT_EQ(SDL_QueryTexture(tex->texture, &format, nullptr, nullptr, nullptr), 0);
    SDL_PixelFormat* pf = SDL_AllocFormat(format);
    void* pixels = nullptr;
    int pitch = 0;
    ASSERT_EQ(SDL_LockTexture(tex->texture, nullptr, &pixels, &pitch), 0);
    int wrong = 0;
    int outside = 0;
    for (int y = 0; y < k.h; ++y) {
      for (int x = 0; x < k.w; ++x) {
        Rgba w = want.at(x, y);
        // Fades the alpha with rounding, 127 being half of 255: 255 at strength 100 gives 25627 /
        // 255 = 100, and 128 gives 12927 / 255 = 50. At strength 255 the alpha is unchanged.
        w.a = static_cast<std::uint8_t>((w.a * k.alpha + 127) / 255);
        const SDL_Rect& part = tex->kept;
        // The texture holds only this part of the drawing. A point outside it has no pixel to
        // compare, so it must be fully transparent in the drawing; otherwise something visible was
        // cut off.
        if (x < part.x || y < part.y || x >= part.x + part.w || y >= part.y + part.h) {
          outside += w.a != 0 ? 1 : 0;
          continue;
        }
        std::uint32_t px = 0;
        // The texture's first pixel is the kept part's corner, so that corner is subtracted: with
        // part.x = 10, column 12 of the drawing is column 2 of the texture, at byte 8 of its row.
        std::memcpy(&px,
                    static_cast<const std::uint8_t*>(pixels) + static_cast<std::size_t>(y - part.y) * pitch +
                        static_cast<std::size_t>(x - part.x) * 4,
                    4);
        Rgba got;
        SDL_GetRGBA(px, pf, &got.r, &got.g, &got.b, &got.a);
        // For an opaque texture the stored alpha has no meaning, so it is set to full before the
        // comparison.
        if (tex->opaque) got.a = 255;
        // Two fully transparent pixels count as equal whatever colour lies beneath, since neither
        // can be seen.
        wrong += got == w || (w.a == 0 && got.a == 0) ? 0 : 1;
      }
    }
    SDL_UnlockTexture(tex->texture);
    SDL_FreeFormat(pf);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(outside, 0) << "nothing that shows is cut off";
    // Only the fon at full strength covers its whole rectangle; the others have clear parts or are
    // faded and need blending.
    EXPECT_EQ(tex->opaque, k.alpha == 255 && std::string(k.name) == "test-fon");
    t.endFrame();
  }
}

TEST_F(DesktopGame, AnUnscaledBackdropIsHeldAsAPeriodOfItselfAndDrawsTheSameFrame) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  g->runFor(1);
  TextureCache& t = g->textures();
  const Vec2 screen{1280, 720};
  // Taken while the backdrop is held as a period; no time passes between this capture and the last
  // one, so the backdrop's storage is the only thing meant to differ.
  const platform::Image fromPeriod = g->capture();

  t.beginFrame();
  // The last argument says that the picture is drawn one to one, which is what allows the short
  // form.
  const DrawTexture* held = t.picture("TBIG-GUI", screen, true);
  ASSERT_NE(held, nullptr);
  ASSERT_GT(held->period, 0) << "the menu's backdrop, drawn one to one, is a period of itself";
  EXPECT_EQ(held->period % PlaceholderArt::kBackdropPeriod, 0);
  // The size reported is that of the whole picture, although the texture behind it is only one
  // period wide.
  EXPECT_EQ((std::pair{held->width, held->height}), (std::pair{1280, 720}));
  int textureWidth = 0;
  ASSERT_EQ(SDL_QueryTexture(held->texture, nullptr, nullptr, &textureWidth, nullptr), 0);
  EXPECT_EQ(textureWidth, held->period);
  EXPECT_EQ(held->kept.w, held->period) << "its memory is counted as what it holds";
  // The period is what the placeholder repeats, whatever its width.
  const Canvas whole = art.picture("TBIG-GUI", PictureRole::Object, 1280, 720);
  int unlike = 0;
  // Every seventh row, but every column in it, since the repetition runs across. With a period of
  // 320, column 700 would have to equal column 60.
  for (int y = 0; y < 720; y += 7) {
    for (int x = 0; x < 1280; ++x) unlike += whole.at(x, y) == whole.at(x % held->period, y) ? 0 : 1;
  }
  EXPECT_EQ(unlike, 0);

  const DrawTexture* full = t.picture("TBIG-GUI", screen, false);
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->period, 0) << "drawn scaled or turned, it is made whole";
  ASSERT_EQ(SDL_QueryTexture(full->texture, nullptr, nullptr, &textureWidth, nullptr), 0);
  EXPECT_EQ(textureWidth, 1280);
  // The same address: once the whole texture exists the short one is not made again. The capture
  // below therefore draws from the whole one.
  EXPECT_EQ(t.picture("TBIG-GUI", screen, true), full) << "a whole one serves both";
  t.endFrame();

  const platform::Image fromWhole = g->capture();
  // The sizes are compared first, and then the pixels as one truth value, so a difference does not
  // print millions of bytes.
  ASSERT_EQ(fromWhole.rgb.size(), fromPeriod.rgb.size());
  EXPECT_TRUE(fromWhole.rgb == fromPeriod.rgb) << "the copies of the period make the very same frame";
}

TEST_F(DesktopGame, APictureOutsideTheScreenIsNotMade) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  g->runFor(0.5f);
  // Counted while the backdrop is in view; the checks below are relative to it, so other pictures
  // in the menu do not matter.
  const std::size_t shown = g->textures().pictureCount();
  ASSERT_GE(shown, 1u);
  SceneElement* backdrop = at(*g, "UI Root/Menus/TBIG");
  ASSERT_NE(backdrop, nullptr);
  // The window reaches only 360 units from its middle either way, so 2000 takes the backdrop
  // wholly out of it.
  backdrop->setLocalPosition({0, 2000, 0});
  g->frame(1.0f / 60);
  EXPECT_EQ(g->textures().pictureCount(), shown - 1) << "the backdrop below the screen is dropped, not drawn";
  backdrop->setLocalPosition({0, 0, 0});
  g->frame(1.0f / 60);
  EXPECT_EQ(g->textures().pictureCount(), shown);
}

TEST_F(DesktopGame, PicturesFollowTheScreenNotTheLevel) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  MainScript& m = g->game();
  m.BtnStartLvl4();
  g->runFor(1);
  std::size_t most = 0;
  int visited = 0;
  for (const auto& [key, cell] : m.CellsDic) {
    if (visited == 25) break;
    // The conditions run from left to right and enter() comes last, so a cell without links or
    // with an ending is never entered. A cell that no link leads to is skipped as well and does
    // not count as visited.
    if (!cell.links || cell.links->empty() || !cell.end.empty() || !enter(*g, key)) continue;
    g->runFor(0.6f);
    // Keeps the highest number of pictures held after any cell. It must stay within 12 over 25
    // cells, so pictures of cells left behind have to go; after two quiet seconds 8 at most may
    // remain.
    most = std::max(most, g->textures().pictureCount());
    ++visited;
  }
  EXPECT_EQ(visited, 25);
  g->runFor(2);
  EXPECT_LE(most, 12u);
  EXPECT_LE(g->textures().pictureCount(), 8u);
}

// The content turns the pliers of the tower's floor 3 by 134° and puts them
// half above the screen, which suits their drawing; their placeholder, a
// tile with a name under it, stands upright and wholly on the screen.
TEST_F(DesktopGame, AnObjectsPlaceholderStandsUprightOnScreenWhereItsDrawingIsDrawnAsPlaced) {
  for (const bool withArt : {false, true}) {
    SCOPED_TRACE(withArt ? "drawn" : "placeholder");
    ScratchDir assets("assets");
    copyAssets(assets, withArt);
    auto g = start([&](SdlGameOptions& o) { o.assetsDir = assets.str(); });
    ASSERT_NE(g, nullptr);
    MainScript& m = g->game();
    m.BtnStartLvl3();
    g->runFor(1);
    ASSERT_TRUE(enter(*g, "095"));
    g->runFor(1.5f);
    SceneElement* pliers = nullptr;
    // The content decides which of the four slots holds the pliers, so they are found by their
    // picture's name among the slots on screen.
    for (int slot = 0; slot < 4; ++slot) {
      SceneElement* e = at(*g, "UI Root/Level/Item" + std::to_string(slot));
      const auto* p = e != nullptr ? e->pictureWidget() : nullptr;
      if (p != nullptr && p->texture() != nullptr && p->texture()->name() == "3-плоскогубцы" &&
          e->shownInTree())
        pliers = e;
    }
    ASSERT_NE(pliers, nullptr);
    const Affine2 placed = pliers->worldTransform();
    const Vec2 size = pliers->size();
    // In scene units the window's top edge is at 360, so the middle plus half the height going
    // past it means that part sticks out.
    ASSERT_GT(placed.ty + size.y / 2, 360) << "the content puts them partly above the screen";
    const DrawTexture* tex = g->textures().picture("3-плоскогубцы", size);
    ASSERT_NE(tex, nullptr);
    EXPECT_EQ(tex->upright, !withArt);
    if (withArt) continue;
    // Works out where the placeholder should stand from the content's placement, the size and the
    // screen. Zero b and c mean that it is not turned, and its top may not pass 360, give or take
    // float rounding.
    const Affine2 drawn = uprightOnScreen(placed, size, {1280, 720});
    EXPECT_FLOAT_EQ(drawn.b, 0);
    EXPECT_FLOAT_EQ(drawn.c, 0);
    EXPECT_LE(drawn.ty + size.y * drawn.d / 2, 360.01f);
    // Its placeholder's opaque pixels are where the upright box says.
    const int w = static_cast<int>(size.x);
    const int h = static_cast<int>(size.y);
    const Canvas own = art.picture("3-плоскогубцы", PictureRole::Object, w, h);
    const platform::Image img = g->capture();
    // The same change from middle-based to window coordinates as in rectOf(), but for the moved
    // box, since the element's own transform is still the turned one.
    const float x0 = 640 + drawn.tx - size.x * drawn.a / 2;
    const float y0 = 360 - drawn.ty - size.y * drawn.d / 2;
    int tried = 0;
    int matched = 0;
    for (int j = 1; j < 12; ++j) {
      for (int i = 1; i < 12; ++i) {
        const int sx = w * i / 12;
        const int sy = h * j / 12;
        // Nearly opaque points are good enough here, unlike in spriteShows(), which takes fully
        // opaque ones only.
        if (own.at(sx, sy).a < 200) continue;
        ++tried;
        const Rgba seen = pixel(img, static_cast<int>(x0 + static_cast<float>(sx) * drawn.a),
                                static_cast<int>(y0 + static_cast<float>(sy) * drawn.d));
        matched += colourDistance(seen, own.at(sx, sy)) < 45 ? 1 : 0;
      }
    }
    // With too few points the share below would prove little, and with none it would divide by
    // zero.
    ASSERT_GT(tried, 10);
    EXPECT_GT(static_cast<double>(matched) / tried, 0.75);
  }
}

TEST_F(DesktopGame, ACorruptPictureIsDrawnAsItsPlaceholderWithOneLogLine) {
  ScratchDir assets("assets");
  copyAssets(assets, false);
  // The signature is right and the rest is not, so the file is taken for a PNG and fails when it
  // is read.
  assets.write("pictures/000-1.png", std::string("\x89PNG\r\n\x1a\n broken"));
  auto g = start([&](SdlGameOptions& o) { o.assetsDir = assets.str(); });
  ASSERT_NE(g, nullptr);
  g->game().BtnStartLvl1();
  g->runFor(1.5f);
  const platform::Image img = g->capture();
  const SDL_Rect view = sceneView(*g);
  EXPECT_GT(colourCovers(img, {view.x, view.y, view.w, view.h / 12}, cellPalette("000-1").wall), 0.9);
  int lines = 0;
  // The picture is on screen for many frames, yet its failure may be logged just once.
  for (const std::string& l : g->log()) lines += l.find("pictures/000-1.png") != std::string::npos ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

// A full-size cell picture is decoded straight into its texture: what shows
// is the file's pixels in the screen's byte order; a file that breaks off in
// its pixels is found out there, not earlier, and one whose header asks more
// than the pixel budget is refused before a row is read.
TEST_F(DesktopGame, AFullSizeCellPictureShowsItsPixelsAndABrokenOrHugeOneItsPlaceholder) {
  platform::Image picture{1280, 720, {}};
  for (int y = 0; y < 720; ++y) {
    for (int x = 0; x < 1280; ++x) {
      // All three values fit a byte: x / 5 ends at 1279 / 5 = 255, y / 3 at 719 / 3 = 239, and
      // blue runs from 255 down to 0.
      picture.rgb.push_back(static_cast<std::uint8_t>(x / 5));
      picture.rgb.push_back(static_cast<std::uint8_t>(y / 3));
      picture.rgb.push_back(static_cast<std::uint8_t>(255 - x / 5));
    }
  }
  const std::vector<std::uint8_t> whole = *encodePng(picture);
  // The header of one claiming 100000 × 100000 pixels, far past the budget.
  std::vector<std::uint8_t> huge(whole.begin(), whole.begin() + 33);
  // The width starts at byte 16, after the signature, the chunk's length and its name, and the
  // height at 20. 0x000186A0 is 100000.
  for (const int at : {16, 20}) {
    huge[at] = 0x00, huge[at + 1] = 0x01, huge[at + 2] = 0x86, huge[at + 3] = 0xA0;
  }
  huge.resize(4096);
  enum class Kind { Whole, Cut, Huge };
  for (const Kind kind : {Kind::Whole, Kind::Cut, Kind::Huge}) {
    // True for the huge file as well: both broken kinds must end as the placeholder with one log
    // line.
    const bool cut = kind != Kind::Whole;
    SCOPED_TRACE(kind == Kind::Whole ? "whole" : kind == Kind::Cut ? "cut short" : "huge");
    ScratchDir assets("assets");
    copyAssets(assets, false);
    // Half of the file keeps a good header with the true size, so the fault comes to light only
    // while rows are decoded into the texture.
    assets.write("pictures/000-1.png",
                 kind == Kind::Huge ? huge
                 : cut ? std::vector<std::uint8_t>(whole.begin(), whole.begin() + whole.size() / 2)
                       : whole);
    auto g = start([&](SdlGameOptions& o) { o.assetsDir = assets.str(); });
    ASSERT_NE(g, nullptr);
    g->game().BtnStartLvl1();
    g->runFor(1.5f);
    const platform::Image img = g->capture();
    const SDL_Rect view = sceneView(*g);
    const SDL_Rect top{view.x, view.y, view.w, view.h / 12};
    if (cut) {
      EXPECT_GT(colourCovers(img, top, cellPalette("000-1").wall), 0.9);
    } else {
      // The picture fills the window: each pixel of the view is the file's.
      int wrong = 0;
      for (int j = 0; j < 10; ++j) {
        for (int i = 0; i < 10; ++i) {
          const int x = top.x + top.w * i / 10;
          const int y = top.y + top.h * j / 10;
          // The frame's x and y index the file directly because the picture fills the window at
          // its own size of 1280 x 720.
          const std::size_t at = (static_cast<std::size_t>(y) * 1280 + x) * 3;
          const Rgba want{picture.rgb[at], picture.rgb[at + 1], picture.rgb[at + 2], 255};
          // A distance of up to 3 is let through, so a small rounding on the way to the screen
          // does not fail the test.
          wrong += colourDistance(pixel(img, x, y), want) <= 3 ? 0 : 1;
        }
      }
      EXPECT_EQ(wrong, 0);
    }
    int lines = 0;
    int sized = 0;
    for (const std::string& l : g->log()) {
      lines += l.find("pictures/000-1.png") != std::string::npos ? 1 : 0;
      sized += l.find("100000 x 100000") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(lines, cut ? 1 : 0);
    // The claimed size is named only when the budget refused the file; one that was cut short is
    // logged without it.
    EXPECT_EQ(sized, kind == Kind::Huge ? 1 : 0);
  }
}

TEST_F(DesktopGame, ShareCapturesTheDrawnFrameIntoTheCacheAndTakesTheBannerOffScreen) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  MainScript& m = g->game();
  m.BtnStartLvl1();
  g->runFor(1.5f);
  m.BtnShare();
  g->runFor(0.5f);
  m.ShareOk();
  const std::string file = cache.file("ShareImage.png");
  // The picture is written while frames run, not by ShareOk() itself, so up to ten frames are
  // allowed for it to appear.
  for (int i = 0; i < 10 && !fs::exists(file); ++i) g->frame(1.0f / 60);
  ASSERT_TRUE(fs::exists(file));
  // The last frame presented still holds the banner, which the capture took
  // down: another frame is owed at once, not at the player's next input.
  EXPECT_TRUE(g->moving());
  g->frame(1.0f / 60);
  EXPECT_LT(spriteShows(g->capture(), dynamic_cast<SceneElement&>(*m.ShareBannerPanel)), 0.2);
  // The extra second lets everything settle; after it no further frame may be owed.
  g->runFor(1);
  EXPECT_FALSE(g->moving());
  std::ifstream in(file, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                        std::istreambuf_iterator<char>());
  const auto img = decodeImage(bytes);
  ASSERT_TRUE(img.has_value());
  EXPECT_EQ(img->width, 1280);
  // The saved picture is 91 rows shorter than the window, 629 in all.
  EXPECT_EQ(img->height, 720 - 91);
  // The banner drawn for the capture is in it, the cell picture below it.
  EXPECT_GT(spriteShows(*img, dynamic_cast<SceneElement&>(*m.ShareBannerPanel)), 0.5);
  EXPECT_FALSE(m.ShareBannerPanel->shown()) << "the banner is gone again after the capture";
  // No share sheet on a desktop: one line says where the picture is.
  int named = 0;
  for (const std::string& l : g->log()) {
    // Both texts must be in the same line, so a mention of the file elsewhere in the log does not
    // count.
    named += l.find("share sheet") != std::string::npos && l.find(file) != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(named, 1);
}

// The mean brightness of an element's rectangle.
double brightness(const platform::Image& img, const SDL_FRect& r) {
  double sum = 0;
  int n = 0;
  for (int j = 0; j < 10; ++j) {
    for (int i = 0; i < 10; ++i) {
      // Samples the middles of a 10 x 10 grid: over a width of 100 they fall at 5, 15 and so on to
      // 95. Points outside the frame come back black and pull the mean down.
      const Rgba p = pixel(img, static_cast<int>(r.x + r.w * (i + 0.5f) / 10),
                           static_cast<int>(r.y + r.h * (j + 0.5f) / 10));
      sum += (p.r + p.g + p.b) / 3.0;
      ++n;
    }
  }
  return sum / n;
}

// How far two frames differ over a rectangle, on average.
double changeOver(const platform::Image& a, const platform::Image& b, const SDL_FRect& r) {
  double sum = 0;
  for (int j = 0; j < 10; ++j) {
    for (int i = 0; i < 10; ++i) {
      const int x = static_cast<int>(r.x + r.w * (i + 0.5f) / 10);
      const int y = static_cast<int>(r.y + r.h * (j + 0.5f) / 10);
      sum += colourDistance(pixel(a, x, y), pixel(b, x, y));
    }
  }
  // The divisor is the number of samples, 10 x 10, so it has to change with the loops.
  return sum / 100;
}

TEST_F(DesktopGame, AnOpenPanelIsDrawnOverEverythingOnAVeil) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  MainScript& m = g->game();
  g->runFor(2);
  SceneElement* social = at(*g, "UI Root/Menus/Sprite_Menu/Social/BtnFacebook");
  SceneElement* flag = at(*g, "UI Root/Menus/RightTop/ButtonFlag/Flag");
  const platform::Image before = g->capture();
  // The button must be plainly visible beforehand, or its being darker later would prove nothing
  // about the veil.
  ASSERT_GT(spriteShows(before, *social), 0.8);
  m.BtnExit();
  g->runFor(1);
  const platform::Image after = g->capture();
  auto& panel = dynamic_cast<SceneElement&>(*m.Exit2PanelObj);
  EXPECT_GT(spriteShows(after, panel), 0.8) << "the panel itself in its own colours";
  for (SceneElement* e : {social, flag}) {
    // Each must lose over 30% of its brightness: one that measured 100 before has to come out
    // below 70. The panel above matches its own colours, so it lies over the veil and not under
    // it.
    EXPECT_LT(brightness(after, rectOf(*e)), 0.7 * brightness(before, rectOf(*e)))
        << e->path() << " not veiled";
  }
  m.BtnNO2();
  g->runFor(0.5f);
  EXPECT_GT(spriteShows(g->capture(), *social), 0.8) << "the veil goes with the panel";
}

TEST_F(DesktopGame, AFailedSaveIsToldOnceInThePlayersLanguageAndPlayGoesOn) {
  ScratchDir data{"data"};
  auto g = start([&data](SdlGameOptions& o) {
    // A save can fail only if there is a file to write, so this test uses a real folder instead of
    // the store in memory.
    o.memoryStore = false;
    o.dataDir = data.str();
    o.language = "Russian";
  });
  ASSERT_NE(g, nullptr);
  g->runFor(0.5f);
  EXPECT_EQ(g->notice(), "");
  const std::string russian = g->core().texts.text(SdlGame::kSaveFailedKey, "Russian");
  // If the two languages had the same text, finding it on screen would not show which language was
  // used.
  ASSERT_NE(russian, g->core().texts.text(SdlGame::kSaveFailedKey, "English"));
  {
    // The full disk lasts only as long as this block, so just the save made by this press meets
    // it.
    engine::testing::FullDisk full;
    g->game().press("MusicOff");
  }
  g->frame(1.0f / 60);
  EXPECT_EQ(g->notice(), russian);
  EXPECT_TRUE(g->moving()) << "the notice needs frames to go away";
  g->game().press("BtnPlay");  // play goes on under it
  g->runFor(0.5f);
  EXPECT_EQ(g->notice(), russian);
  // With the half second already run, this takes the clock past the notice's whole time.
  g->runFor(SdlGame::kNoticeSeconds);
  EXPECT_EQ(g->notice(), "");
  {
    engine::testing::FullDisk full;
    // A second save fails in the same run, and this time the notice must stay empty.
    g->game().press("MusicOff");
  }
  g->runFor(0.5f);
  EXPECT_EQ(g->notice(), "") << "told once a run";
}

TEST_F(DesktopGame, TheFlagShowsTheLanguageThatIsOn) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  g->runFor(1);
  const SDL_FRect flag = rectOf(*at(*g, "UI Root/Menus/RightTop/ButtonFlag/Flag"));
  const platform::Image english = g->capture();
  g->game().press("BtnLanguage1");
  g->runFor(0.5f);
  ASSERT_EQ(g->system().languageName(), "Russian");
  // The same rectangle is compared in both languages. Over 10 on average means another flag;
  // below, under 1 after switching back means that the first one has returned.
  EXPECT_GT(changeOver(g->capture(), english, flag), 10);
  g->game().press("BtnLanguage0");
  g->runFor(0.5f);
  ASSERT_EQ(g->system().languageName(), "English");
  EXPECT_LT(changeOver(g->capture(), english, flag), 1);
}

TEST_F(DesktopGame, ButtonsShowWhetherTheyAreDisabledPressedOrHovered) {
  auto g = start();
  ASSERT_NE(g, nullptr);
  MainScript& m = g->game();
  g->runFor(2);
  SceneElement* play = at(*g, "UI Root/Menus/Sprite_Menu/Buttons/BtnPlay");
  SceneElement* credits = at(*g, "UI Root/Menus/Sprite_Menu/Buttons/BtnCredits");
  // The reference for the checks below: the menu settled, with no button pressed and no pointer
  // over one.
  const platform::Image rest = g->capture();

  // Held down: darker at once, before the release runs it.
  const auto p = g->windowPointOf(play);
  ASSERT_TRUE(p.has_value());
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = p->x;
  down.button.y = p->y;
  // Only the press is queued, so the frame shows the button held down; the level select must stay
  // closed until the release.
  SDL_PushEvent(&down);
  g->frame(1.0f / 60);
  EXPECT_LT(brightness(g->capture(), rectOf(*play)), 0.8 * brightness(rest, rectOf(*play)));
  EXPECT_FALSE(m.GUI_Sprite_LevelSelect->shown());
  SDL_Event up = down;
  up.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&up);
  g->frame(1.0f / 60);
  EXPECT_TRUE(m.GUI_Sprite_LevelSelect->shown());
  m.BtnBack();
  // The menu has to settle again before it can be compared with the frame taken at the start.
  g->runFor(2);

  // The mouse over a button tints it; moving away takes the tint off.
  const auto c = g->windowPointOf(credits);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = c->x;
  move.motion.y = c->y;
  // SDL copies an event into its queue, so the same variable can be changed and pushed again for
  // the move away.
  SDL_PushEvent(&move);
  g->runFor(0.5f);
  EXPECT_GT(changeOver(g->capture(), rest, rectOf(*credits)), 12);
  // A point near the window's bottom left corner, away from the credits button.
  move.motion.x = 5;
  move.motion.y = 700;
  SDL_PushEvent(&move);
  g->runFor(0.5f);
  EXPECT_LT(changeOver(g->capture(), rest, rectOf(*credits)), 1);
  EXPECT_FALSE(g->moving()) << "a pointer at rest owes no frames";

  // The hint button is greyed out until a hint is offered.
  m.BtnStartLvl1();
  g->runFor(1.5f);
  SceneElement* help = at(*g, "UI Root/Level/TopBar/BtnHelp/Icon");
  ASSERT_FALSE(m.BtnHelpUIButton->enabled());
  // The icon is compared with its full colours, so a greyed one matches at hardly any point; once
  // the button is enabled the same comparison must succeed.
  EXPECT_LT(spriteShows(g->capture(), *help), 0.2) << "drawn as on";
  m.BtnHelpUIButton->setEnabled(true);
  g->runFor(0.5f);
  EXPECT_GT(spriteShows(g->capture(), *help), 0.8) << "drawn as off";
}

}  // namespace
}  // namespace wobblix::engine::sdl

#endif  // WOBBLIX_HAVE_SDL
