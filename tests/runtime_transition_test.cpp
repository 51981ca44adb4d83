// runtime_transition_test.cpp -- entering a cell: pictures, pop-ins, events, counters, sounds, costume
#include <gtest/gtest.h>

#include "runtime_fixture.h"

namespace wobblix::testing {
namespace {

using Transition = RuntimeTest;
using Kind = engine::HeadlessAudioSource::Event::Kind;

// A corridor of level-1 pictures: "001" <-> "007" <-> "009", each step on
// button 0 (forward) or 1 (back).
TEST_F(Transition, TheTwoPicturesTakeTurnsAndTheFadeChangesDirection) {
  // After the start both textures hold "001" and T1 is on show. An entry loads the new picture
  // into the texture not on show and fades T1 in or out over it, so the old picture stays loaded
  // during the fade.
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        w.cell("001").go("налево", "007", {-1, -0.6f});
        w.cell("007").go("налево", "009", {-1, -0.6f});
        w.cell("009").go("налево", "001", {-1, -0.6f});
      },
      "001");
  EXPECT_EQ(pictureOf(g().T1), "001");
  EXPECT_EQ(pictureOf(g().T2), "001");
  EXPECT_TRUE(g().T1on);

  tapButton(0);
  EXPECT_EQ(pictureOf(g().T2), "007");
  EXPECT_EQ(pictureOf(g().T1), "001");
  EXPECT_FALSE(g().T1on);
  EXPECT_TRUE(g().T1TweenAlpha->enabled());
  EXPECT_TRUE(tween(g().T1TweenAlpha)->forward());

  // Now T2 is on show, so "009" replaces the stale "001" in T1, T1on turns true again, and the
  // same tween runs backward to bring T1 in.
  game().run(1);
  tapButton(0);
  EXPECT_EQ(pictureOf(g().T1), "009");
  EXPECT_EQ(pictureOf(g().T2), "007");
  EXPECT_TRUE(g().T1on);
  EXPECT_FALSE(tween(g().T1TweenAlpha)->forward());
  EXPECT_TRUE(g().T1TweenAlpha->running());
  EXPECT_TRUE(newFaults().empty());
}

// "003" gives three items; they wait hidden and pop in with the next move.
TEST_F(Transition, ItemsGivenInACellPopInTogetherWithTheNextMove) {
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        w.cell("005").go("налево", "003", {-1, -0.6f});
        w.cell("003")
            .go("налево", "001", {-1, -0.6f})
            .linkSound("Door")
            .give("1-ключ")
            .give("1-мяч")
            .give("1-сыр");
        w.cell("001").go("налево", "005", {-1, -0.6f});
      },
      "005");
  tapButton(0);
  EXPECT_EQ(g().items, (Strings{"1-ключ", "1-мяч", "1-сыр"}));
  // The stack holds slot indices, not names: the gifts took slots 0, 1 and 2. Names, ids and
  // sprites are filled at once; showing them and the sound wait.
  EXPECT_EQ(g().findedItemsStack, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(g().BtnItems[2].name, "1-сыр");
  EXPECT_EQ(g().BtnItems[2].id, 2);
  EXPECT_EQ(g().BtnItems[2].sprite->spriteName(), "1-сыр");
  EXPECT_TRUE(bar().empty()) << "the slots stay hidden until the next move";
  EXPECT_TRUE(rec(g().sound2).oneShots().empty());

  // Earlier sounds are dropped so the lists below come from one move. Three items share a single
  // fx-item-found. "Door" belongs to the link out of "003", so it is heard on leaving that cell.
  clearSounds();
  tapButton(0);
  EXPECT_EQ(bar(), (Strings{"1-ключ", "1-мяч", "1-сыр"}));
  EXPECT_TRUE(g().findedItemsStack.empty());
  EXPECT_EQ(rec(g().sound2).oneShots(), Strings{"fx-item-found"});
  EXPECT_EQ(rec(g().soundB).plays(), Strings{"Door"});
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(g().BtnItems[k].tweenScale->running()) << "slot " << k;

  // Nothing is pending any more: a further move plays no pop-in.
  clearSounds();
  tapButton(0);
  EXPECT_TRUE(rec(g().sound2).oneShots().empty());
}

