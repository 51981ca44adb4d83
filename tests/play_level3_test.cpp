// play_level3_test.cpp -- level 3 played through the player's taps: the lift, the climb, the run
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "play_route.h"
#include "playthrough.h"

namespace wobblix::testing {
namespace {

using Names = std::vector<std::string>;

// ---------------------------------------------------------------- the critical path, leg by leg

// The hard hat from "117" knocks out the worker; "130" rides on into the lift.
const Route kIntoTheLift = {
    go("090"), go("117"),  go("127"), go("117-b"), go("090"), go("135"), use("3-каска", "130"),
    go("096"), go("096-N")};
// With the worker out, the hub's forward arrow leads past him into the lift.
const Route kHubToLift = goThrough({"135", "130-b", "096", "096-N"});

const Route kBurner =
    Route{ride(2, "096-L2")} + goThrough({"092", "131", "123-a", "123", "154", "100", "090"}) + kHubToLift;
const Route kScrewdriver =
    Route{ride(2, "096-L2")} +
    goThrough({"092", "131", "145", "145-b", "122", "145-b", "114", "114-b", "097", "097-b", "100", "090"}) +
    kHubToLift;
const Route kShovel =
    Route{ride(4, "096-L4")} + goThrough({"113", "107", "141", "107", "125", "100", "090"}) + kHubToLift;
const Route kMagnet = {ride(5, "096-L5"), go("119"),   use("3-лопата", "133"),
                       go("119"),         go("119-b"), go("121-c4"),
                       go("096-2"),       go("096-N")};
const Route kPliers = {ride(3, "096-L3"), go("095"),   use("3-магнит", "099"),
                       go("095"),         go("095-b"), go("121-c2"),
                       go("096-2"),       go("096-N")};
const Route kCoin =
    Route{ride(8, "096-L8")} + goThrough({"129", "098", "138", "098", "121-c5", "096-2", "096-N"});
const Route kKey = {ride(7, "096-L7"), go("116"), use("3-монетка", "120"), go("096-3"), go("096-N")};
const Route kLadder =
    Route{ride(9, "096-L9")} + goThrough({"118", "118-c", "118", "118-b", "121-c7", "109", "100", "090"});
const Route kClimb = Route{go("101"), use("3-лестница-мини", "111-2"), go("139"), think("134")} +
                     goThrough({"151", "151-b", "151-2", "151-b2", "151-3", "151-b3", "151-c", "132"}) +
                     Route{think("146")};
const Route kWire = {think("156"), go("112"), go("112-b2")};

// Everything up to the room with the wires, in the order the path needs it.
const Route kUpToThePanel =
    kIntoTheLift + kBurner + kScrewdriver + kShovel + kMagnet + kPliers + kCoin + kKey + kLadder + kClimb;

// The run out: each entry shows the count that is left.
const Names kRun = {"112-c", "104", "137", "108", "147", "149", "157", "153", "148"};

const Names kKeyPoints = {"127", "130",   "154",   "122", "141", "133", "099", "138",
                          "120", "118-c", "111-2", "134", "146", "156", "112", "044"};

Names firstKeyPoints(std::size_t n) {
  return {kKeyPoints.begin(), kKeyPoints.begin() + static_cast<std::ptrdiff_t>(n)};
}

// The boy's picture, "" while he is hidden.
std::string costume(Playthrough& p) {
  platform::Picture* boy = p.g().TBoy;
  if (!Playthrough::visible(&boy->element())) return "";
  return boy->texture() != nullptr ? boy->texture()->name() : "";
}

std::vector<bool> knownFloors(Playthrough& p) {
  return {p.g().liftStat.begin(), p.g().liftStat.end()};
}

class PlayLevel3 : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(p.ok());
    ASSERT_EQ(p.cell(), "088");
    logMark = p.game().log().size();
  }
  void TearDown() override { EXPECT_EQ(faultsSince(p, logMark), Names{}); }

  Playthrough p{3};
  std::size_t logMark = 0;
};

