// play_level2_test.cpp -- level 2 played from the level select to its end and the rate prompt, and its turns
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "play_moves.h"
#include "playthrough.h"

namespace wobblix::testing {
namespace {

const Strings kKeyPoints{"089", "074", "085", "049", "087", "071", "051", "072", "039", "084", "115", "102"};

// The way through: the skull, the fright that pays a gold coin and an axe, the
// door broken down, the coin for the grey key, the dollar for the grenade, the
// letter for the green key, four visits to the counter for the grey coin, the
// coin for the bat, the bat for the pink key, the grenade for the wall and the
// four keys for the way out.
std::vector<Step> level2Route() {
  const std::string blue = "2-ключ-синий", grey = "2-ключ-серый", green = "2-ключ-зеленый",
                    pink = "2-ключ-розовый";
  // clang-format off
  return {
      Holds({"2-доллар"}), Wears("Boy"),
      Go("091"), Go("070"), Go("048"), Go("089"), Next("048"), Holds({"2-доллар", "2-череп"}),
      Go("070"), Go("091"), Go("060"), Go("081"), Use("2-череп", "074"), Next("060"),
      Holds({"2-доллар", "2-череп", "2-монетка-золотая", "2-топор"}),
      Go("091"), Go("083"), Use("2-топор", "085"), Next("079"), Next("083"),
      Holds({"2-доллар", "2-монетка-золотая", "2-письмо", blue}),
      Go("068"), Go("062"), Use("2-монетка-золотая", "049"), Next("062"),
      Holds({"2-доллар", "2-письмо", blue, grey}),
      Go("057"), Go("066"), Use("2-доллар", "087"), Next("066"), Holds({"2-письмо", blue, grey, "2-граната"}),
      Use("2-письмо", "071"), Next("066"), Holds({blue, grey, "2-граната", green}),
      Go("057"), Go("038"),
      Go("075"), Go("043"), Go("075"), Go("043"), Go("075"), Go("043"), Go("075"), Go("043"),
      Go("051"), Next("065"), Next("075"), Holds({blue, grey, "2-граната", green, "2-монетка-серая"}),
      Go("038"), Go("057"), Go("066"), Use("2-монетка-серая", "072"), Next("066"),
      Holds({blue, grey, "2-граната", green, "2-бита"}),
      Go("057"), Go("038"), Go("075"), Go("043"), Use("2-бита", "039"), Next("058"), Next("043-b"),
      Holds({blue, grey, "2-граната", green, pink}),
      Go("075"), Go("038"), Go("091"), Go("070"), Think("084"), Next("070-b"),
      Holds({blue, grey, green, pink}),
      Go("094"), Go("080"), Think("115"), Next("094-b"), Holds({}), Wears("Boy"),
      Go("102"),
  };
  // clang-format on
}

// ---------------------------------------------------------------- the whole level

// Ways through that differ from the route in one move: the side scenes from
// which an item works as well, and each of the four keys in "080".
struct Way {
  const char* name;
  std::string into;           // the move of the route into this cell...
  std::vector<Step> instead;  // ...is made this way
};

void PrintTo(const Way& c, std::ostream* os) {
  *os << c.name;
}

class PlayLevel2 : public ::testing::TestWithParam<Way> {};

TEST_P(PlayLevel2, FromTheLevelSelectToTheEndAndTheRatePrompt) {
  Playthrough p(2);
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p.cell(), "038");
  std::vector<Step> route = level2Route();
  if (!GetParam().into.empty()) route = replacingMoveInto(route, GetParam().into, GetParam().instead);
  Route r(p, route, kKeyPoints);
  ASSERT_TRUE(r.to("094-b"));
  EXPECT_FALSE(p.game().store().hasKey("Lvl2"));
  clearAudio(p);
  r.rest();
  ASSERT_FALSE(::testing::Test::HasFatalFailure());

  EXPECT_EQ(p.cell(), "102");
  EXPECT_TRUE(p.g().LvlEnded);
  EXPECT_EQ(p.reached(), kKeyPoints);
  EXPECT_EQ(p.game().store().getInt("Lvl2"), 1);
  EXPECT_TRUE(p.g().showRate);
  EXPECT_TRUE(Playthrough::visible(p.g().LevelCompleteSpriteObj));
  EXPECT_EQ(played(p.g().sound1), Strings{"fx-level-end"});