TEST_F(Transition, TakingAnItemMovesTheLaterSlotsDown) {
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        w.cell("005").go("налево", "003", {-1, -0.6f});
        w.cell("003")
            .go("налево", "001", {-1, -0.6f})
            .give("1-ключ")
            .give("1-мяч")
            .give("1-сыр")
            .give("1-молот");
        w.cell("001").go("налево", "002", {-1, -0.6f});
        w.cell("002").go("налево", "013", {-1, -0.6f}).take("1-мяч");
        w.cell("013").go("налево", "002", {-1, -0.6f}).take("1-мяч").take("1-веревка");
      },
      "005");
  tapButton(0);
  tapButton(0);
  ASSERT_EQ(bar(), (Strings{"1-ключ", "1-мяч", "1-сыр", "1-молот"}));

  // "002" takes the item in slot 1, so 1-сыр moves from slot 2 to 1 and 1-молот from 3 to 2.
  // Sprites must move with the names, and the last slot ends hidden with an empty name.
  tapButton(0);
  EXPECT_EQ(g().items, (Strings{"1-ключ", "1-сыр", "1-молот"}));
  EXPECT_EQ(bar(), (Strings{"1-ключ", "1-сыр", "1-молот"}));
  EXPECT_EQ(g().BtnItems[1].sprite->spriteName(), "1-сыр");
  EXPECT_EQ(g().BtnItems[2].sprite->spriteName(), "1-молот");
  EXPECT_FALSE(shown(g().BtnItems[3].obj));
  EXPECT_EQ(g().BtnItems[3].name, "");
  EXPECT_EQ(g().pickUpedItems.size(), 4U) << "a taken item stays picked up";

  // Taking what is not held changes nothing.
  tapButton(0);
  EXPECT_EQ(bar(), (Strings{"1-ключ", "1-сыр", "1-молот"}));
  EXPECT_TRUE(newFaults().empty());
}

// Elsewhere a taken item stays in pickUpedItems, as with 1-мяч above. Taking 3-монетка clears it
// from that list as well as from items, so nothing records it as picked up.
TEST_F(Transition, TakingTheCoinLetsItsObjectShowAgain) {
  start(
      3, flagsWith({}, true),
      [](LevelWriter& w) {
        w.cell("088").go("вперед", "090", {0, 0.27f}).give("3-монетка");
        w.cell("090").go("вперед", "101", {0, 0.27f});
        w.cell("101").go("вперед", "090", {0, 0.27f}).take("3-монетка");
      },
      "088");
  tapButton(0);
  tapButton(0);
  EXPECT_TRUE(g().items.empty());
  EXPECT_TRUE(g().pickUpedItems.empty());
}

// Without a sprite the name gets no slot, so items and the pending stack stay empty and the next
// move plays no pop-in. The take in the same cell leaves pickUpedItems alone, and the cell's flag
// is still set.
TEST_F(Transition, AGivenNameWithoutASpriteIsOnlyRememberedAsPickedUp) {
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        w.cell("034-b").go("налево", "046", {-1, -0.6f});
        w.cell("046")
            .go("налево", "034-b", {-1, -0.6f})
            .give("1-отвертка")
            .take("1-отвертка")
            .set("брал отвертку", true);
      },
      "034-b");
  tapButton(0);
  EXPECT_TRUE(g().items.empty());
  EXPECT_EQ(g().pickUpedItems, Strings{"1-отвертка"});
  EXPECT_TRUE(g().findedItemsStack.empty());
  EXPECT_TRUE(*g().flagsDic.find("брал отвертку"));
  clearSounds();
  tapButton(0);
  EXPECT_TRUE(rec(g().sound2).oneShots().empty());
}