TEST_F(PlayLevel3, FromTheHubUpTheLiftAndOutThroughTheCountdown) {
  ASSERT_NO_FATAL_FAILURE(play(p, kIntoTheLift));
  EXPECT_EQ(p.reached(), firstKeyPoints(2));
  EXPECT_EQ(shownItems(p.g()), Names{}) << "the hat stayed with the worker";
  EXPECT_EQ(p.g().skin, "Boy") << "the boy starts dressed";
  EXPECT_TRUE(Playthrough::visible(p.g().LiftBtnsObj));
  EXPECT_EQ(p.g().showedLinks.size(), 0u) << "the lift panel is the only way on";

  ASSERT_NO_FATAL_FAILURE(play(p, kBurner + kScrewdriver + kShovel));
  EXPECT_EQ(p.reached(), firstKeyPoints(5));
  EXPECT_EQ(shownItems(p.g()), (Names{"3-горелка", "3-отвертка", "3-лопата"}));

  ASSERT_NO_FATAL_FAILURE(play(p, kMagnet));
  EXPECT_EQ(shownItems(p.g()), (Names{"3-горелка", "3-отвертка", "3-магнит"}));
  ASSERT_NO_FATAL_FAILURE(play(p, kPliers + kCoin));
  EXPECT_EQ(shownItems(p.g()), (Names{"3-горелка", "3-отвертка", "3-плоскогубцы", "3-монетка"}));
  EXPECT_EQ(p.reached(), firstKeyPoints(8));

  ASSERT_NO_FATAL_FAILURE(play(p, kKey));
  EXPECT_TRUE(flag(p, "ключ воткнут"));
  EXPECT_EQ(shownItems(p.g()), (Names{"3-горелка", "3-отвертка", "3-плоскогубцы"}));

  ASSERT_NO_FATAL_FAILURE(play(p, kLadder));
  EXPECT_FALSE(flag(p, "ключ воткнут")) << "the ride took the key out";
  EXPECT_EQ(p.reached(), firstKeyPoints(10)) << "riding up with the key keeps it counted";
  EXPECT_EQ(shownItems(p.g()), (Names{"3-горелка", "3-отвертка", "3-плоскогубцы", "3-лестница-мини"}));
  // Floors 1 and 6 were never visited.
  EXPECT_EQ(knownFloors(p), (std::vector<bool>{false, true, true, true, true, false, true, true, true}));

  ASSERT_NO_FATAL_FAILURE(play(p, kClimb));
  EXPECT_EQ(p.reached(), firstKeyPoints(13));
  EXPECT_EQ(shownItems(p.g()), (Names{"3-плоскогубцы"}));
  ASSERT_NO_FATAL_FAILURE(play(p, kWire));
  EXPECT_EQ(p.reached(), firstKeyPoints(15));
  EXPECT_EQ(shownItems(p.g()), Names{});
  EXPECT_EQ(activePicture(p), "") << "the count shows from the next entry on";

  // The boy runs from the first entry on, and runs harder from the one
  // after the count of 4; the way out shows no boy.
  const Names costumes = {"Boy-D", "Boy-D", "Boy-D", "Boy-D", "Boy-D", "Boy-D", "Boy-E", "Boy-E", ""};
  for (std::size_t i = 0; i < kRun.size(); ++i) {
    ASSERT_NO_FATAL_FAILURE(play(p, {go(kRun[i])}));
    EXPECT_EQ(activePicture(p), "3-0" + std::to_string(9 - i)) << kRun[i];
    EXPECT_EQ(costume(p), costumes[i]) << kRun[i];
  }
  EXPECT_FALSE(flag(p, "bomb")) << "reaching the way out ends the countdown";
  EXPECT_FALSE(flag(p, "BOOM"));

  ASSERT_NO_FATAL_FAILURE(play(p, {go("044"), go("158")}));
  EXPECT_EQ(p.reached(), kKeyPoints);
  EXPECT_TRUE(p.g().LvlEnded);
  EXPECT_EQ(p.game().store().getInt("Lvl3"), 1);
  EXPECT_TRUE(Playthrough::visible(p.g().LevelCompleteSpriteObj));
  EXPECT_TRUE(p.g().showRate);
  p.next();
  EXPECT_TRUE(Playthrough::visible(p.g().RatePanelObj)) << "the end's next button asks for a rating";
  EXPECT_EQ(p.cell(), "158");
}

// ---------------------------------------------------------------- the lift

// The effect clips started on the alternating pair since the last call, in
// no particular order.
Names effects(Playthrough& p) {
  Names all;
  for (platform::AudioSource* s : {p.g().soundA, p.g().soundB}) {
    engine::HeadlessAudioSource* r = engine::HeadlessGame::record(s);
    for (const std::string& clip : r->plays()) all.push_back(clip);
    r->clearHistory();
  }
  std::sort(all.begin(), all.end());
  return all;
}

std::string cloudPicture(Playthrough& p, int floor) {
  EXPECT_TRUE(p.game().tap(p.g().LiftBtns[static_cast<std::size_t>(floor - 1)].obj));
  const platform::Texture* t = p.g().LiftCloudTexture->texture();
  return t != nullptr ? t->name() : "";
}

