// play_level1_test.cpp -- level 1 played from the level select to its end, and the turns that trip players
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "play_moves.h"
#include "playthrough.h"

namespace wobblix::testing {
namespace {

// Listed in the order the route first enters them. The whole-level test compares this list with
// p.reached() as a whole, so a swapped pair fails as surely as a missing cell.
const Strings kKeyPoints{"003", "013", "002", "036", "033", "025-a", "015", "031", "054",
                         "042", "063", "061", "041", "050", "055",   "056", "078"};

// The way through: dress, see the first sister, the ball, the rope and the
// chest of drawers, the hammer and the light, cheese, the mouse, lipstick and
// flowers. Items and thoughts are used by the bar and the bubble in turn.
std::vector<Step> level1Route() {
  // clang-format off
  return {
      Next("000-2"), Next("000-3"), Next("000-4"), Next("000-5"), Next("001"), Wears("Boy-C"),
      Go("005"), Go("003"), Next("005"), Holds({"1-ключ"}),
      Go("009"), Go("013"), Next("009"), Wears("Boy-B"),
      Go("007"), Use("1-ключ", "002"), Next("007"), Holds({}), Wears("Boy"),
      Go("009"), Go("035"), Go("036"),
      Go("035"), Go("009"), Go("007"), Go("033"), Next("007"), Holds({"1-мяч"}),
      Go("009"), Go("035"), Go("036"), Think("025-a"),
      Next("025-b"), Next("025-c"), Next("025-d"), Next("025-e"), Next("011"), Holds({}),
      Go("020"), Go("012"), Go("024"), Go("032"), Go("015"), Next("032"), Holds({"1-веревка"}),
      Go("024"), Use("1-веревка", "031"), Next("024"), Holds({"1-ключ-комод"}),
      Go("014"), Go("034"), Think("054"), Next("034-b"), Holds({}),
      Go("042"), Next("034-b"), Holds({"1-молот"}),
      Go("014"), Go("040"), Go("053"), Use("1-молот", "063"), Next("053"), Holds({}),
      Go("040"), Go("047"), Go("052"), Go("061"), Next("052"), Holds({"1-сыр"}),
      Go("047"), Go("040"), Go("014"), Go("024"), Go("012"), Go("012-2"), Go("012-2b"), Think("041"),
      Next("012-2"), Holds({"1-мышь"}),
      Go("032"), Go("024"), Go("014"), Go("037"), Use("1-мышь", "050"), Next("055"), Next("055-b"),
      Holds({"1-помада"}),
      Go("014"), Go("040"), Go("047"), Go("073"), Go("056"), Next("073"), Holds({"1-помада", "1-цветы"}),
      Go("047"), Go("059"), Think("078"),
  };
  // clang-format on
}

// ---------------------------------------------------------------- the whole level

struct Finish {
  // Becomes part of the googletest test name through the lambda at the instantiation, so it may
  // hold only letters, digits and underscores.
  const char* name;
  std::vector<Step> lastMove;  // in "059", holding lipstick and flowers
};

// googletest finds this by argument-dependent lookup and prints the case name in its messages. It
// has to stay in the namespace of its type to be found.
void PrintTo(const Finish& c, std::ostream* os) {
  *os << c.name;
}

class PlayLevel1 : public ::testing::TestWithParam<Finish> {};

// Plays all but the last move, checks that nothing is stored yet, then makes that move and
// examines the end. The split lets the stored result and the sounds be pinned on the last move
// alone.
TEST_P(PlayLevel1, FromTheLevelSelectToTheEndAndBackToTheLevelSelect) {
  Playthrough p(1);
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.cell(), "000-1");
  // The route enters "078" by the thought bubble. That one move is swapped for the case's own, so
  // the three cases share everything before it.
  Route r(p, replacingMoveInto(level1Route(), "078", GetParam().lastMove), kKeyPoints);
  ASSERT_TRUE(r.to("059", [&] { return p.g().items.size() == 2; }));
  // With the key absent here, the 1 found in the store later must come from the moves still to be
  // played.
  EXPECT_FALSE(p.game().store().hasKey("Lvl1"));
  clearAudio(p);
  r.rest();
  // A fatal assertion inside a called function returns only from that function. Without this check
  // the test would go on to examine a level that never reached its end.
  ASSERT_FALSE(::testing::Test::HasFatalFailure());

