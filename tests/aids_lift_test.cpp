// aids_lift_test.cpp -- the lift of level 3: floor buttons, the cloud, the rides and the key
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "aids_game.h"

namespace wobblix {
namespace {

using testing_aids::pivotAt;

constexpr Color kPlain{1, 0, 0, 0};
constexpr Color kGlow{1, 0, 0, 0.24f};

class Lift : public testing_aids::HintGame {
 protected:
  void SetUp() override {
    HintGame::SetUp();
    if (HasFatalFailure()) return;
    startLevel(3);
  }

  // Into the lift cell the way the level does it: from "096" by its next link.
  void enterLift() {
    g().CurrCell = "096";
    g().UpdateBtns("096");
    next();
    ASSERT_EQ(g().CurrCell, "096-N");
  }

  platform::Button* floorButton(int n) { return g().LiftBtns[n - 1].obj->button(); }
  void tapFloor(int n) { ASSERT_TRUE(headless->tap(g().LiftBtns[n - 1].obj)) << "floor " << n; }
  void tapOk() { ASSERT_TRUE(headless->tap(g().LiftOKBtns->shownTouchablesInTree().at(0))); }

  std::string cloudPicture() {
    const platform::Texture* t = g().LiftCloudTexture->texture();
    return t != nullptr ? t->name() : "";
  }

  // The effect clips started on the alternating pair since the last call.
  std::vector<std::string> effects() {
    std::vector<std::string> all;
    for (platform::AudioSource* s : {g().soundA, g().soundB}) {
      engine::HeadlessAudioSource* r = engine::HeadlessGame::record(s);
      for (const std::string& clip : r->plays()) all.push_back(clip);
      r->clearHistory();
    }
    return all;
  }