TEST_F(Transition, AKeyPointRenamedOnFirstEntryKeepsItsPlaceAndMark) {
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        w.cell("001").go("налево", "013", {-1, -0.6f}).go("направо", "036", {1, -0.6f});
        w.cell("013").key().go("налево", "036", {-1, -0.6f});
        w.cell("036").go("налево", "001", {-1, -0.6f}).renameKeyPoint("013", "041");
        w.keyPoints({"003", "013", "002"});
      },
      "001");
  tapButton(0);  // "013", reached
  tapButton(0);  // "036" renames it
  using Points = std::vector<std::pair<std::string, bool>>;
  // The pairs are copied in iteration order, so the comparison covers an entry's place as well as
  // its name and mark. A rename done by erasing and appending would put "041" last and fail here.
  auto points = [&] { return Points(g().keyPointsDic.begin(), g().keyPointsDic.end()); };
  const Points renamed = {{"003", false}, {"041", true}, {"002", false}};
  EXPECT_EQ(points(), renamed);
  tapButton(0);
  tapButton(1);  // "036" again: nothing left to rename
  EXPECT_EQ(points(), renamed);
  EXPECT_TRUE(newFaults().empty());
}

TEST_F(Transition, AClockerRaisesItsFlagOnTheFourthCountedEntry) {
  start(
      2, flagsWith({{"счетчикОК", false}}, true),
      [](LevelWriter& w) {
        w.cell("038").go("налево", "043", {-1, -0.6f});
        w.cell("043").go("налево", "038", {-1, -0.6f}).clocker("счетчикОК", 3);
      },
      "038");
  // The limit is 3 and the flag rises when the count passes it: ticks 1, 2 and 3 leave it false,
  // tick 4 makes it true. Counting stops there, so the fifth entry still reads 4. The second tap
  // of a round goes back to "038" so that "043" can be entered again.
  for (int entry = 1; entry <= 5; ++entry) {
    tapButton(0);
    EXPECT_EQ(*g().flagsDic.find("счетчикОК"), entry >= 4) << "entry " << entry;
    EXPECT_EQ(g().CellsDic.find("043")->clocker->tick, std::min(entry, 4)) << "entry " << entry;
    tapButton(0);
  }
}

TEST_F(Transition, ALinkSoundAndTheCellSoundTakeTurnsOnTheEffectsPair) {
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        w.cell("001").go("налево", "007", {-1, -0.6f}).linkSound("Door");
        w.cell("007").sound("Hmm").go("налево", "009", {-1, -0.6f});
        w.cell("009").sound("Hmm2").go("налево", "001", {-1, -0.6f});
      },
      "001");
  clearSounds();
  tapButton(0);  // a level starts with soundA last: the link sound goes to soundB
  EXPECT_EQ(rec(g().soundB).plays(), Strings{"Door"});
  EXPECT_EQ(rec(g().soundA).plays(), Strings{"Hmm"});
  // soundA was used last, so "Hmm2" goes to soundB although no link sound came before it. If cell
  // sounds had a fixed source, "Hmm2" would follow "Hmm" on soundA.
  tapButton(0);  // a cell sound alone still takes its turn
  EXPECT_EQ(rec(g().soundB).plays(), (Strings{"Door", "Hmm2"}));
  EXPECT_EQ(rec(g().soundA).plays(), Strings{"Hmm"});
}