TEST_F(PlayLevel3, Floor9WithoutTheKeyStopsAtTheGroundFloor) {
  ASSERT_NO_FATAL_FAILURE(play(p, kIntoTheLift));
  effects(p);
  ASSERT_NO_FATAL_FAILURE(play(p, {ride(9, "109")}));
  EXPECT_EQ(effects(p), (Names{"121", "LiftButton"})) << "the ground floor's bell, not the ride up";
  EXPECT_TRUE(p.g().liftStat[8]) << "the floor chosen counts as seen";
  EXPECT_FALSE(Playthrough::visible(p.g().LiftBtnsObj));
  ASSERT_NO_FATAL_FAILURE(play(p, goThrough({"100", "090"}) + kHubToLift));

  // Floor 9's cloud stays neutral; a floor ridden to shows its own picture.
  EXPECT_EQ(cloudPicture(p, 9), "lift-unknown");
  ASSERT_NO_FATAL_FAILURE(play(p, kBurner));
  EXPECT_EQ(cloudPicture(p, 2), "lift-floor2");
  EXPECT_EQ(cloudPicture(p, 4), "lift-unknown");
  EXPECT_EQ(p.reached(), firstKeyPoints(3));
}

int floorOf(const std::string& arrival) {
  return arrival == "109" ? 1 : arrival.back() - '0';
}

// Takes the route of the running hint, tap by tap, the way its pointer shows.
void followHint(Playthrough& p) {
  for (int guard = 0; guard < 60 && p.g().isHelping; ++guard) {
    const Names route = p.g().helpPath;
    auto here = std::find(route.begin(), route.end(), p.cell());
    ASSERT_TRUE(here != route.end() && here + 1 != route.end()) << p.cell() << " is off the hint's route";
    ASSERT_TRUE(Playthrough::visible(p.g().HelperTrans)) << "no pointer in " << p.cell();
    const std::string next = *(here + 1);
    ASSERT_NO_FATAL_FAILURE(play(p, {p.cell() == "096-N" ? ride(floorOf(next), next) : go(next)}));
  }
  EXPECT_FALSE(p.g().isHelping);
}

TEST_F(PlayLevel3, RidingDownWithTheKeySendsThePlayerBackForIt) {
  ASSERT_NO_FATAL_FAILURE(
      play(p, kIntoTheLift + kBurner + kScrewdriver + kShovel + kMagnet + kPliers + kCoin + kKey));
  ASSERT_EQ(p.reached(), firstKeyPoints(9));
  effects(p);
  ASSERT_NO_FATAL_FAILURE(play(p, {ride(4, "096-L4")}));
  EXPECT_EQ(effects(p), (Names{"LiftButton", "LiftGO"}));
  EXPECT_FALSE(flag(p, "ключ воткнут"));
  EXPECT_EQ(p.reached(), firstKeyPoints(7)) << "the coin and the key count as undone";
  EXPECT_EQ(shownItems(p.g()), (Names{"3-горелка", "3-отвертка", "3-плоскогубцы"}))
      << "the coin stays in the slot";

  // Stuck long enough, the player asks for a hint: it leads back to the coin.
  p.game().run(MainScript::DUMB_TIMER_LIMIT + 1);
  ASSERT_NO_FATAL_FAILURE(play(p, {go("113")}));
  ASSERT_TRUE(p.game().tap(p.g().BtnHelpObj));
  ASSERT_TRUE(p.game().tap(p.g().Help2_Share_OkObj));
  p.game().frame(1.0f / 60);
  ASSERT_TRUE(p.g().isHelping);
  ASSERT_FALSE(p.g().helpPath.empty());
  EXPECT_EQ(p.g().helpPath.back(), "138");
  EXPECT_NE(std::find(p.g().helpPath.begin(), p.g().helpPath.end(), "096-L8"), p.g().helpPath.end())
      << "the coin is on floor 8";
  ASSERT_NO_FATAL_FAILURE(followHint(p));
  EXPECT_EQ(p.cell(), "138");
  EXPECT_FALSE(Playthrough::visible(p.g().HelperTrans));

  // The coin lies in "098" again; inserting it anew opens floor 9.
  ASSERT_NO_FATAL_FAILURE(play(p, goThrough({"098", "121-c5", "096-2", "096-N"}) + kKey));
  EXPECT_EQ(p.reached(), firstKeyPoints(9));
  ASSERT_NO_FATAL_FAILURE(play(p, kLadder));
  EXPECT_EQ(p.reached(), firstKeyPoints(10));
}

// ---------------------------------------------------------------- the wires and the run