  EXPECT_EQ(p.cell(), "078");
  EXPECT_TRUE(p.g().LvlEnded);
  EXPECT_EQ(p.reached(), kKeyPoints);
  // Both items are gone at the end, also in the cases where only the lipstick or only the flowers
  // were used.
  expectBar(p, {});
  EXPECT_EQ(p.game().store().getInt("Lvl1"), 1);
  EXPECT_FALSE(p.g().showRate);
  EXPECT_TRUE(Playthrough::visible(p.g().LevelCompleteSpriteObj));
  // The level's end sounds first, the use of the item after the whole move.
  EXPECT_EQ(played(p.g().sound1), Strings{"fx-level-end"});
  EXPECT_EQ(played(p.g().sound2), Strings{"fx-item-use"});
  EXPECT_EQ(effects(p), Strings{"078"});

  // The arrow of "078" comes in as usual but leaves the level, with no rating
  // asked, for a level select that now opens level 2.
  p.next();
  // 0 stands for being in no level: the level select is on screen and the level's own picture is
  // hidden.
  EXPECT_EQ(p.g().CurrentLvl, 0);
  EXPECT_TRUE(Playthrough::visible(p.g().GUI_Sprite_LevelSelect));
  EXPECT_FALSE(Playthrough::visible(p.g().RatePanelObj));
  EXPECT_FALSE(Playthrough::visible(p.g().T1obj));
  // Finishing level 1 opens exactly the next level: the button of level 2 replaces its lock, while
  // the button of level 3 stays hidden.
  EXPECT_TRUE(Playthrough::visible(p.g().GUI_BtnLvl2Obj));
  EXPECT_FALSE(Playthrough::visible(p.g().GUI_Level_Sprite_2lock));
  EXPECT_FALSE(Playthrough::visible(p.g().GUI_BtnLvl3Obj));
}

INSTANTIATE_TEST_SUITE_P(Level1, PlayLevel1,
                         ::testing::Values(Finish{"ByTheThoughtBubble", {Think("078")}},
                                           Finish{"WithTheLipstick", {Use("1-помада", "078")}},
                                           Finish{"WithTheFlowers", {Use("1-цветы", "078")}}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- turns of the level

class Level1Turns : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps googletest from running the test body, so the tests below can
  // use p without checking it again.
  void SetUp() override { ASSERT_TRUE(p.ok()); }

  // Must stay declared before r: members are initialised in declaration order, and r is
  // constructed from p.
  Playthrough p{1};
  Route r{p, level1Route(), kKeyPoints};
};

// The route stops in "003", where the key has just been given. It is already in the item list and
// in slot 0, but its button shows only after the next arrow, which also plays the found sound.
TEST_F(Level1Turns, AGivenItemWaitsHiddenInItsSlotUntilTheNextMove) {
  ASSERT_TRUE(r.to("003"));
  EXPECT_EQ(p.g().items, Strings{"1-ключ"});
  EXPECT_EQ(p.g().BtnItems[0].name, "1-ключ");
  EXPECT_FALSE(Playthrough::visible(p.g().BtnItems[0].obj));
  clearAudio(p);
  p.next();
  expectBar(p, {"1-ключ"});
  EXPECT_EQ(played(p.g().sound2), Strings{"fx-item-found"});
}

using TwinLinks1 = ::testing::TestWithParam<TwinCase>;

TEST_P(TwinLinks1, OneButtonLeadsOnceTheFlagIsSet) {
  Playthrough p(1);
  ASSERT_TRUE(p.ok());
  Route r(p, level1Route(), kKeyPoints);
  checkTwinLinks(p, r, GetParam());
}

// In "035" the forward button leads to "036" until sister1_die is set and to "011" afterwards. The
// route never comes back to "035" after "011", so the second spot, {"011", {"035"}}, follows the
// route to "011" and takes one extra step. The two hall cases step back into "014" in the same
// way.
INSTANTIATE_TEST_SUITE_P(
    Level1, TwinLinks1,
    ::testing::Values(
        TwinCase{"CorridorForward", "035", "sister1_die", "036", "011", {"035", {}}, {"011", {"035"}}},
        TwinCase{"HallLeft", "014", "открыл комод", "034", "034-b", {"014", {}}, {"034-b", {"014"}}},
        TwinCase{"HallRight", "014", "sister2_die", "037", "055-b", {"014", {}}, {"055-b", {"014"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both stops are in "007". The first has the key still in the bar; the second follows its use in
// "002", which also puts the shirt on. The ball is drawn both times, as the route takes it only
// later.
TEST_F(Level1Turns, TheKeySwapsTheLockPicturesOf007) {
  ASSERT_TRUE(r.to("007"));
  EXPECT_EQ(objects(p), (Strings{"1-замок_закрытый", "1-мяч"}));
  ASSERT_TRUE(r.to("007", [&] { return flag(p, "одел рубашку"); }));
  EXPECT_EQ(objects(p), (Strings{"1-замок_открытый", "1-мяч"}));
}

TEST_F(Level1Turns, TheDoorOf009OpensOnlyToTheDressedBoy) {
  // Counts up arrows at one position only, so an up arrow elsewhere in the cell cannot satisfy the
  // check. The lambda reads p afresh on each call.
  auto forward = [&] { return buttonsAt(p, "0-Up", {0.64f, 0, 0}).size(); };
  // The route passes "009" in three states: first in Boy-C, then in Boy-B after "013", then in Boy
  // after the key is used in "002". Each stop asks for the flag that marks its state, and the
  // arrow appears only at the third.
  ASSERT_TRUE(r.to("009"));
  EXPECT_EQ(forward(), 0u) << "undressed";
  ASSERT_TRUE(r.to("009", [&] { return flag(p, "одел штаны"); }));
  EXPECT_EQ(forward(), 0u) << "trousers only";
  ASSERT_TRUE(r.to("009", [&] { return flag(p, "одел рубашку"); }));
  EXPECT_EQ(forward(), 1u) << "dressed";
}

TEST_F(Level1Turns, TheBallBefore036OnlyShowsTheClothesAndAfterItIsTaken) {
  ASSERT_TRUE(r.to("007", [&] { return flag(p, "одел рубашку"); }));
  ASSERT_EQ(pickUps(p).size(), 1u);
  // Kept as a copy, to compare with the pick-up found on a later visit, after other cells have
  // been shown.
  const Vec3 ball = pickUps(p)[0]->localPosition();
  clearAudio(p);
  // This move is made on p directly, so r does not advance. The detour has to end in "007" again,
  // because r continues with its next move from there.
  p.go("033-b");
  EXPECT_EQ(objects(p), (Strings{"1-штаны", "1-футболка"}));
  EXPECT_EQ(effects(p), Strings{"Hmm"});
  p.next();
  EXPECT_EQ(p.cell(), "007");
  expectBar(p, {});
  // The side scene must not count as having seen the sister, or the ball could be had without
  // visiting "036".
  EXPECT_FALSE(flag(p, "увидел систер1"));

  // After the first sister has been seen the same pick-up gives the ball.
  ASSERT_TRUE(r.to("007", [&] { return flag(p, "увидел систер1"); }));
  ASSERT_EQ(pickUps(p).size(), 1u);
  // Same spot, different outcome: before the flag the tap leads to "033-b" and gives nothing,
  // after it to "033" and the ball.
  EXPECT_EQ(pickUps(p)[0]->localPosition().x, ball.x);
  EXPECT_EQ(pickUps(p)[0]->localPosition().y, ball.y);
  ASSERT_TRUE(r.to("033"));
  ASSERT_TRUE(r.to("007"));
  expectBar(p, {"1-мяч"});
  EXPECT_TRUE(pickUps(p).empty());
  EXPECT_EQ(objects(p), Strings{"1-замок_открытый"});
}

// A pick-up stays away once its flag is set, even where the item is no
// longer carried and nothing else would keep it away.
struct RetiredPickUp {
  const char* name;
  std::string cell;
  // The flag that retires the pick-up. It need not be set in the pick-up's own cell: the key of
  // "005" is retired by putting on the shirt.
  std::string flagName;
  std::string object;
  // A cell on the route, followed by extra moves off it. {"007", {"001", "005"}} stops the route
  // in "007" and then walks through "001" to "005".
  Spot at;
};

void PrintTo(const RetiredPickUp& c, std::ostream* os) {
  *os << c.name;
}

using RetiredPickUps = ::testing::TestWithParam<RetiredPickUp>;

TEST_P(RetiredPickUps, NeitherPictureNorButtonComesBack) {
  const RetiredPickUp& c = GetParam();
  Playthrough p(1);
  ASSERT_TRUE(p.ok());
  Route r(p, level1Route(), kKeyPoints);
  // The first arrival comes before the item is taken, so this proves the pick-up was there to
  // lose.
  ASSERT_TRUE(r.to(c.cell));
  EXPECT_EQ(pickUps(p).size(), 1u) << "before";
  EXPECT_NE(std::find(objects(p).begin(), objects(p).end(), c.object), objects(p).end());

  ASSERT_TRUE(reach(r, p, c.at, [&] { return flag(p, c.flagName); }));
  // Guards the spots: if the extra moves ended in another cell, the missing pick-up below would
  // prove nothing.
  ASSERT_EQ(p.cell(), c.cell);
  EXPECT_TRUE(pickUps(p).empty()) << p.offered();
  const Strings drawn = objects(p);
  EXPECT_EQ(std::find(drawn.begin(), drawn.end(), c.object), drawn.end());
}

// The key and the cheese need extra steps because the route does not return to "005" or "052" once
// their flags are set. It does pass "032" again after the chest is opened, so the rope needs none.
INSTANTIATE_TEST_SUITE_P(
    Level1, RetiredPickUps,
    ::testing::Values(
        RetiredPickUp{"KeyOnceTheShirtIsOn", "005", "одел рубашку", "1-ключ", {"007", {"001", "005"}}},
        RetiredPickUp{"RopeOnceTheChestIsOpen", "032", "открыл комод", "1-веревка", {"032", {}}},
        RetiredPickUp{"CheeseOnceTheSecondSisterIsGone", "052", "sister2_die", "1-сыр", {"047", {"052"}}}),
    [](const auto& info) { return std::string(info.param.name); });

// Taking the screwdriver in "046" removes its picture and one pick-up but leaves the bar empty.
// The detour starts and ends in "034-b", so the route can still be finished from there.
TEST_F(Level1Turns, TheScrewdriverIsTakenWithoutEverFillingASlot) {
  ASSERT_TRUE(r.to("034-b"));
  EXPECT_EQ(objects(p), (Strings{"1-отвертка", "1-молот"}));
  EXPECT_EQ(pickUps(p).size(), 2u);
  p.go("046");
  p.next();
  EXPECT_EQ(p.cell(), "034-b");
  expectBar(p, {});
  EXPECT_EQ(objects(p), Strings{"1-молот"});
  EXPECT_EQ(pickUps(p).size(), 1u);
  r.rest();
  EXPECT_TRUE(p.g().LvlEnded);
}

TEST_F(Level1Turns, LipstickAloneOpensNothingIn059) {
  // The exact list picks the pass through "047" before "056", where the flowers are taken.
  ASSERT_TRUE(r.to("047", [&] { return p.g().items == Strings{"1-помада"}; }));
  p.go("059");
  EXPECT_TRUE(Playthrough::visible(p.g().ThinkObj1));
  EXPECT_EQ(p.g().ThinkSprite->spriteName(), "1-помада_цветы");
  clearAudio(p);
  // Using the lipstick and tapping the bubble both leave the boy in "059". No item sound plays and
  // the lipstick stays in the bar.
  p.use("1-помада", "059");
  p.think("059");
  EXPECT_TRUE(played(p.g().sound2).empty());
  expectBar(p, {"1-помада"});
  // Back to the cell where r stopped, as its next move starts from "047".
  p.go("047");
  r.rest();
  EXPECT_TRUE(p.g().LvlEnded);
}

// The thought bubble along the way: what the boy thinks of, and when he stops.
struct Bubble {
  const char* name;
  std::string cell;
  std::string flagName;
  // The stop waits until the flag has this value. False picks a visit before the thought is acted
  // on, true one after it.
  bool value;
  std::string thought;  // "" for no bubble
  Spot at;
};

void PrintTo(const Bubble& c, std::ostream* os) {
  *os << c.name;
}

using Bubbles1 = ::testing::TestWithParam<Bubble>;

TEST_P(Bubbles1, ShowsTheThoughtUntilItIsActedOn) {
  const Bubble& c = GetParam();
  Playthrough p(1);
  ASSERT_TRUE(p.ok());
  Route r(p, level1Route(), kKeyPoints);
  ASSERT_TRUE(reach(r, p, c.at, [&] { return flag(p, c.flagName) == c.value; }));
  ASSERT_EQ(p.cell(), c.cell);
  // With no thought expected, both bubble parts and the button must be hidden. The picture name is
  // compared only when a bubble should show.
  if (c.thought.empty()) {
    EXPECT_FALSE(Playthrough::visible(p.g().ThinkObj1));
    EXPECT_FALSE(Playthrough::visible(p.g().ThinkObj2));
    EXPECT_FALSE(Playthrough::visible(p.g().BtnThink));
    return;
  }
  EXPECT_TRUE(Playthrough::visible(p.g().ThinkObj1));
  EXPECT_TRUE(Playthrough::visible(p.g().ThinkObj2));
  EXPECT_TRUE(Playthrough::visible(p.g().BtnThink));
  EXPECT_EQ(p.g().ThinkSprite->spriteName(), c.thought);
}

// Most spots lie on the route itself. "037" in the dark does not: the route enters it only after
// the hammer has turned the light on, so that case steps in from "014" early.
INSTANTIATE_TEST_SUITE_P(
    Level1, Bubbles1,
    ::testing::Values(
        Bubble{"KeyBeforeTheShirt", "007", "одел рубашку", false, "1-ключ", {"007", {}}},
        Bubble{"NoKeyOnceDressed", "007", "одел рубашку", true, "", {"007", {}}},
        Bubble{"Ball", "036", "sister1_die", false, "1-мяч", {"036", {}}},
        Bubble{"RopeBeforeTheKey", "024", "брал ключ синий", false, "1-веревка", {"024", {}}},
        Bubble{"NoRopeAfterTheKey", "024", "брал ключ синий", true, "", {"024", {}}},
        Bubble{"ChestKey", "034", "открыл комод", false, "1-ключ-комод", {"034", {}}},
        Bubble{"HammerInTheDark", "053", "включил свет", false, "1-молот", {"053", {}}},
        Bubble{"NoHammerInTheLight", "053", "включил свет", true, "", {"053", {}}},
        Bubble{"LampInTheDark", "037", "включил свет", false, "1-лампа_горит", {"014", {"037"}}},
        Bubble{"NoLampInTheLight", "037", "включил свет", true, "", {"037", {}}},
        Bubble{"LipstickAndFlowers", "059", "sister2_die", true, "1-помада_цветы", {"059", {}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level1Turns, TheLampThoughtTakesNothingAndTheLightShowsTheLamp) {
  // An early visit to "037", before the light is on. Thinking there changes no cell, and the
  // return to "014" puts the player back where r waits.
  ASSERT_TRUE(reach(r, p, {"014", {"037"}}));
  EXPECT_EQ(objects(p), Strings{"empty"});
  p.think("037");
  p.go("014");
  ASSERT_TRUE(r.to("037", [&] { return flag(p, "включил свет"); }));
  EXPECT_EQ(objects(p), (Strings{"1-лампа_горит", "empty"}));
}

TEST_F(Level1Turns, TheCheeseSpotHasAThinkButtonAndNoBubble) {
  ASSERT_TRUE(r.to("012-2b"));
  EXPECT_FALSE(Playthrough::visible(p.g().ThinkObj1));
  // Here the button is visible without the bubble, unlike the cases above, where the two show and
  // hide together. Its position is therefore checked by number.
  ASSERT_TRUE(Playthrough::visible(p.g().BtnThink));
  const Vec3 at = p.g().BtnThink->localPosition();
  EXPECT_FLOAT_EQ(at.x, 151);
  EXPECT_FLOAT_EQ(at.y, -127);
  // The route reaches "041" by tapping that button, and the flag shows that the mouse was caught.
  ASSERT_TRUE(r.to("041"));
  EXPECT_TRUE(flag(p, "поймал мышь"));
}

// The two switchable things of the first room.
struct Switch {
  const char* name;
  std::string cell;
  std::string picture;
  std::string clip;
};

void PrintTo(const Switch& c, std::ostream* os) {
  *os << c.name;
}

using Switches = ::testing::TestWithParam<Switch>;

TEST_P(Switches, ToggleTwiceShowsThenHidesWithTheirSound) {
  const Switch& c = GetParam();
  Playthrough p(1);
  ASSERT_TRUE(p.ok());
  Route r(p, level1Route(), kKeyPoints);
  ASSERT_TRUE(r.to(c.cell));
  // Taken once, so the checks after both toggles look at the same element.
  platform::Element* pic = &p.g().TActiveItem->element();
  EXPECT_FALSE(Playthrough::visible(pic));
  clearAudio(p);
  p.toggle();
  EXPECT_TRUE(Playthrough::visible(pic));
  EXPECT_EQ(pictureOn(p.g().TActiveItem), c.picture);
  p.toggle();
  EXPECT_FALSE(Playthrough::visible(pic));
  // The same clip plays for showing and for hiding, so two toggles give it twice.
  EXPECT_EQ(played(p.g().sound1), (Strings{c.clip, c.clip}));
  EXPECT_EQ(p.cell(), c.cell);
}

INSTANTIATE_TEST_SUITE_P(Level1, Switches,
                         ::testing::Values(Switch{"LampOf005", "005", "1-лампа_горит", "fx-switch"},
                                           Switch{"DrawerOf007", "007", "1-ящик", "fx-drawer"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace wobblix::testing