  void insertKey() { g().flagsDic.set("ключ воткнут", true); }
  bool flag(const char* name) {
    const bool* f = g().flagsDic.find(name);
    return f != nullptr && *f;
  }
  bool reached(const char* keyPoint) { return *g().keyPointsDic.find(keyPoint); }
};

TEST_F(Lift, EnteringOpensAPlainPanelAndLeavingClosesIt) {
  floorButton(3)->setDefaultColor(kGlow, true);
  g().lastLiftBtn = 3;
  enterLift();
  EXPECT_TRUE(g().LiftBtnsObj->shown());
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(floorButton(n)->defaultColor(), kPlain) << "floor " << n;
  EXPECT_EQ(g().lastLiftBtn, 0);
  EXPECT_FALSE(g().LiftCloudObj->shown());
  EXPECT_FALSE(g().LiftOKBtns->shown());

  // Any other cell entered the ordinary way closes panel, cloud and OK.
  g().CurrCell = "096-L4";
  g().UpdateBtns("096-L4");
  for (platform::Element* e : {g().LiftBtnsObj, g().LiftCloudObj, g().LiftCloudImageObj, g().LiftOKBtns}) {
    e->setShown(true);
  }
  next();
  ASSERT_EQ(g().CurrCell, "113");
  for (platform::Element* e : {g().LiftBtnsObj, g().LiftCloudObj, g().LiftCloudImageObj, g().LiftOKBtns}) {
    EXPECT_FALSE(e->shown()) << e->name();
  }
}

TEST_F(Lift, ChoosingFloorsMovesTheGlowAndTheCloud) {
  enterLift();
  effects();
  tapFloor(3);
  EXPECT_EQ(floorButton(3)->defaultColor(), kGlow);
  EXPECT_EQ(g().lastLiftBtn, 3);
  EXPECT_EQ(effects(), std::vector<std::string>{"LiftButton"});
  EXPECT_TRUE(g().LiftCloudObj->shown());
  EXPECT_TRUE(g().LiftCloudImageObj->shown());
  EXPECT_TRUE(g().LiftOKBtns->shown());
  EXPECT_EQ(cloudPicture(), "lift-unknown");

  g().liftStat[4] = true;
  tapFloor(5);
  EXPECT_EQ(floorButton(3)->defaultColor(), kPlain);
  EXPECT_EQ(floorButton(5)->defaultColor(), kGlow);
  EXPECT_EQ(cloudPicture(), "lift-floor5");

  // The same floor again: the picture fades in anew, the cloud does not.
  headless->run(2);
  effects();
  tapFloor(5);
  EXPECT_EQ(floorButton(5)->defaultColor(), kGlow);
  EXPECT_EQ(effects(), std::vector<std::string>{"LiftButton"});
  EXPECT_FALSE(g().LiftCloudObj->tween(platform::TweenKind::Alpha)->running());
  EXPECT_TRUE(g().LiftCloudImageObj->tween(platform::TweenKind::Alpha)->running());

  // Floor 9's cloud stays neutral even once it is known.
  g().liftStat[8] = true;
  tapFloor(9);
  EXPECT_EQ(cloudPicture(), "lift-unknown");
}

// "116-d" looks out on floor 7, which makes its picture known without a ride.
TEST_F(Lift, Floor7IsKnownOnceSeenFromOutside) {
  EXPECT_FALSE(g().liftStat[6]);
  g().CurrCell = "129-c";
  g().UpdateBtns("129-c");
  next();
  ASSERT_EQ(g().CurrCell, "116-d");
  EXPECT_TRUE(g().liftStat[6]);
  enterLift();
  tapFloor(7);
  EXPECT_EQ(cloudPicture(), "lift-floor7");
}

// Every ride: floor to arrival cell, the sound, the key taken out, and the
// two key points of the key undone by any keyed ride but the one up to 9.
TEST_F(Lift, Rides) {
  struct Case {
    int floor;
    bool key;
    const char* arrival;
    const char* sound;
    bool keyPointsUndone;
  };
  const Case cases[] = {
      {1, false, "109", "121", false},       {9, false, "109", "121", false},
      {9, true, "096-L9", "LiftGO", false},  {4, true, "096-L4", "LiftGO", true},
      {4, false, "096-L4", "LiftGO", false}, {7, false, "096-L7", "LiftGO", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.floor) + (c.key ? " with the key" : " without the key"));
    std::fill(g().liftStat.begin(), g().liftStat.end(), false);
    *g().keyPointsDic.find("138") = true;
    *g().keyPointsDic.find("120") = true;
    enterLift();
    if (c.key) insertKey();
    g().dumbTimer = 100;
    tapFloor(c.floor);
    effects();
    tapOk();

    EXPECT_EQ(g().CurrCell, c.arrival);
    EXPECT_EQ(effects(), std::vector<std::string>{c.sound}) << "the ride's sound and no cell sound";
    EXPECT_FALSE(flag("ключ воткнут"));
    EXPECT_EQ(reached("138"), !c.keyPointsUndone);
    EXPECT_EQ(reached("120"), !c.keyPointsUndone);
    EXPECT_TRUE(g().liftStat[c.floor - 1]);
    EXPECT_EQ(g().lastLiftBtn, 0);
    EXPECT_EQ(g().dumbTimer, 100) << "a ride is no cell entry";
    for (platform::Element* e : {g().LiftBtnsObj, g().LiftCloudObj, g().LiftCloudImageObj, g().LiftOKBtns}) {
      EXPECT_FALSE(e->shown()) << e->name();
    }
    EXPECT_FALSE(g().TBoy->element().shown());
    ASSERT_FALSE(g().showedLinks.empty());
    EXPECT_EQ(g().showedLinks[0].str, "0-next");

    // The arrival's next link hands over to the ordinary cell entry.
    next();
    EXPECT_EQ(g().CurrCell, (*g().CellsDic.find(c.arrival)->links)[0].target);
  }
}

// A keyed ride down cancels the hint, and the next one leads back to the key.
TEST_F(Lift, KeyedRideDownSendsTheHintBackForTheKey) {
  for (auto& [key, reachedMark] : g().keyPointsDic) {
    if (key == "118-c") break;
    reachedMark = true;
  }
  enterLift();
  insertKey();
  g().isHelping = true;
  g().helpPath = {"096-N", "096-L9", "118", "118-c"};
  g().Helping();
  ASSERT_TRUE(pointerShown());

  tapFloor(4);
  tapOk();
  EXPECT_FALSE(g().isHelping);
  EXPECT_FALSE(pointerShown());
  EXPECT_EQ(g().helpPath.size(), 4u) << "left for the next request to replace";

  next();  // on to "113"
  EXPECT_FALSE(pointerShown());
  grantHint();
  ASSERT_TRUE(g().isHelping);
  EXPECT_EQ(g().helpPath.back(), "138");
}

// A hint that rides along keeps running; the pointer waits at the next spot.
TEST_F(Lift, HintRidesAlongToTheNextSpot) {
  enterLift();
  insertKey();
  g().isHelping = true;
  g().helpPath = {"096-N", "096-L9", "118", "118-c"};
  g().Helping();
  ASSERT_EQ(g().LiftBtns[8].trans->localPosition(), (Vec3{0.944444f, 0.166667f, 0})) << "the layout moved floor 9";
  // The high-button spot of floor button 9, taken at its local position.
  EXPECT_TRUE(pivotAt(pivot(), 783.194275f, -230.714142f, 0));
  EXPECT_TRUE(logged("k = 0"));
  EXPECT_TRUE(logged("next = 096-L9"));

  tapFloor(9);
  tapOk();
  EXPECT_EQ(g().CurrCell, "096-L9");
  EXPECT_TRUE(g().isHelping);
  EXPECT_TRUE(pivotAt(pivot(), 300, 210, 90));
}

// The floor pointed at is the one that rides to the route's cell after the
// lift cell; anything but an arrival cell selects floor 1, and a route that
// does not hold the lift cell is read from its start.
TEST_F(Lift, FloorPointerFollowsTheRouteCellAfterTheLift) {
  enterLift();
  auto spotFor = [&](std::vector<std::string> route) {
    g().isHelping = true;
    g().helpPath = std::move(route);
    g().Helping();
    EXPECT_TRUE(pointerShown());
    return pivot()->localPosition();
  };
  std::vector<Vec3> floorSpot(10);
  floorSpot[1] = spotFor({"096-N", "109"});
  for (int n = 2; n <= 9; ++n) floorSpot[n] = spotFor({"096-N", "096-L" + std::to_string(n)});
  for (int n = 2; n <= 9; ++n) EXPECT_NE(floorSpot[n], floorSpot[1]) << "floors " << n << " and 1 look alike";

  struct Case {
    std::vector<std::string> route;
    int floor;
  };
  const Case cases[] = {
      {{"096-N", "109", "100"}, 1}, {{"096-N", "100", "090"}, 1},       {{"096-N", "096-L5", "119"}, 5},
      {{"096-L3", "095"}, 3},       {{"096-L7", "096-N", "096-L2"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.route[0] + " " + c.route[1]);
    EXPECT_EQ(spotFor(c.route), floorSpot[c.floor]);
  }
}

}  // namespace
}  // namespace wobblix
