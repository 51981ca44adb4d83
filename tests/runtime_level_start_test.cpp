// runtime_level_start_test.cpp -- starting the four levels, and starting one over another
#include <gtest/gtest.h>

#include "runtime_fixture.h"

namespace wobblix::testing {
namespace {

using LevelStart = RuntimeTest;

// One row per level, checked against the shipped content. Adding or removing cells or key points
// in a level means changing its counts here.
struct StartCase {
  int level;
  const char* first;
  bool boyShown;
  const char* costume;
  // In the form bar() returns, with trailing hidden slots cut off, so {} means that no slot is
  // shown.
  Strings bar;
  std::size_t cells;
  std::size_t keyPoints;
  float musicVolume;  // once the change has run its course
};

void PrintTo(const StartCase& c, std::ostream* os) {
  *os << "level " << c.level;
}

class EachLevel : public RuntimeTest, public ::testing::WithParamInterface<StartCase> {};

TEST_P(EachLevel, StartsInItsFirstCellWithItsCostumeItemsAndMusic) {
  const StartCase c = GetParam();
  // Runs without a fixture section, so the level's own cells and flags are built.
  startLevel(c.level);
  EXPECT_EQ(g().CurrentLvl, c.level);
  EXPECT_EQ(g().CurrCell, c.first);
  EXPECT_EQ(g().CellsDic.size(), c.cells);
  EXPECT_EQ(g().keyPointsDic.size(), c.keyPoints);
  EXPECT_EQ(pictureOf(g().T1), c.first);
  EXPECT_EQ(pictureOf(g().T2), c.first);
  EXPECT_EQ(g().skin, c.costume);
  EXPECT_EQ(pictureOf(g().TBoy), c.costume);
  EXPECT_EQ(shown(g().TBoy), c.boyShown);
  EXPECT_EQ(bar(), c.bar);
  // The value while no fuse is burning.
  EXPECT_EQ(g().bomb, -1);
  EXPECT_TRUE(g().T1on);
  EXPECT_TRUE(g().soundAOn);

  // Level mode.
  for (platform::Element* e :
       {g().T1obj, g().T2obj, g().BtnsObj, g().BtnsItemObj, g().BtnLevelExitObj, g().BtnSoundObj,
        g().BtnSound2Obj, g().BtnHelpObj, g().BtnRateObj, g().BtnShareObj}) {
    EXPECT_TRUE(shown(e)) << e->name();
  }
  for (platform::Element* e : {g().GUI_Sprite_Menu, g().GUI_Sprite_LevelSelect, g().ButtonFlag,
                               g().GUI_TBIG_GUI, g().GUI_RightTop_Buttons, g().BtnSound3Obj, g().BtnSound4Obj,
                               g().LiftBtnsObj, g().LevelCompleteSpriteObj}) {
    EXPECT_FALSE(shown(e)) << e->name();
  }
  // The help button's object is shown in level mode, but its UIButton does not take presses yet.
  EXPECT_FALSE(g().BtnHelpUIButton->enabled());

  // The music volume changes gradually, so it is read only after ample game time, and with a small
  // tolerance.
  game().run(10);
  const platform::Clip* music[] = {g().mus1, g().mus2, g().mus3, g().mus4};
  EXPECT_EQ(g().Audio->clip(), music[c.level - 1]);
  EXPECT_NEAR(g().Audio->volume(), c.musicVolume, 1e-3);
  EXPECT_TRUE(newFaults().empty());
}

INSTANTIATE_TEST_SUITE_P(Table, EachLevel,
                         ::testing::Values(StartCase{1, "000-1", false, "Boy-C", {}, 54, 17, 0.5f},
                                           StartCase{2, "038", true, "Boy", {"2-доллар"}, 42, 12, 0.5f},
                                           StartCase{3, "088", true, "Boy", {}, 110, 16, 0.25f},
                                           StartCase{4, "160", false, "Boy", {}, 126, 23, 0.25f}));

TEST_F(LevelStart, Level1OffersOnlyTheArrowOfItsFirstCell) {
  startLevel(1);
  // The link is listed as soon as the cell is entered, while its button stays hidden at first and
  // is there after 0.55. The fixture's tapNext waits 0.6 for the same reason.
  EXPECT_EQ(linkSprites(), Strings{"0-next"});
  EXPECT_FALSE(shown(g().BtnNext));
  game().run(0.55f);
  EXPECT_TRUE(shown(g().BtnNext));
  EXPECT_TRUE(shown(g().Btns[0].obj));
}

TEST_F(LevelStart, Level3ShowsOneNavigationButton) {
  startLevel(3);
  EXPECT_EQ(linkSprites(), Strings{"0-Up"});
  EXPECT_TRUE(shown(g().Btns[0].obj));
  EXPECT_FALSE(shown(g().Btns[1].obj));
}

TEST_F(LevelStart, TheDollarOfLevel2PopsInAtOnceWithoutASound) {
  // Comes before the start, so the record covers everything the start itself plays.
  clearSounds();
  startLevel(2);
  EXPECT_TRUE(shown(g().BtnItems[0].obj));
  EXPECT_EQ(g().BtnItems[0].sprite->spriteName(), "2-доллар");
  EXPECT_TRUE(tween(g().BtnItems[0].tweenScale)->running());
  // Nothing waits for a move: the item is already in the bar with its tween running, unlike items
  // given in a cell entered later.
  EXPECT_TRUE(g().findedItemsStack.empty());
  EXPECT_EQ(g().pickUpedItems, Strings{"2-доллар"});
  EXPECT_TRUE(rec(g().sound2).history().empty());
}

// Mid-way through a fixture level 3 with items, a pending pop-in, a lit fuse
// and a renamed key point, the player starts level 2.
TEST_F(LevelStart, StartingOverALevelLeavesNothingOfIt) {
  start(
      3,
      [](FlagsWriter& f) {
        costumeFlags(f, true);
        f("bomb", false)("bomb_09", false)("свой флаг", false);
      },
      [](LevelWriter& w) {
        w.cell("088").go("вперед", "090", {0, 0.27f});
        w.cell("090")
            .key()
            .go("вперед", "101", {0, 0.27f})
            .give("3-каска")
            .give("3-лопата")
            .set("bomb", true)
            .set("bomb_09", true)
            .set("свой флаг", true);
        // The helmet and the shovel from "090" pop in during the move to this cell. The magnet
        // given here has no move after it, so it is the one entry left on the stack.
        w.cell("101").go("вперед", "090", {0, 0.27f}).give("3-магнит");
        w.keyPoints({"090"});
      },
      "088");
  tapButton(0);
  tapButton(0);
  ASSERT_EQ(g().findedItemsStack.size(), 1U);
  ASSERT_EQ(g().bomb, 8);
  // Help state is set by hand, so the next start has something to clear.
  g().isHelping = true;
  g().helpPath = {"088", "090"};

  startLevel(2);
  EXPECT_EQ(g().items, Strings{"2-доллар"});
  EXPECT_EQ(bar(), Strings{"2-доллар"});
  // bar() gives "" for a hidden slot whatever its name, so a stale name would slip past it. The
  // names are therefore read directly.
  for (std::size_t k = 1; k < 10; ++k) EXPECT_EQ(g().BtnItems[k].name, "") << k;
  EXPECT_TRUE(g().findedItemsStack.empty());
  EXPECT_FALSE(g().flagsDic.contains("свой флаг"));
  EXPECT_FALSE(g().flagsDic.contains("bomb"));
  EXPECT_FALSE(g().keyPointsDic.contains("090"));
  // The count of level 2 in the table above, so no key point of the fixture was added to it.
  EXPECT_EQ(g().keyPointsDic.size(), 12U);
  for (const auto& [key, reached] : g().keyPointsDic) EXPECT_FALSE(reached) << key;
  EXPECT_EQ(g().bomb, -1);
  EXPECT_FALSE(g().isHelping);
  EXPECT_TRUE(g().helpPath.empty());
  EXPECT_EQ(g().skin, "Boy");
  // The pictures are replaced with the level: the first cell of level 3 is gone and that of level
  // 2 is present.
  EXPECT_FALSE(g().LvlTexturesDic.contains("088"));
  EXPECT_TRUE(g().LvlTexturesDic.contains("038"));

  // No pop-in is left over for the first move of level 2.
  clearSounds();
  g().b0();
  // A leftover item would be heard here as the one-shot "fx-item-found".
  EXPECT_TRUE(rec(g().sound2).oneShots().empty());
}

TEST_F(LevelStart, AnEmptyEntryOfAPictureListIsSkippedAndATwinIsReported) {
  // A reference to the game's own list for level 1, so the edits below are what the next start
  // reads.
  std::vector<const platform::Texture*>& pictures = g().LvlTextures[0];
  const std::size_t named = pictures.size();
  // Taken before the insert, which puts a null at index 0.
  const platform::Texture* first = pictures[0];
  pictures.insert(pictures.begin(), nullptr);
  pictures.push_back(nullptr);
  startLevel(1);
  EXPECT_EQ(g().LvlTexturesDic.size(), named);
  EXPECT_TRUE(newFaults().empty());

  pictures.push_back(first);
  // startLevel moves the log mark, so only this start's faults are counted. The two nulls are
  // still in the list, and the single fault comes from the twin, which adds no entry to the
  // dictionary.
  startLevel(1);
  EXPECT_EQ(g().LvlTexturesDic.size(), named);
  EXPECT_EQ(newFaults().size(), 1U);
}

TEST_F(LevelStart, SetupForANumberThatIsNoLevelOnlyEmptiesTheCells) {
  startLevel(1);
  const platform::Texture* picture = g().T1->texture();
  // The numbers just outside the range 1 to 4. No level-select handler exists for them, so the
  // setup methods are called directly.
  for (int lvl : {0, 5}) {
    g().SetupCells(lvl);
    EXPECT_TRUE(g().CellsDic.empty());
    // Still the key points of level 1: only the cells are emptied, and the picture on show stays
    // as well.
    EXPECT_EQ(g().keyPointsDic.size(), 17U);
    EXPECT_EQ(g().T1->texture(), picture);
    g().SetupFlagsDic(lvl);
    EXPECT_TRUE(g().flagsDic.empty());
  }
}

}  // namespace
}  // namespace wobblix::testing