TEST_F(Transition, ALoopSharedByNeighboursPlaysOnAndACellWithoutOneSilencesIt) {
  start(
      3, flagsWith({}, true),
      [](LevelWriter& w) {
        w.cell("088").go("вперед", "146", {0, 0.27f});
        w.cell("146").loop("TickingClock").go("вперед", "156", {0, 0.27f});
        w.cell("156").loop("TickingClock").go("вперед", "090", {0, 0.27f});
        w.cell("090").go("вперед", "146", {0, 0.27f});
      },
      "088");
  // The first tap starts the loop in "146"; the second enters "156", which names the same clip. A
  // single recorded play proves the loop was not restarted.
  tapButton(0);
  tapButton(0);
  EXPECT_EQ(rec(g().soundLoop).plays(), Strings{"TickingClock"});
  EXPECT_TRUE(g().soundLoop->playing());
  // "090" has no loop, so the source is stopped and its clip cleared. Coming back to "146" starts
  // the clip afresh, which adds the second play.
  tapButton(0);
  EXPECT_FALSE(g().soundLoop->playing());
  EXPECT_EQ(g().soundLoop->clip(), nullptr);
  tapButton(0);
  EXPECT_EQ(rec(g().soundLoop).plays(), (Strings{"TickingClock", "TickingClock"}));
}

// "002" dresses the boy, but the costume is chosen before its events run.
TEST_F(Transition, TheCostumeFollowsTheFlagsFromTheNextEntry) {
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        w.cell("007").boy().go("налево", "002", {-1, -0.6f});
        w.cell("002").boy().go("налево", "001", {-1, -0.6f}).set("одел рубашку", true);
        w.cell("001").boy().go("налево", "022", {-1, -0.6f});
        w.cell("022").go("налево", "007", {-1, -0.6f}).set("одел штаны", true);
      },
      "007");
  // Kept to show that entering "002" changes nothing: no garment flag was set when its costume was
  // chosen. The shirt set there first counts in "001", giving Boy-A, and the trousers set in "022"
  // first count in "007", giving Boy.
  const platform::Texture* undressed = g().TBoy->texture();
  tapButton(0);
  EXPECT_EQ(g().skin, "Boy-C");
  EXPECT_EQ(g().TBoy->texture(), undressed);
  EXPECT_TRUE(shown(g().TBoy));
  tapButton(0);
  EXPECT_EQ(g().skin, "Boy-A");
  EXPECT_EQ(pictureOf(g().TBoy), "Boy-A");
  tapButton(0);  // "022" does not show the boy: hidden, costume kept
  EXPECT_FALSE(shown(g().TBoy));
  EXPECT_EQ(g().skin, "Boy-A");
  tapButton(0);
  EXPECT_EQ(g().skin, "Boy");
  EXPECT_EQ(pictureOf(g().TBoy), "Boy");
}

// The booleans are the flags in force at the entry, was is the costume worn before it, and becomes
// the one expected after. The old costume matters because a rule that gives what is already worn
// is passed over.
struct CostumeCase {
  bool shirt, trousers, running, running2;
  const char* was;
  const char* becomes;
};

class CostumeRules : public RuntimeTest, public ::testing::WithParamInterface<CostumeCase> {};

TEST_P(CostumeRules, TheFirstRuleThatWouldChangeTheCostumeWins) {
  const CostumeCase c = GetParam();
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        w.cell("001").go("налево", "007", {-1, -0.6f});
        w.cell("007").boy().go("налево", "001", {-1, -0.6f});
      },
      "001");
  // Set between the start and the tap, so the entry to "007" reads them. That cell must show the
  // boy, since one without him leaves the costume as it is.
  g().flagsDic.set("одел рубашку", c.shirt);
  g().flagsDic.set("одел штаны", c.trousers);
  g().flagsDic.set("бежит", c.running);
  g().flagsDic.set("бежит2", c.running2);
  g().skin = c.was;
  tapButton(0);
  EXPECT_EQ(g().skin, c.becomes);
}

