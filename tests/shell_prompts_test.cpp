// shell_prompts_test.cpp -- the rate prompt after level ends and in the ending credits
#include <string>

#include "shell_test_util.h"

namespace wobblix {
namespace {

using shelltest::HeadlessGame;
using shelltest::makeGame;
using shelltest::screenOf;
using shelltest::shown;

// Compared as the sole entry of openedUrls(), so a test fails both when RateOk opens another
// address and when it opens this one twice.
constexpr char kStorePage[] = "https://play.google.com/store/apps/details?id=com.Quorvane.Wobblix";

// Enters the first cell of the running level whose ending marker is `marker`,
// through a link that leads there, as a press would.
bool enterCellMarked(MainScript& g, const std::string& marker) {
  std::string target;
  for (const auto& [key, cell] : g.CellsDic) {
    if (cell.end == marker) {
      target = key;
      break;
    }
  }
  // A level without the marker gives false, and the callers' ASSERT_TRUE then stops the test
  // before it checks an ending that never came.
  if (target.empty()) return false;
  for (const auto& [key, cell] : g.CellsDic) {
    if (!cell.links) continue;
    for (std::size_t i = 0; i < cell.links->size(); ++i) {
      if ((*cell.links)[i].target == target) {
        // The cell is set by hand, so the way to it is not played; only the last step goes through
        // Action, which takes the link's index in its cell. The first link found is the only one
        // tried.
        g.CurrCell = key;
        g.Action(static_cast<std::int32_t>(i));
        return g.CurrCell == target;
      }
    }
  }
  return false;
}

void startLevel(MainScript& g, int lvl) {
  g.BtnPlay();
  g.StartLevel(lvl);
}

// On level 1 the press of b0 goes straight to the level select. On levels 2 and 3 that press is
// spent on the panel and clears showRate, so it takes bNext to leave.
TEST(ShellRatePrompt, OpensOnTheFirstPressAfterTheEndsOfLevelsTwoAndThreeOnly) {
  const struct {
    int lvl;
    bool rates;
  } cases[] = {{1, false}, {2, true}, {3, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.lvl));
    auto h = makeGame();
    ASSERT_TRUE(h);
    MainScript& g = h->game();
    startLevel(g, c.lvl);
    ASSERT_TRUE(enterCellMarked(g, "end"));
    EXPECT_EQ(h->store().getInt("Lvl" + std::to_string(c.lvl)), 1);
    EXPECT_EQ(g.showRate, c.rates);
    h->run(2);

    g.b0();
    if (c.rates) {
      EXPECT_EQ(screenOf(g), "level [rate panel]");
      EXPECT_TRUE(g.RatePanelTweenScale->running());
      EXPECT_FALSE(g.showRate);
      g.bNext();
    }
    EXPECT_EQ(screenOf(g), "level select");
    EXPECT_EQ(g.CurrentLvl, 0);
    EXPECT_TRUE(h->openedUrls().empty());
  }
}

// Level 3 arms the prompt when won, as the test above shows, so its "die" ending proves that the
// level number alone is not enough.
TEST(ShellRatePrompt, ALevelLostArmsNothing) {
  const struct {
    int lvl;
    const char* marker;
  } cases[] = {{3, "die"}, {4, "gameover"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.marker);
    auto h = makeGame();
    ASSERT_TRUE(h);
    MainScript& g = h->game();
    startLevel(g, c.lvl);
    ASSERT_TRUE(enterCellMarked(g, c.marker));
    EXPECT_TRUE(g.LvlEnded);
    EXPECT_FALSE(g.showRate);
    g.b0();
    EXPECT_EQ(screenOf(g), "level select");
  }
}

TEST(ShellRatePrompt, RateOkOpensTheStorePageThenAnswersLikeNo) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  startLevel(g, 2);
  ASSERT_TRUE(h->tap(g.BtnRateObj));
  EXPECT_EQ(screenOf(g), "level [rate panel]");
  // Armed by hand, since no ending was reached here: the check below then shows that RateOk clears
  // the flag.
  g.showRate = true;
  g.RateOk();
  EXPECT_EQ(h->openedUrls(), std::vector<std::string>{kStorePage});
  EXPECT_EQ(screenOf(g), "level");
  EXPECT_FALSE(g.showRate);
}

TEST(ShellRatePrompt, InTheEndingCreditsTheArmedPromptWaitsForTheirEnd) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  startLevel(g, 4);
  ASSERT_TRUE(enterCellMarked(g, "end4-c"));
  ASSERT_TRUE(g.ShowEndCredits);
  ASSERT_TRUE(g.showRate);
  h->run(10.5f);
  ASSERT_EQ(screenOf(g), "ending credits");
  h->run(5);

  // The in-level rate button over the scrolling credits pauses them ...
  g.BtnRate();
  EXPECT_EQ(screenOf(g), "ending credits [rate panel]");
  EXPECT_FALSE(g.scroll2);
  // Read once the panel is up and compared exactly after more frames, so even the smallest scroll
  // behind the panel fails.
  const float paused = g.scrollViewPanel2->clipOffsetY();
  h->run(2);
  EXPECT_EQ(g.scrollViewPanel2->clipOffsetY(), paused);
  // ... and an answer before their end resumes them and keeps the prompt armed.
  g.RateNo();
  EXPECT_TRUE(g.scroll2);
  EXPECT_TRUE(g.showRate);
  EXPECT_EQ(screenOf(g), "ending credits");

  h->run(100);
  ASSERT_TRUE(g.scrollEnd2);
  // With the credits at their end, the armed prompt takes this tap and clears showRate. The same
  // button tapped again, further down, finds it cleared and leaves for the main menu.
  ASSERT_TRUE(h->tap(g.ButtonCreditsEndObj));
  EXPECT_EQ(screenOf(g), "ending credits [rate panel]");
  EXPECT_FALSE(g.showRate);
  g.RateOk();
  EXPECT_EQ(h->openedUrls(), std::vector<std::string>{kStorePage});
  EXPECT_EQ(screenOf(g), "ending credits");

  ASSERT_TRUE(h->tap(g.ButtonCreditsEndObj));
  EXPECT_EQ(screenOf(g), "main menu");
  EXPECT_EQ(g.CurrentLvl, 0);
}

// The counterpart of RateNo in the test above: there scrollEnd2 was still false and the prompt
// stayed armed, here it is true and the answer clears it. The way back to the main menu then shows
// no panel.
TEST(ShellRatePrompt, AnsweredAfterTheCreditsEndedTheInLevelPromptIsDisarmed) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  startLevel(g, 4);
  ASSERT_TRUE(enterCellMarked(g, "end4-c"));
  h->run(110);
  ASSERT_TRUE(g.scrollEnd2);
  g.BtnRate();
  g.RateNo();
  EXPECT_FALSE(g.showRate);
  g.BtnBackToMainMenuFromEndingCredits();
  EXPECT_EQ(screenOf(g), "main menu");
}

}  // namespace
}  // namespace wobblix
