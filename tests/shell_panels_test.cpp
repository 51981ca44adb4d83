// shell_panels_test.cpp -- an open panel takes every tap; the screen under it gets none
#include <functional>
#include <string>
#include <vector>

#include "shell_test_util.h"

namespace wobblix {
namespace {

using engine::SceneElement;
using shelltest::makeGame;
using shelltest::screenOf;

struct OpenPanel {
  const char* what;
  int level;  // 0: opened in the main menu
  std::function<void(MainScript&)> open;
  const char* panel;  // its field
  const char* no;     // the name of its closing button
};

class Panels : public ::testing::TestWithParam<OpenPanel> {};

// Where an element's origin is on the layout's screen, x right, y down.
Vec2 pointOf(const SceneElement& e) {
  const Vec2 p = e.worldTransform().apply({0, 0});
  return {640 + p.x, 360 - p.y};
}

bool inside(const SceneElement* e, const SceneElement& root) {
  for (; e != nullptr; e = e->parentElement()) {
    if (e == &root) return true;
  }
  return false;
}

// What a player could tell apart after a tap.
std::string snapshot(MainScript& g) {
  return screenOf(g) + " | " + g.sys.languageName() + " | " + std::to_string(g.CurrentLvl) + " " +
         g.CurrCell.str() + " | music " + std::to_string(g.musicOff) + " effects " +
         std::to_string(g.soundsOff);
}

TEST_P(Panels, TakeEveryTapAndLetOnlyTheirOwnButtonsWork) {
  const OpenPanel& c = GetParam();
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  h->run(1.5f);
  if (c.level > 0) {
    g.StartLevel(c.level);
    h->run(1.5f);  // the next arrow is in
  }
  // Every button the player can reach before the panel opens.
  std::vector<SceneElement*> under;
  for (SceneElement* e : h->scene().inLayoutOrder()) {
    if (e->buttonWidget() && e->box() && e->shownInTree() && e->buttonWidget()->enabled()) under.push_back(e);
  }
  ASSERT_GT(under.size(), 3u);

  c.open(g);
  h->run(1);  // the panel's entrance is over
  SceneElement* panel = h->boundElement(c.panel);
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(panel->shownInTree());
  const std::string before = snapshot(g);

  // The panel's own text, and every button that was there before: the tap
  // lands on the panel, or on one of the panel's own buttons where they cover it.
  EXPECT_EQ(h->elementAt(pointOf(*panel)), panel) << "the middle of the panel";
  EXPECT_FALSE(h->touch(pointOf(*panel)));
  for (SceneElement* e : under) {
    SceneElement* hit = h->elementAt(pointOf(*e));
    EXPECT_TRUE(inside(hit, *panel)) << e->path() << " is reached past the " << c.what;
    if (hit == panel) {
      EXPECT_FALSE(h->touch(pointOf(*e))) << e->path();
    }
    EXPECT_FALSE(h->tap(e)) << e->path() << " tapped by name under the " << c.what;
  }
  EXPECT_EQ(snapshot(g), before);
  EXPECT_TRUE(panel->shownInTree());

  SceneElement* no = nullptr;
  for (SceneElement* child : panel->children()) {
    if (child->name() == c.no) no = child;
  }
  ASSERT_NE(no, nullptr);
  EXPECT_TRUE(h->touch(pointOf(*no)));
  EXPECT_FALSE(panel->shownInTree()) << "its own button closes it";
  // And the screen below takes taps again.
  EXPECT_NE(h->elementAt(pointOf(*under.front())), panel);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Panels,
    ::testing::Values(
        OpenPanel{"quit panel", 0, [](MainScript& g) { g.BtnExit(); }, "Exit2PanelObj", "BtnNO"},
        OpenPanel{"menu share panel", 0, [](MainScript& g) { g.BtnShare(); }, "SharePanelObj", "BtnNo"},
        OpenPanel{"leave-level panel", 1, [](MainScript& g) { g.BtnLevelExit(); }, "ExitPanelObj", "BtnNO"},
        OpenPanel{"rate panel", 1, [](MainScript& g) { g.BtnRate(); }, "RatePanelObj", "BtnNo"},
        OpenPanel{"level share panel", 1, [](MainScript& g) { g.BtnShare(); }, "SharePanelObj", "BtnNo"},
        OpenPanel{"share-for-a-hint panel", 1, [](MainScript& g) { g.HelpPls(); }, "HelpPanelObj2_Share",
                  "No"},
        OpenPanel{"hint panel", 1, [](MainScript& g) { g.HelpPanelObj->setShown(true); }, "HelpPanelObj",
                  "No"}),
    [](const auto& info) {
      std::string name;
      for (char ch : std::string(info.param.what)) name += ch == ' ' || ch == '-' ? '_' : ch;
      return name;
    });

// A tap that presses a button clicks, silent while the effects are off.
TEST(ButtonClick, ATapClicksAndIsMutedWithTheEffects) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  auto* click = engine::HeadlessGame::record(h->scene().clickSource());
  ASSERT_NE(click, nullptr);
  ASSERT_TRUE(h->tap(g.BtnSound4Obj));  // the effects off
  ASSERT_EQ(click->history().size(), 1u);
  EXPECT_EQ(click->history()[0].clip, "ui-click");
  EXPECT_FALSE(click->history()[0].mute) << "heard: the tap came before the toggle";
  EXPECT_TRUE(g.sound1->mute());
  ASSERT_TRUE(h->touch(pointOf(*h->scene().find("UI Root/Menus/Sprite_Menu/Buttons/BtnPlay"))));
  ASSERT_EQ(click->history().size(), 2u);
  EXPECT_TRUE(click->history()[1].mute) << "silent with the effects off";
  g.SoundsOff();  // on again
  ASSERT_TRUE(h->tap(h->scene().find("UI Root/Menus/Sprite_LevelSelect/BtnBack")));
  ASSERT_EQ(click->history().size(), 3u);
  EXPECT_FALSE(click->history()[2].mute) << "heard again";
  // A tap on nothing, or a press the game makes itself, does not click.
  h->touch({5, 700});
  g.BtnPlay();
  EXPECT_EQ(click->oneShots().size(), 3u);
  EXPECT_TRUE(engine::HeadlessGame::record(g.sound1)->oneShots().empty())
      << "the game's own effects untouched";
}

}  // namespace
}  // namespace wobblix
