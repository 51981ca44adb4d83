// host_exports_test.cpp -- the game as a host sees it through platform::Game:
// how long the host may sleep, and the level it reports
#include <gtest/gtest.h>

#include <cmath>

#include "game/main_script.h"
#include "host/headless_game.h"

namespace wobblix {
namespace {

// Past the menu's entrance and the music's first fade.
std::unique_ptr<host::HeadlessGame> settled() {
  std::string error;
  auto g = host::HeadlessGame::create({}, &error);
  EXPECT_NE(g, nullptr) << error;
  if (g) g->run(3);
  return g;
}

TEST(HostExports, TheHostMaySleepUntilInputInTheMenusAndUntilTheStuckTimerInALevel) {
  auto h = settled();
  ASSERT_TRUE(h);
  platform::Game& game = h->host().game();
  MainScript& g = h->game();
  EXPECT_EQ(game.level(), 0);
  EXPECT_EQ(game.idleSeconds(), platform::Game::kNoDeadline) << "an idle main menu";
  EXPECT_TRUE(game.levelPictures().scene.empty());

  ASSERT_TRUE(game.press("BtnPlay"));
  ASSERT_TRUE(game.press("BtnStartLvl2"));
  EXPECT_EQ(game.level(), 2);
  EXPECT_EQ(game.idleSeconds(), 0) << "the music fades to the level's";
  EXPECT_FALSE(game.levelPictures().scene.empty());
  EXPECT_FALSE(game.levelPictures().items.empty());

  h->run(3);
  ASSERT_GT(g.dumbTimer, 0);
  // The ring round the help button must be seen to move on at each of its
  // steps, and the stuck timer by a frame step just after it runs out.
  const float step = MainScript::DUMB_TIMER_LIMIT / MainScript::kStuckRingSteps;
  ASSERT_LT(g.dumbTimer, step);
  EXPECT_NEAR(game.idleSeconds(), step - g.dumbTimer + 0.05, 1e-4);
  g.dumbTimer = MainScript::DUMB_TIMER_LIMIT - 1;
  EXPECT_NEAR(game.idleSeconds(), 1.05, 1e-4);
  g.dumbTimer = MainScript::DUMB_TIMER_LIMIT;
  EXPECT_EQ(game.idleSeconds(), platform::Game::kNoDeadline) << "the timer stops at its limit";
}

TEST(HostExports, PressRunsNamedHandlersOnlyAndFrameIsHandedItsTime) {
  auto h = settled();
  ASSERT_TRUE(h);
  platform::Game& game = h->host().game();
  EXPECT_FALSE(game.press("NoSuchHandler"));
  ASSERT_TRUE(game.press("BtnPlay"));
  ASSERT_TRUE(game.press("BtnStartLvl1"));
  MainScript& g = h->game();
  const float before = g.dumbTimer;
  game.frame(1.5f);
  EXPECT_FLOAT_EQ(g.dumbTimer, before + 1.5f) << "the frame step counts the time it is handed";
}

}  // namespace
}  // namespace wobblix