TEST_F(PlayLevel3, TheOtherWireKillsTheBoy) {
  ASSERT_NO_FATAL_FAILURE(play(p, kUpToThePanel + Route{think("156")}));
  // The way back is offered but stands below the screen: only the wires lead on.
  ASSERT_FALSE(p.g().showedLinks.empty());
  EXPECT_EQ(p.g().showedLinks[0].str, "0-Back");
  EXPECT_TRUE(Playthrough::visible(p.g().Btns[0].obj));
  EXPECT_FALSE(onScreen(p.g().Btns[0].obj));
  EXPECT_TRUE(onScreen(p.g().BtnPickUp));
  EXPECT_TRUE(onScreen(p.g().BtnPickUp2));

  ASSERT_NO_FATAL_FAILURE(play(p, {go("124")}));
  EXPECT_TRUE(p.g().LvlEnded);
  EXPECT_FALSE(p.g().showRate);
  EXPECT_FALSE(p.game().store().hasKey("Lvl3"));
  EXPECT_EQ(engine::HeadlessGame::record(p.g().sound1)->oneShots().back(), "fx-die");
  EXPECT_EQ(engine::HeadlessGame::record(p.g().sound2)->oneShots().back(), "fx-die-sting");
  p.next();
  EXPECT_EQ(p.g().CurrentLvl, 0) << "the end's next button leaves the level";
  EXPECT_TRUE(Playthrough::visible(p.g().GUI_Sprite_LevelSelect));
}

// One way through the run: where each tap leads and the count it shows.
struct Entry {
  Tap tap;
  const char* shows;  // "" for no count
};

struct RunCase {
  const char* name;
  Route start;  // from the room with the panel
  std::vector<Entry> run;
  Names found;  // the inventory bar when it goes off
};

std::ostream& operator<<(std::ostream& os, const RunCase& c) {
  return os << c.name;
}

// Every detour costs the time of an entry, and every one of these runs out
// before the way out: the last arrow leads into "124".
const RunCase kRunCases[] = {
    {"BackToTheStartLightsAShortFuse",
     {},
     {{go("112-b"), ""},
      {go("112-c"), "3-04"},
      {go("104"), "3-03"},
      {go("137"), "3-02"},
      {go("108"), "3-01"}},
     {"3-плоскогубцы"}},
    {"TheBootCostsAnEntry",
     kWire,
     {{go("112-c"), "3-09"},
      {go("104"), "3-08"},
      {go("093"), ""},
      {go("104"), "3-06"},
      {go("137"), "3-05"},
      {go("108"), "3-04"},
      {go("147"), "3-03"},
      {go("149"), "3-02"},
      {go("157"), "3-01"}},
     {"3-ботинок"}},
    {"TheRopeCostsAnEntry",
     kWire,
     {{go("112-c"), "3-09"},
      {go("104"), "3-08"},
      {go("137"), "3-07"},
      {go("105"), ""},
      {go("137"), "3-05"},
      {go("108"), "3-04"},
      {go("147"), "3-03"},
      {go("149"), "3-02"},
      {go("157"), "3-01"}},
     {"3-веревка"}},
    {"BothDetours",
     kWire,
     {{go("112-c"), "3-09"},
      {go("104"), "3-08"},
      {go("093"), ""},
      {go("104"), "3-06"},
      {go("137"), "3-05"},
      {go("105"), ""},
      {go("137"), "3-03"},
      {go("108"), "3-02"},
      {go("147"), "3-01"}},
     {"3-ботинок", "3-веревка"}},
    // A side scene hides the count but does not stop it going off.
    {"TimeRunsOutInTheBootScene",
     kWire,
     {{go("112-c"), "3-09"},
      {go("104"), "3-08"},
      {go("093"), ""},
      {go("104"), "3-06"},
      {go("093"), ""},
      {go("104"), "3-04"},
      {go("093"), ""},
      {go("104"), "3-02"},
      {go("093"), ""},
      {go("104"), ""}},
     // The spot stays offered once the boot is gone: every visit gives one.
     {"3-ботинок", "3-ботинок", "3-ботинок", "3-ботинок"}},
};

class RunOutOfTime : public PlayLevel3, public ::testing::WithParamInterface<RunCase> {};

TEST_P(RunOutOfTime, TheBombGoesOffBeforeTheWayOut) {
  const RunCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(play(p, kUpToThePanel + c.start));
  for (const Entry& e : c.run) {
    ASSERT_NO_FATAL_FAILURE(play(p, {e.tap}));
    EXPECT_EQ(activePicture(p), e.shows) << p.cell();
    EXPECT_FALSE(p.g().LvlEnded);
  }
  EXPECT_TRUE(flag(p, "BOOM")) << "the entry with one left sets it off";
  EXPECT_EQ(shownItems(p.g()), c.found);
  ASSERT_NO_FATAL_FAILURE(play(p, {go("124")}));
  EXPECT_TRUE(p.g().LvlEnded);
  EXPECT_FALSE(p.game().store().hasKey("Lvl3"));
}

INSTANTIATE_TEST_SUITE_P(Level3, RunOutOfTime, ::testing::ValuesIn(kRunCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wobblix::testing
