// aids_guidance_test.cpp -- where the hint pointer stands, when a hint ends, and when help is offered
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "aids_game.h"

namespace wobblix {
namespace {

using testing_aids::pivotAt;
using Route = std::vector<std::string>;

class Guidance : public testing_aids::HintGame {
 protected:
  void SetUp() override {
    HintGame::SetUp();
    if (HasFatalFailure()) return;
    startLevel(1);
  }

  // A sentinel place, to see that a step left the pivot where it was.
  void parkPivot() {
    pivot()->setLocalPosition({-999, -999, 0});
    pivot()->setZRotation(45);
  }

  // Holds items in slot order, the way events leave the bar.
  void hold(const std::vector<const char*>& names) {
    int k = 0;
    for (const char* n : names) {
      g().items.emplace_back(n);
      g().pickUpedItems.emplace_back(n);
      g().BtnItems[k].name = n;
      g().BtnItems[k].obj->setShown(true);
      ++k;
    }
  }
};

// One step of a route from "G" to the key point "T", for each kind of button.
TEST_F(Guidance, PointerStandsOverTheButtonOfTheNextStep) {
  struct Case {
    const char* name;
    std::function<void(LevelWriter&)> cellG;
    std::vector<const char*> held;
    float x, y, angle;
  };
  const std::vector<Case> cases = {
      {"next button", [](LevelWriter& w) { w.cell("G").pic("001").next("T"); }, {}, 300, 210, 90},
      {"low button",
       [](LevelWriter& w) {
         w.cell("G").pic("001").go("налево", "X", {-1, -0.6f}).go("направо", "T", {0.5f, -0.6f});
       },
       {},
       489.5f,
       230,
       90},
      {"high button at y -0.4 exactly",
       [](LevelWriter& w) {
         w.cell("G").pic("001").go("вперед", "T", {0.5f, -0.4f});
       },
       {},
       624.75f,
       -437.142853f,
       0},
      {"high button",
       [](LevelWriter& w) {
         w.cell("G").pic("001").go("вперед", "T", {0.13f, 0.27f});
       },
       {},
       492.845001f,
       -193.071411f,
       0},
      {"scene object",
       [](LevelWriter& w) {
         w.cell("G").pic("001").use("1-мяч", "T").obj("1-мяч", {100, 50, 0}, 0, {1, 1, 1});
       },
       {},
       623.888916f,
       -250,
       0},
      {"inventory slot",
       [](LevelWriter& w) {
         w.cell("G").pic("001").go("налево", "X", {-1, -0.6f}).item("1-ключ", "T").items({"1-ключ"});
       },
       {"1-мяч", "1-ключ"},
       -14,
       0,  // slot 1's y + 10, filled in below
       0},
      {"item beats the next button",
       [](LevelWriter& w) { w.cell("G").pic("001").next("X").item("1-ключ", "T").items({"1-ключ"}); },
       {"1-ключ"},
       -14,
       0,  // slot 0's y + 10
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (int k = 0; k < 10; ++k) {
      g().BtnItems[k].name = "";
      g().BtnItems[k].obj->setShown(false);
    }
    g().items.clear();
    g().isHelping = false;
    hold(c.held);
    useMap("G", [&](LevelWriter& w) {
      c.cellG(w);
      w.cell("X").pic("001").go("назад", "G", {0, -0.6f});
      w.cell("T").pic("001").key().go("назад", "G", {0, -0.6f});
      w.keyPoints({"T"});
    });
    grantHint();
    ASSERT_TRUE(g().isHelping);
    EXPECT_EQ(g().helpPath, (Route{"G", "T"}));
    EXPECT_TRUE(pointerShown());
    float y = c.y;
    if (!c.held.empty()) y = g().BtnItems[c.held.size() - 1].obj->localPosition().y + 10;
    EXPECT_TRUE(pivotAt(pivot(), c.x, y, c.angle));
  }
}

// Nothing to point at: the pointer shows at its last place. The link looked
// for is the first one to the next cell, whatever its conditions, so an open
// link after a closed one is not pointed at either.
TEST_F(Guidance, NothingToPointAtKeepsThePointerWhereItWas) {
  struct Case {
    const char* name;
    std::function<void(LevelWriter&)> cellG;
  };
  const std::vector<Case> cases = {
      {"closed link",
       [](LevelWriter& w) {
         w.cell("G").pic("001").go("вперед", "T", {0, 0}).flags({"sister1_die"});
       }},
      {"no link",
       [](LevelWriter& w) {
         w.cell("G").pic("001").out({"T"}).go("назад", "X", {0, -0.6f});
       }},
      {"open link after a closed one",
       [](LevelWriter& w) {
         w.cell("G")
             .pic("001")
             .go("вперед", "T", {0, 0.27f})
             .flags({"sister1_die"})
             .go("налево", "T", {-1, -0.6f});
       }},
      {"item not carried",
       [](LevelWriter& w) { w.cell("G").pic("001").out({"T"}).item("1-ключ", "T").items({"1-ключ"}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g().isHelping = false;
    useMap("G", [&](LevelWriter& w) {
      c.cellG(w);
      w.cell("X").pic("001");
      w.cell("T").pic("001").key();
      w.keyPoints({"T"});
    });
    parkPivot();
    grantHint();
    ASSERT_TRUE(g().isHelping);
    EXPECT_TRUE(pointerShown());
    EXPECT_TRUE(pivotAt(pivot(), -999, -999, 45));
  }
}

// Entering the last cell of the route ends the hint; the help button stays
// disabled there even for a stuck player, because it was judged while the
// hint still ran. Without a hint the same entry offers help.
TEST_F(Guidance, ArrivalEndsTheHintWithHelpStillResting) {
  for (const bool hinted : {true, false}) {
    SCOPED_TRACE(hinted ? "hint running" : "no hint");
    g().isHelping = false;
    g().helpPath.clear();
    const std::size_t logMark = headless->log().size();
    useMap("G", [](LevelWriter& w) {
      w.cell("G").pic("001").help().go("направо", "M", {1, -0.6f});
      w.cell("M").pic("001").help().go("направо", "T", {1, -0.6f});
      w.cell("T").pic("001").help().key().go("назад", "G", {0, -0.6f});
      w.keyPoints({"T"});
    });
    if (hinted) {
      grantHint();
      ASSERT_EQ(g().helpPath, (Route{"G", "M", "T"}));
      press(0);
      EXPECT_TRUE(g().isHelping);
      EXPECT_TRUE(pivotAt(pivot(), 670, 230, 90));
    } else {
      press(0);
    }
    g().dumbTimer = 200;
    press(0);
    ASSERT_EQ(g().CurrCell, "T");
    EXPECT_FALSE(g().isHelping);
    EXPECT_TRUE(g().helpPath.empty());
    EXPECT_EQ(logged("Пришел куда надо", logMark), hinted);
    EXPECT_FALSE(pointerShown());
    EXPECT_EQ(g().BtnHelpUIButton->enabled(), !hinted);
    EXPECT_EQ(g().dumbTimer, 0);
  }
}

// Stepping off the route hides the pointer but keeps the hint; stepping back
// on points again.
TEST_F(Guidance, LeavingTheRouteAndComingBack) {
  useMap("G", [](LevelWriter& w) {
    w.cell("G").pic("001").go("налево", "X", {-1, -0.6f}).go("направо", "T", {1, -0.6f});
    w.cell("X").pic("001").go("направо", "G", {1, -0.6f});
    w.cell("T").pic("001").key();
    w.keyPoints({"T"});
  });
  grantHint();
  ASSERT_TRUE(g().isHelping);
  EXPECT_TRUE(pivotAt(pivot(), 670, 230, 90));

  press(0);  // to "X", off the route
  EXPECT_EQ(g().CurrCell, "X");
  EXPECT_TRUE(g().isHelping);
  EXPECT_EQ(g().helpPath, (Route{"G", "T"}));
  EXPECT_FALSE(pointerShown());

  parkPivot();
  press(0);  // back to "G"
  EXPECT_TRUE(pointerShown());
  EXPECT_TRUE(pivotAt(pivot(), 670, 230, 90));
}

// The tutorial pointer of "007" stands at the tutorial spot without any hint,
// and an off-route hint leaves it up.
TEST_F(Guidance, TutorialPointerOfTheShirtCell) {
  for (const bool hint : {false, true}) {
    SCOPED_TRACE(hint ? "off-route hint" : "no hint");
    startLevel(1);
    for (int i = 0; i < 5; ++i) next();
    ASSERT_EQ(g().CurrCell, "001");
    press(1);  // to "005"
    press(2);  // take the key: "003"
    next();    // back in "005"
    ASSERT_EQ(g().items, std::vector<std::string>{"1-ключ"});
    if (hint) {
      g().isHelping = true;
      g().helpPath = {"005", "009", "013"};
    }
    parkPivot();
    press(0);  // to "001"
    EXPECT_FALSE(g().showHelper);
    press(0);  // to "007"
    ASSERT_EQ(g().CurrCell, "007");
    EXPECT_TRUE(g().showHelper);
    EXPECT_TRUE(pointerShown());
    EXPECT_TRUE(pivotAt(pivot(), 0, 0, 0));
    press(1);  // back to "001": the tutorial is over
    EXPECT_FALSE(g().showHelper);
    EXPECT_FALSE(pointerShown());
  }
}

// The stuck timer runs only in a level and stops at its first value at or
// over 180; help is offered at the next entry into a help cell, not before.
TEST_F(Guidance, StuckTimerOffersHelpAtTheNextHelpCell) {
  ASSERT_TRUE(g().RunHandler("BtnLevelExit"));
  ASSERT_TRUE(g().RunHandler("BtnOK"));
  headless->run(1);
  ASSERT_EQ(g().CurrentLvl, 0);
  headless->run(200);
  EXPECT_EQ(g().dumbTimer, 0);

  startLevel(1);
  for (int i = 0; i < 5; ++i) next();
  ASSERT_EQ(g().CurrCell, "001");
  EXPECT_FALSE(g().BtnHelpUIButton->enabled());
  headless->run(200);
  EXPECT_GE(g().dumbTimer, MainScript::DUMB_TIMER_LIMIT);
  EXPECT_LT(g().dumbTimer, MainScript::DUMB_TIMER_LIMIT + 0.02f);
  EXPECT_TRUE(g().IsDumbPlayer());
  EXPECT_FALSE(g().BtnHelpUIButton->enabled()) << "judged only on entering a cell";

  platform::Tween* drift = g().BtnHelpObj->tween(platform::TweenKind::Position);
  press(1);  // to "005", a help cell
  EXPECT_TRUE(g().BtnHelpUIButton->enabled());
  EXPECT_TRUE(drift->enabled());

  // A cell without help rests the button again.
  press(2);  // "003"
  EXPECT_FALSE(g().BtnHelpUIButton->enabled());
  EXPECT_FALSE(drift->enabled());
  const Vec3 rest = g().BtnHelpObj->localPosition();
  EXPECT_EQ(rest.x, 486.5901f);
  EXPECT_EQ(rest.y, -3);
}

// The greyed help button shows how near it is to being offered: its ring
// fills with the stuck timer, goes once help is offered, and starts empty
// again when a key point starts the timer again.
TEST_F(Guidance, TheRingRoundTheGreyedHelpButtonFollowsTheStuckTimer) {
  platform::Sprite* ring = g().HelpRing;
  ASSERT_NE(ring, nullptr);
  for (int i = 0; i < 5; ++i) next();
  ASSERT_EQ(g().CurrCell, "001");
  headless->run(0.1f);
  EXPECT_TRUE(ring->element().shownInTree());
  EXPECT_EQ(ring->spriteName(), "help-ring-0");
  struct Step {
    float at;  // seconds stuck
    const char* ring;
  };
  for (const Step& s :
       {Step{45.1f, "help-ring-25"}, Step{90.1f, "help-ring-50"}, Step{179.9f, "help-ring-95"}}) {
    headless->run(s.at - g().dumbTimer);
    EXPECT_EQ(ring->spriteName(), s.ring) << s.at << " s";
    EXPECT_FALSE(g().BtnHelpUIButton->enabled());
  }
  headless->run(1);
  EXPECT_EQ(ring->spriteName(), "help-ring-100") << "full: help comes at the next cell";
  press(1);  // to "005", a help cell
  ASSERT_TRUE(g().BtnHelpUIButton->enabled());
  EXPECT_FALSE(ring->element().shownInTree()) << "offered: the button says it itself";
  press(2);  // "003", a key point: the timer starts again
  headless->run(0.1f);
  EXPECT_LT(g().dumbTimer, 1);
  EXPECT_EQ(ring->spriteName(), "help-ring-0");
  EXPECT_TRUE(ring->element().shownInTree());
}

// The first hint from each level's start, as the real screens show it.
TEST_F(Guidance, FirstHintFromTheStartOfLevels1And2) {
  grantHint();
  EXPECT_EQ(g().helpPath, (Route{"000-1", "000-2", "000-3", "000-4", "000-5", "001", "005", "003"}));
  EXPECT_TRUE(pointerShown());
  EXPECT_TRUE(pivotAt(pivot(), 300, 210, 90)) << "the next button of the opening frames";

  startLevel(2);
  grantHint();
  EXPECT_EQ(g().helpPath, (Route{"038", "091", "070", "048", "089"}));
  EXPECT_TRUE(pointerShown());
  EXPECT_TRUE(pivotAt(pivot(), 446.5f, -193.071411f, 0)) << "over the forward button";
}

// Level 2's counting cell points out and back in until its way opens.
TEST_F(Guidance, CountingCellOfLevel2PointsOutThenOn) {
  startLevel(2);
  g().isHelping = true;
  g().helpPath = {"075", "043", "051"};
  g().CurrCell = "075";
  g().UpdateBtns("075");
  for (int visit = 1; visit <= 4; ++visit) {
    SCOPED_TRACE(visit);
    ASSERT_EQ(g().CurrCell, "075");
    press(2);  // forward into "043"
    ASSERT_EQ(g().CurrCell, "043");
    EXPECT_TRUE(pointerShown());
    if (visit < 4) {
      ASSERT_EQ(g().showedLinks.size(), 1u);
      EXPECT_TRUE(pivotAt(pivot(), 309, 234.09288f, 90)) << "over the back button";
      press(0);
    } else {
      ASSERT_EQ(g().showedLinks.size(), 2u);
      EXPECT_TRUE(pivotAt(pivot(), 204.080002f, -360.642822f, 0)) << "over the way to 051";
    }
  }
}

}  // namespace
}  // namespace wobblix