  // The arrow of "102" asks for a rating first and stays in the level...
  p.next();
  EXPECT_TRUE(Playthrough::visible(p.g().RatePanelObj));
  EXPECT_FALSE(p.g().showRate);
  EXPECT_EQ(p.g().CurrentLvl, 2);
  EXPECT_EQ(p.cell(), "102");
  EXPECT_FALSE(Playthrough::visible(p.g().GUI_Sprite_LevelSelect));
  // ...which holds the taps until it is answered; the arrow then leaves, for
  // a level select that opens level 3.
  EXPECT_FALSE(p.game().tap(p.g().BtnNext)) << "the arrow is under the rate panel";
  ASSERT_TRUE(p.game().tap(p.game().scene().find("UI Root/Panels/RatePanel/BtnNo")));
  EXPECT_EQ(p.g().CurrentLvl, 2);
  ASSERT_TRUE(p.game().tap(p.g().BtnNext));
  p.game().run(0.1f);
  EXPECT_EQ(p.g().CurrentLvl, 0);
  EXPECT_TRUE(Playthrough::visible(p.g().GUI_Sprite_LevelSelect));
  EXPECT_FALSE(Playthrough::visible(p.g().RatePanelObj));
  EXPECT_TRUE(Playthrough::visible(p.g().GUI_BtnLvl3Obj));
  EXPECT_FALSE(Playthrough::visible(p.g().GUI_Level_Sprite_3lock));
  EXPECT_FALSE(Playthrough::visible(p.g().GUI_BtnLvl4Obj));
}

INSTANTIATE_TEST_SUITE_P(
    Level2, PlayLevel2,
    ::testing::Values(
        Way{"AsRouted", "", {}}, Way{"AxeFromTheSideScene077", "085", {Go("077"), Use("2-топор", "085")}},
        Way{"GoldCoinFromTheSideScene049b", "049", {Go("049-b"), Use("2-монетка-золотая", "049")}},
        Way{"DollarFromTheGrenadeScene", "087", {Go("066-b2"), Use("2-доллар", "087")}},
        Way{"GreyCoinFromTheBatScene", "072", {Go("066-b"), Use("2-монетка-серая", "072")}},
        Way{"GreenKey", "115", {Use("2-ключ-зеленый", "115")}},
        Way{"PinkKey", "115", {Use("2-ключ-розовый", "115")}},
        Way{"BlueKey", "115", {Use("2-ключ-синий", "115")}},
        Way{"GreyKey", "115", {Use("2-ключ-серый", "115")}}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- turns of the level

class Level2Turns : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(p.ok()); }

  Playthrough p{2};
  Route r{p, level2Route(), kKeyPoints};
};

using TwinLinks2 = ::testing::TestWithParam<TwinCase>;

TEST_P(TwinLinks2, OneButtonLeadsOnceTheFlagIsSet) {
  Playthrough p(2);
  ASSERT_TRUE(p.ok());
  Route r(p, level2Route(), kKeyPoints);
  checkTwinLinks(p, r, GetParam());
}

INSTANTIATE_TEST_SUITE_P(
    Level2, TwinLinks2,
    ::testing::Values(
        TwinCase{"CounterForward", "075", "отпиздил", "043", "043-b", {"075", {}}, {"075", {}}},
        TwinCase{"WallForward", "091", "взорвал стену", "070", "070-b", {"091", {}}, {"070-b", {"091"}}},
        TwinCase{
            "WallFromTheSkull", "048", "взорвал стену", "070", "070-b", {"048", {}}, {"070-b", {"048"}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Level2Turns, TheCounterOpensItsWayOnTheFourthVisitAndOnlyEmptyHanded) {
  auto left = [&] { return buttonsAt(p, "0-Left", {-0.68f, -0.19f, 0}).size(); };
  for (int visit = 1; visit <= 4; ++visit) {
    ASSERT_TRUE(r.to("043"));
    EXPECT_EQ(arrows(p), visit < 4 ? Strings{"0-Back"} : (Strings{"0-Back", "0-Left"})) << "visit " << visit;
    EXPECT_EQ(flag(p, "счетчикОК"), visit == 4) << "visit " << visit;
    if (visit < 4) {
      ASSERT_TRUE(r.to("075"));
    }
  }
  EXPECT_EQ(left(), 1u);

  // Back with the grey coin the way is closed again, and stays closed with the bat.
  ASSERT_TRUE(r.to("075", [&] { return holds(p, "2-монетка-серая"); }));
  p.go("043");
  EXPECT_EQ(arrows(p), Strings{"0-Back"});
  EXPECT_TRUE(flag(p, "счетчикОК"));
  p.go("075");
  ASSERT_TRUE(r.to("043", [&] { return holds(p, "2-бита"); }));
  EXPECT_EQ(left(), 0u);
  ASSERT_TRUE(r.to("039"));
}

TEST_F(Level2Turns, TheSkullIsHiddenByItsFlagAndNeverOfferedAgain) {
  ASSERT_TRUE(r.to("048"));
  EXPECT_EQ(objects(p), Strings{"2-череп-большой"});
  EXPECT_EQ(pickUps(p).size(), 1u);
  ASSERT_TRUE(Playthrough::visible(&p.g().LocalizedLevelItem->element()));
  EXPECT_EQ(p.g().LocalizedLevelItem->key(), "TRASH");

  ASSERT_TRUE(r.to("048", [&] { return !flag(p, "не брал череп"); }));
  EXPECT_TRUE(objects(p).empty());
  EXPECT_TRUE(pickUps(p).empty());

  // Without the skull again, once the door is down, nothing brings it back.
  ASSERT_TRUE(reach(r, p, {"083", {"091", "070", "048"}}, [&] { return flag(p, "вынес дверь"); }));
  ASSERT_EQ(p.cell(), "048");
  expectBar(p, {"2-доллар", "2-монетка-золотая", "2-письмо", "2-ключ-синий"});
  EXPECT_TRUE(objects(p).empty());
  EXPECT_TRUE(pickUps(p).empty());
}

TEST_F(Level2Turns, TheSideScene049bShowsOnlyItsNextButtonAndTakesTheCoinFromTheBar) {
  Route side(p, replacingMoveInto(level2Route(), "049", {Go("049-b"), Use("2-монетка-золотая", "049")}),
             kKeyPoints);
  ASSERT_TRUE(side.to("049-b"));
  EXPECT_TRUE(pickUps(p).empty());
  p.game().run(2);
  EXPECT_TRUE(Playthrough::visible(p.g().BtnNext));
  EXPECT_EQ(arrows(p), Strings{"0-next"});
  EXPECT_TRUE(pickUps(p).empty());
  ASSERT_TRUE(side.to("049"));
  ASSERT_TRUE(side.to("062"));
  expectBar(p, {"2-доллар", "2-письмо", "2-ключ-синий", "2-ключ-серый"});
}

TEST_F(Level2Turns, Cell066OffersOneArrowThreePickUpsAndTheItemsOfTheBar) {
  ASSERT_TRUE(r.to("066"));
  EXPECT_EQ(arrows(p), Strings{"0-Back"});
  EXPECT_EQ(objects(p), (Strings{"2-ключ-зеленый", "2-граната", "2-бита"}));
  // The pick-ups stand on the bat, the grenade and the green key, in link order.
  const std::vector<platform::Element*> spots = pickUps(p);
  ASSERT_EQ(spots.size(), 3u);
  const float at[3][2] = {{212.1f, 171.2f}, {-142.4f, 151.1f}, {121.1f, -11.2f}};
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_FLOAT_EQ(spots[k]->localPosition().x, at[k][0]) << k;
    EXPECT_FLOAT_EQ(spots[k]->localPosition().y, at[k][1]) << k;
  }

  // The green key's scene has a Cyrillic key and a clip with a Latin name.
  clearAudio(p);
  p.go("066-а");
  EXPECT_EQ(effects(p), Strings{"066-a"});
  p.next();
  EXPECT_EQ(p.cell(), "066");

  // Each picture goes with the item it gives.
  ASSERT_TRUE(r.to("066", [&] { return flag(p, "брал гранату"); }));
  EXPECT_EQ(objects(p), (Strings{"2-ключ-зеленый", "2-бита"}));
  EXPECT_EQ(pickUps(p).size(), 2u);
  ASSERT_TRUE(r.to("066", [&] { return holds(p, "2-ключ-зеленый"); }));
  EXPECT_EQ(objects(p), Strings{"2-бита"});
  EXPECT_EQ(pickUps(p).size(), 1u);
  ASSERT_TRUE(r.to("066", [&] { return flag(p, "брал биту"); }));
  EXPECT_TRUE(objects(p).empty());
  EXPECT_TRUE(pickUps(p).empty());
  EXPECT_EQ(arrows(p), Strings{"0-Back"});
}

TEST_F(Level2Turns, TheGoldCoinIn066OnlyShowsASideScene) {
  ASSERT_TRUE(reach(r, p, {"062", {"057", "066"}}));
  const Strings held = p.g().items;
  ASSERT_NE(std::find(held.begin(), held.end(), "2-монетка-золотая"), held.end());
  p.use("2-монетка-золотая", "066-c");
  p.next();
  EXPECT_EQ(p.cell(), "066");
  expectBar(p, held);
  p.go("057");
  p.go("062");
  r.rest();
  EXPECT_TRUE(p.g().LvlEnded);
}

TEST_F(Level2Turns, TheKeysOf080WantAllFour) {
  // The grenade straight to the wall, long before the last keys are found.
  ASSERT_TRUE(reach(r, p, {"066", {"057", "038", "091", "070"}}, [&] { return flag(p, "брал гранату"); }));
  p.use("2-граната", "084");
  p.next();
  p.go("094");
  p.go("080");
  EXPECT_TRUE(Playthrough::visible(p.g().ThinkObj1));
  EXPECT_EQ(p.g().ThinkSprite->spriteName(), "2-ключи");
  expectBar(p, {"2-письмо", "2-ключ-синий", "2-ключ-серый"});
  p.think("080");
  p.use("2-ключ-синий", "080");
  p.use("2-ключ-серый", "080");
  expectBar(p, {"2-письмо", "2-ключ-синий", "2-ключ-серый"});
}

}  // namespace
}  // namespace wobblix::testing