// Row five starts in Boy, which both garments would give anyway, so running can turn it into
// Boy-D. Row six starts in Boy-D with both garments on and ends in Boy-E, not Boy, so garments
// alone do not decide once running2 is set.
INSTANTIATE_TEST_SUITE_P(Table, CostumeRules,
                         ::testing::Values(CostumeCase{false, false, false, false, "Boy", "Boy-C"},
                                           CostumeCase{false, true, false, false, "Boy-C", "Boy-B"},
                                           CostumeCase{true, false, false, false, "Boy-C", "Boy-A"},
                                           CostumeCase{true, true, false, false, "Boy-A", "Boy"},
                                           CostumeCase{true, true, true, false, "Boy", "Boy-D"},
                                           CostumeCase{true, true, false, true, "Boy-D", "Boy-E"},
                                           // Rule 1 holds but would change nothing, so running wins.
                                           CostumeCase{false, false, true, false, "Boy-C", "Boy-D"},
                                           // Both running flags: no rule fits, the costume stays.
                                           CostumeCase{true, true, true, true, "Boy-D", "Boy-D"}));

TEST_F(Transition, OneLabelStandsAtScaleOneAndThreeKeepTheirScalesUntilTheFix) {
  start(
      2, flagsWith({}, true),
      [](LevelWriter& w) {
        w.cell("038").go("налево", "091", {-1, -0.6f});
        w.cell("091")
            .go("налево", "070", {-1, -0.6f})
            .label("TRASH", {1, 2}, {0.5f, 0.6f})
            .label("GETOUT", {3, 4}, {0.7f, 0.8f})
            .label("TRASH", {5, 6}, {0.9f, 1.1f});
        w.cell("070").go("налево", "038", {-1, -0.6f}).label("GETOUT", {7, 8});
      },
      "038");
  tapButton(0);
  platform::Label* labels[] = {g().LocalizedLevelItem, g().LocalizedLevelItem2, g().LocalizedLevelItem3};
  EXPECT_EQ(labels[1]->key(), "GETOUT");
  EXPECT_EQ(labels[2]->element().localPosition(), (Vec3{5, 6, 0}));
  EXPECT_EQ(labels[2]->element().localScale(), (Vec3{0.9f, 1.1f, 1}));
  for (platform::Label* l : labels) EXPECT_TRUE(l->element().shown());
  // Three labels enter with the cell's own scales and raise this flag. The next frame takes the
  // first from 0.5 by 0.6 to 1.3 by 1.3, so the cell's scales have to be checked before a frame
  // runs.
  EXPECT_TRUE(g().updateLocalScaleLocalizedItems);
  game().frame(0.016f);
  EXPECT_EQ(labels[0]->element().localScale(), (Vec3{1.3f, 1.3f, 1}));

  tapButton(0);  // one label: the other two are left as they were
  EXPECT_EQ(labels[0]->key(), "GETOUT");
  EXPECT_EQ(labels[0]->element().localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(labels[0]->element().localPosition(), (Vec3{7, 8, 0}));
  EXPECT_TRUE(labels[1]->element().shown());

  // "038" has no labels, and that hides all three. Going from three labels to one, as just before,
  // hides none.
  tapButton(0);
  for (platform::Label* l : labels) EXPECT_FALSE(l->element().shown());
}

TEST_F(Transition, TheLiftPanelOpensOnlyInTheLiftCellAndFloorSevenIsLearntAt116d) {
  start(
      3, flagsWith({{"ключ воткнут", false}}, true),
      [](LevelWriter& w) {
        w.cell("088").go("вперед", "116-d", {0, 0.27f});
        w.cell("116-d").go("вперед", "096-N", {0, 0.27f});
        w.cell("096-N").lift("ok").go("вперед", "088", {0, 0.27f});
      },
      "088");
  // Index 6 is floor seven, counted from zero. The description of "116-d" above says nothing about
  // the lift: arriving there is enough to learn the floor, while the panel stays hidden.
  tapButton(0);
  EXPECT_TRUE(g().liftStat[6]);
  EXPECT_FALSE(shown(g().LiftBtnsObj));
  tapButton(0);
  EXPECT_TRUE(shown(g().LiftBtnsObj));
  EXPECT_EQ(g().lastLiftBtn, 0);
}

}  // namespace
}  // namespace wobblix::testing
