// runtime_endings_test.cpp -- ending markers, the presses after an end, and level 3's bomb countdown
#include <gtest/gtest.h>

#include "runtime_fixture.h"

namespace wobblix::testing {
namespace {

// One marker and everything it may touch. The fields that expect nothing matter as much as the
// others, since the test also checks that no other key is stored and no other one-shot is played.
struct EndingCase {
  int level;
  const char* marker;
  bool ended;
  const char* storedKey;  // nullptr: nothing stored
  bool rate;
  bool complete;   // level-complete sprite shown
  bool fade;       // music fade-out started
  Strings sound1;  // one-shots
  Strings sound2;  // one-shots
};

void PrintTo(const EndingCase& c, std::ostream* os) {
  *os << "level " << c.level << " " << c.marker;
}

// Two pictures of each level: the first cell and the ending cell.
const char* const kPictures[4][2] = {{"001", "007"}, {"038", "091"}, {"088", "090"}, {"160", "166"}};

// The table and the plain tests share this fixture. The TEST_F tests pass level and marker
// themselves, because GetParam has no value outside a TEST_P.
class Endings : public RuntimeTest, public ::testing::WithParamInterface<EndingCase> {
 protected:
  // Builds a two-cell level and presses into the ending cell, so on return the marker has just
  // taken effect. The level must be 1 to 4, as it picks row level - 1 of kPictures.
  void startEnding(int level, const std::string& marker) {
    const std::string first = kPictures[level - 1][0];
    const std::string last = kPictures[level - 1][1];
    start(
        level, flagsWith({}, level > 1),
        [first, last, marker](LevelWriter& w) {
          w.cell(first).go("налево", last, {-1, -0.6f});
          // "080" is not written as a cell here; the tests that press after an end expect the
          // player to stay or leave the level, not to go there.
          w.cell(last).next("080").end(marker);
        },
        first);
    // A fade left over from the start of the level would look like the marker's own, so the flags
    // are checked to be down before the press.
    game().run(10);  // the level's music has settled
    EXPECT_FALSE(g().fadeMusic);
    EXPECT_FALSE(g().fadeInMusic);
    // Sounds of the start are dropped, so the recorders hold just what the press into the ending
    // cell plays.
    clearSounds();
    tapButton(0);
  }
};

TEST_P(Endings, EachMarkerHasItsEffect) {
  const EndingCase c = GetParam();
  // Lowered beforehand so that the check for "end" can see the volume being brought back to 1.
  g().sound2->setVolume(0.3f);
  startEnding(c.level, c.marker);
  EXPECT_EQ(g().LvlEnded, c.ended);
  EXPECT_EQ(g().showRate, c.rate);
  EXPECT_EQ(shown(g().LevelCompleteSpriteObj), c.complete);
  EXPECT_EQ(g().fadeMusic, c.fade);
  // All four keys are looked at, so storing the right level along with a wrong one fails too.
  for (const char* key : {"Lvl1", "Lvl2", "Lvl3", "Lvl4"}) {
    const bool stored = c.storedKey != nullptr && std::string(key) == c.storedKey;
    EXPECT_EQ(game().store().hasKey(key), stored) << key;
    if (stored) {
      EXPECT_EQ(game().store().getInt(key), 1);
    }
  }
  EXPECT_EQ(rec(g().sound1).oneShots(), c.sound1);
  EXPECT_EQ(rec(g().sound2).oneShots(), c.sound2);
  if (std::string(c.marker) == "end") {
    EXPECT_FLOAT_EQ(g().sound2->volume(), 1);
  }
  EXPECT_TRUE(newFaults().empty());
}

// The marker decides, together with the level: "end" stores the key of levels 1 to 3 but none for
// level 4, whose key comes from "end4", and that one does not end the level. "end" asks for a
// rating in 2 and 3 only. "die" plays both sounds, "gameover" just the sting.
INSTANTIATE_TEST_SUITE_P(
    Table, Endings,
    ::testing::Values(EndingCase{1, "end", true, "Lvl1", false, true, true, {"fx-level-end"}, {}},
                      EndingCase{2, "end", true, "Lvl2", true, true, true, {"fx-level-end"}, {}},
                      EndingCase{3, "end", true, "Lvl3", true, true, true, {"fx-level-end"}, {}},
                      EndingCase{4, "end", true, nullptr, false, true, true, {"fx-level-end"}, {}},
                      EndingCase{4, "end4", false, "Lvl4", false, true, false, {}, {}},
                      EndingCase{4, "end4-b", false, nullptr, false, false, false, {}, {}},
                      EndingCase{4, "end4-c", false, nullptr, true, false, false, {}, {}},
                      EndingCase{4, "end4-d", false, nullptr, false, false, true, {}, {}},
                      EndingCase{1, "die", true, nullptr, false, false, true, {"fx-die"}, {"fx-die-sting"}},
                      EndingCase{2, "gameover", true, nullptr, false, false, true, {}, {"fx-die-sting"}}));

TEST_F(Endings, TheMenuMusicFollowsTheLastFadeOfLevel4) {
  startEnding(4, "end4-d");
  // startEnding saw this flag down before the press, so it was the marker that raised it and chose
  // mus0 to come next.
  EXPECT_TRUE(g().fadeInMusic);
  EXPECT_EQ(g().musNext, g().mus0);
}

TEST_F(Endings, AfterTheEndOfLevel1TheArrowLeadsToTheLevelSelect) {
  startEnding(1, "end");
  // "end" leaves showRate down in level 1, so the first press already leaves, and CurrentLvl
  // becomes 0.
  tapNext();
  EXPECT_EQ(g().CurrentLvl, 0);
  EXPECT_TRUE(shown(g().GUI_Sprite_LevelSelect));
  EXPECT_FALSE(shown(g().RatePanelObj));
}

TEST_F(Endings, AfterTheEndOfLevel2TheFirstPressAsksForARatingAndTheSecondLeaves) {
  startEnding(2, "end");
  tapNext();
  EXPECT_EQ(g().CurrentLvl, 2);
  EXPECT_TRUE(shown(g().RatePanelObj));
  // The first press uses up showRate, which is why the second one, after the panel is answered,
  // can leave the level.
  EXPECT_FALSE(g().showRate);
  EXPECT_EQ(g().CurrCell, "091") << "an ended level does not move";
  ASSERT_TRUE(g().RunHandler("RateNo"));
  EXPECT_TRUE(game().tap(g().Btns[0].obj));
  EXPECT_EQ(g().CurrentLvl, 0);
}

TEST_F(Endings, TheCreditsTakeThePlaceOfTheArrowAtTheFinale) {
  start(
      4, flagsWith({}, true),
      [](LevelWriter& w) {
        w.cell("160").go("налево", "166", {-1, -0.6f});
        // The delay of 10 is written out here, as startEnding makes its next link without one. The
        // credits keep to that delay: absent at 9.9 seconds, there at 10.1.
        w.cell("166").next("080", 10).end("end4-c");
      },
      "160");
  tapButton(0);
  game().run(9.9f);
  EXPECT_FALSE(shown(g().EndingCreditsObj));
  game().run(0.2f);
  EXPECT_TRUE(shown(g().EndingCreditsObj));
  EXPECT_TRUE(shown(g().EndingCreditsFonObj));
  EXPECT_TRUE(g().scroll2);
  EXPECT_FALSE(g().scrollEnd2);
  EXPECT_FALSE(shown(g().BtnNext));
  EXPECT_FALSE(shown(g().Btns[0].obj));
}

// ---------------------------------------------------------------- bomb countdown

// Every cell links to every other, link k to kRun[k], so button k enters kRun[k].
const char* const kRun[] = {"101", "104", "093", "105", "148", "146"};

// "090" lights the fuse; the count is shown from the entry after it.
void bombLevel(LevelWriter& w, const char* fuse) {
  w.cell("088").go("вперед", "090", {0, 0.27f});
  {
    // "090" raises the fuse flag and has the same six links as the run cells, so a walk can begin
    // from it.
    CellWriter c = w.cell("090");
    c.set("bomb", true).set(fuse, true).set("бежит", true);
    for (const char* to : kRun) c.go("вперед", to, {0, 0.27f});
  }
  for (const char* key : kRun) {
    // Each run cell also links to itself, which keeps link k equal to kRun[k] everywhere.
    CellWriter c = w.cell(key);
    c.boy().loop("TickingClock");
    for (const char* to : kRun) c.go("вперед", to, {0, 0.27f});
  }
}

// The flags start lowered but declared, because a flag that does not exist is logged, and the
// countdown expects an empty log.
std::function<void(FlagsWriter&)> bombFlags() {
  return flagsWith({{"bomb", false}, {"bomb_04", false}, {"bomb_09", false}, {"BOOM", false}}, true);
}

// The 6 is the length of kRun and must change with it. A key outside kRun gives -1, which is no
// button, so steps may name run cells only.
int indexOf(const std::string& key) {
  for (int k = 0; k < 6; ++k) {
    if (key == kRun[k]) return k;
  }
  return -1;
}

// What one entry must do: {"104", "3-09", 8} enters "104", shows 9 and leaves 8.
struct Step {
  const char* cell;
  const char* shows;  // the count picture, or "" for none
  int left;           // bomb afterwards
};

class BombCountdown : public RuntimeTest {
 protected:
  // Start it from "090" or a run cell, where button k leads to kRun[k]; "088" has a single link.
  void walk(const std::vector<Step>& steps) {
    for (const Step& s : steps) {
      tapButton(indexOf(s.cell));
      // A failed ASSERT ends this walk but not the test that called it.
      ASSERT_EQ(g().CurrCell, s.cell);
      const bool showing = *s.shows != '\0';
      EXPECT_EQ(shown(g().TActiveItem), showing) << s.cell;
      if (showing) {
        EXPECT_EQ(pictureOf(g().TActiveItem), s.shows) << s.cell;
      }
      EXPECT_EQ(g().bomb, s.left) << s.cell;
    }
  }
};

TEST_F(BombCountdown, FromNineEachEntryShowsWhatIsLeftAndTheLastOneGoesOff) {
  start(
      3, bombFlags(), [](LevelWriter& w) { bombLevel(w, "bomb_09"); }, "088");
  tapButton(0);
  EXPECT_EQ(g().bomb, 9) << "lit on entering 090";
  EXPECT_FALSE(*g().flagsDic.find("bomb_09"));
  EXPECT_FALSE(shown(g().TActiveItem));

  // "093" and "105" show no picture, yet they count: 8 becomes 7 and 6 becomes 5 there.
  walk({{"104", "3-09", 8}, {"093", "", 7}, {"101", "3-07", 6}, {"105", "", 5}, {"104", "3-05", 4}});
  EXPECT_FALSE(*g().flagsDic.find("бежит2"));
  EXPECT_EQ(g().skin, "Boy-D");
  walk({{"148", "3-04", 3}});
  EXPECT_TRUE(*g().flagsDic.find("бежит2")) << "the entry showing 4 starts the second run";
  EXPECT_FALSE(*g().flagsDic.find("бежит"));
  EXPECT_EQ(g().skin, "Boy-D") << "the costume was chosen before the count";
  EXPECT_EQ(g().TActiveItem->element().localPosition(), (Vec3{238.68f, 152, 0}));
  // The first entry after "бежит2" went up, so the new costume appears one entry later than the
  // flag.
  walk({{"101", "3-03", 2}});
  EXPECT_EQ(g().skin, "Boy-E");
  EXPECT_EQ(g().TActiveItem->element().localPosition(), (Vec3{151.1f, 141.9f, 0}));
  EXPECT_EQ(g().TActiveItem->element().localScale(), (Vec3{1.1f, 0.53f, 1}));
  walk({{"104", "3-02", 1}});
  EXPECT_FALSE(*g().flagsDic.find("BOOM"));
  // The entry that shows 1 leaves 0 and raises "BOOM" at once, not on the entry after it.
  walk({{"101", "3-01", 0}});
  EXPECT_TRUE(*g().flagsDic.find("BOOM"));
  // One more entry takes the count from 0 to -1, where it stays, with no picture.
  walk({{"104", "", -1}, {"101", "", -1}});
  EXPECT_TRUE(newFaults().empty());
}

TEST_F(BombCountdown, ReachingTheWayOutWithOneLeftDefusesIt) {
  start(
      3, bombFlags(), [](LevelWriter& w) { bombLevel(w, "bomb_04"); }, "088");
  tapButton(0);
  EXPECT_EQ(g().bomb, 4);
  walk({{"104", "3-04", 3}});
  EXPECT_TRUE(*g().flagsDic.find("бежит2"));
  // "148" is entered with 1 left. The count still shows and drops to 0, but "bomb" goes down
  // instead of "BOOM" going up. In the run from nine, passing "148" with 4 left did not stop the
  // bomb.
  walk({{"101", "3-03", 2}, {"104", "3-02", 1}, {"148", "3-01", 0}});
  EXPECT_FALSE(*g().flagsDic.find("bomb"));
  EXPECT_FALSE(*g().flagsDic.find("BOOM"));
  walk({{"101", "", 0}});  // with "bomb" down nothing counts any more
}

TEST_F(BombCountdown, OnlyLevel3HasOne) {
  start(
      1, bombFlags(),
      [](LevelWriter& w) {
        w.cell("001").go("налево", "007", {-1, -0.6f}).set("bomb", true).set("bomb_09", true);
        w.cell("007").go("налево", "001", {-1, -0.6f});
      },
      "001");
  tapButton(0);
  tapButton(0);
  // -1 means that no bomb is lit. The fuse flag also stays up, whereas level 3 lowers it when it
  // lights the bomb.
  EXPECT_EQ(g().bomb, -1);
  EXPECT_TRUE(*g().flagsDic.find("bomb_09"));
}

}  // namespace
}  // namespace wobblix::testing
