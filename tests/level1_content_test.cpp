// level1_content_test.cpp -- level 1 as written: its size, order and the rows easiest to get wrong
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "level_content.h"

namespace wobblix {
namespace {

using testing::Keys;

using Level1Content = testing::OneLevel<1>;

// The build order is part of the content: a cell added, removed or moved in level 1 needs the same
// change in this list and in the count of 54.
TEST_F(Level1Content, CellsComeInBuildOrder) {
  const Keys order = {"000-1", "000-2",  "000-3", "000-4", "000-5", "001", "007",   "009",   "005",
                      "003",   "013",    "002",   "035",   "036",   "022", "033",   "033-b", "025-a",
                      "025-b", "025-c",  "025-d", "025-e", "011",   "020", "012",   "032",   "015",
                      "012-2", "012-2b", "041",   "024",   "014",   "037", "037-b", "055-b", "040",
                      "047",   "052",    "061",   "031",   "034",   "054", "034-b", "046",   "042",
                      "053",   "063",    "050",   "055",   "073",   "056", "059",   "059-b", "078"};
  Keys built;
  for (const auto& [key, c] : cells) built.push_back(key);
  EXPECT_EQ(built, order);
  // Fatal, because at(53) below needs all the cells to be there.
  ASSERT_EQ(cells.size(), 54U);
  EXPECT_EQ(cells.at(0).first, "000-1");
  EXPECT_EQ(cells.at(53).first, "078");
}

// Totals over the whole level catch a field lost or added in a row that no other test looks at. A
// deliberate change to the content has to change the matching number here.
TEST_F(Level1Content, CountsOfEachKindOfCell) {
  struct Case {
    const char* what;
    std::function<bool(const Cell&)> pred;
    std::size_t expected;
  };
  // Optional fields are tested for null before they are looked into, so a null list and an empty
  // one both count as having nothing. The last row expects 0: level 1 uses none of those features.
  const Case cases[] = {
      // "009" writes its events as null, so 18 of the 19 event rows apply anything.
      {"cells with events", [](const Cell& c) { return c.events && !c.events->empty(); }, 18},
      {"cells with scene objects", [](const Cell& c) { return c.items && !c.items->empty(); }, 10},
      {"active objects", [](const Cell& c) { return c.activeItem.has_value(); }, 2},
      {"thought bubbles", [](const Cell& c) { return !c.think.empty(); }, 7},
      {"think buttons", [](const Cell& c) { return !c.thinkPosStr.empty(); }, 1},
      {"end cells", [](const Cell& c) { return !c.end.empty(); }, 1},
      {"key cells", [](const Cell& c) { return c.key; }, 17},
      {"boy shown", [](const Cell& c) { return c.showSkin; }, 23},
      {"labels, clockers, lifts, renames",
       [](const Cell& c) { return c.localizedItems || c.clocker || !c.lift.empty() || c.eventsDic; }, 0},
  };
  for (const Case& k : cases) EXPECT_EQ(countCells(k.pred), k.expected) << k.what;
}

TEST_F(Level1Content, FlagsStartUndressedWithOnlyTheOpenLockHidden) {
  // The comparison itself is the expected value: true for the open lock's flag and false for every
  // other.
  for (const auto& [name, value] : flags) EXPECT_EQ(value, name == "1-замок_открытый") << name;
  // The loop above cannot notice a flag that is absent, so these names are looked up one by one.
  for (const char* name : {"одел рубашку", "одел штаны", "бежит", "бежит2", "вкл", "ящик выдвинул"})
    EXPECT_TRUE(flags.contains(name)) << name;
}

// A twin is a pair of links with the same word in the same place, the first barred by a flag and
// the second requiring it, so that they never compete for the spot. Cell "014" has two such pairs,
// each on its own flag.
TEST_F(Level1Content, TwinLinksShareWordAndPositionAndSplitOnOneFlag) {
  struct Twin {
    const char* cell;
    std::size_t before, after;
    const char* flag;
  };
  for (const Twin& t : {Twin{"035", 1, 2, "sister1_die"}, Twin{"014", 0, 1, "открыл комод"},
                        Twin{"014", 4, 5, "sister2_die"}}) {
    // Links are numbered from 0 in the order they are written, so a link inserted earlier in a
    // cell shifts these indexes.
    const Link& a = link(t.cell, t.before);
    const Link& b = link(t.cell, t.after);
    EXPECT_EQ(a.action.str(), b.action.str()) << t.cell;
    EXPECT_EQ(a.pos, b.pos) << t.cell;
    EXPECT_EQ(a.noflags, Names(Keys{t.flag})) << t.cell;
    // The unused list must be null, not merely empty.
    EXPECT_FALSE(a.flags) << t.cell;
    EXPECT_EQ(b.flags, Names(Keys{t.flag})) << t.cell;
    EXPECT_FALSE(b.noflags) << t.cell;
  }
  // The twins differ in where they lead: before the flag to "036", after it to "011".
  EXPECT_EQ(link("035", 1).target.str(), "036");
  EXPECT_EQ(link("035", 2).target.str(), "011");
  EXPECT_EQ(link("035", 2).pos, (Vec2{-0.26f, 0.18f}));
  EXPECT_EQ(link("035", 2).sound.str(), "Door");
}

// Using the ball leads to "033" once the flag "увидел систер1" is set and to "033-b" before that.
// Both links are barred by "sister1_die", so with that flag set neither is open.
TEST_F(Level1Content, UseLinksOfTheBallSplitOnSeeingTheSister) {
  const Link& seen = link("007", 3);
  EXPECT_EQ(seen.action.str(), "действие");
  EXPECT_EQ(seen.itemNameUse.str(), "1-мяч");
  EXPECT_EQ(seen.target.str(), "033");
  EXPECT_EQ(seen.flags, Names(Keys{"увидел систер1"}));
  EXPECT_EQ(seen.noflags, Names(Keys{"sister1_die"}));
  EXPECT_EQ(seen.noitems, Names(Keys{"1-мяч"}));

  const Link& unseen = link("007", 4);
  EXPECT_EQ(unseen.itemNameUse.str(), "1-мяч");
  EXPECT_EQ(unseen.target.str(), "033-b");
  EXPECT_FALSE(unseen.flags);
  // Both names are needed here: without the first, this link would be open together with link 3.
  EXPECT_EQ(unseen.noflags, Names(Keys{"увидел систер1", "sister1_die"}));

  // The screwdriver and hammer pick-ups are written hammer first, objects screwdriver first.
  EXPECT_EQ(link("034-b", 1).itemNameUse.str(), "1-молот");
  EXPECT_EQ(link("034-b", 2).itemNameUse.str(), "1-отвертка");
  // Links and objects of this cell run in opposite orders, so an index into one list must not be
  // used for the other.
  EXPECT_EQ((*cell("034-b").items)[0].name.str(), "1-отвертка");
  EXPECT_EQ((*cell("034-b").items)[1].Zrot, 321.6f);
}

TEST_F(Level1Content, Cell009WritesItsNullsAndItsDoor) {
  const Cell& c = cell("009");
  // Null, not an empty list, which is why the cell is missing from the 18 counted above.
  EXPECT_FALSE(c.events);
  const Link& door = link("009", 1);
  EXPECT_EQ(door.target.str(), "035");
  // The door asks for two flags, trousers and shirt, and for no item.
  EXPECT_EQ(door.flags, Names(Keys{"одел штаны", "одел рубашку"}));
  EXPECT_FALSE(door.items);
  EXPECT_EQ(door.pos, (Vec2{0.64f, 0}));
  EXPECT_EQ(door.sound.str(), "Door");
  const Link& trousers = link("009", 3);
  EXPECT_EQ(trousers.itemNameUse.str(), "одел штаны");
  EXPECT_FALSE(trousers.flags);
  EXPECT_FALSE(trousers.items);
  // The trousers link is barred by the flag of the same name as the thing it uses, so it closes
  // once they are on.
  EXPECT_EQ(trousers.noflags, Names(Keys{"одел штаны"}));
}

TEST_F(Level1Content, OnlyTheLightSwitchWaitsLongerForItsNextButton) {
  for (const auto& [key, c] : cells) {
    // Every cell must have a links list, even an ending one, as the pointer is followed without a
    // check.
    for (const Link& l : *c.links) {
      EXPECT_EQ(l.delay, key == "063" ? 2.0f : 0.0f) << key;
    }
  }
}

// Where a cell writes its own Out, a change to its links does not carry over, and both must be
// edited together. Cells that leave it out get the targets of their links in order, as "036" does.
TEST_F(Level1Content, OutFollowsLinksUnlessWrittenOtherwise) {
  struct Case {
    const char* cell;
    Keys out;
  };
  const Case cases[] = {
      {"001", {"005", "007"}},
      {"020", {"012"}},         // the back link stays out
      {"041", {"012-2b"}},      // names a cell its link does not enter
      {"059", {"047", "078"}},  // twin item links counted once, side scene left out
      {"078", {"078"}},         // an end cell names itself
      {"014", {"024", "034", "034-b", "037", "055-b", "040"}},
      {"036", {"035", "022", "025-a"}},  // unwritten: the targets in link order
      {"000-5", {"001"}},
  };
  for (const Case& k : cases) EXPECT_EQ(cell(k.cell).Out, Names(k.out)) << k.cell;
}

TEST_F(Level1Content, EventsApplyInTableOrder) {
  const auto& ev = *cell("002").events;
  // Fatal, since the entries are then read by index.
  ASSERT_EQ(ev.size(), 4U);
  // flag tells whether the name is a flag or an item, and inc gives the direction of the change.
  // Here the shirt flag has inc true and the key, an item, has it false.
  EXPECT_TRUE(ev[0].flag && ev[0].name.str() == "одел рубашку" && ev[0].inc);
  EXPECT_TRUE(!ev[1].flag && ev[1].name.str() == "1-ключ" && !ev[1].inc);
  // The open lock's flag, true at the start of the level, is written with inc false and the closed
  // lock's with inc true, so this cell moves the two in opposite ways.
  EXPECT_TRUE(ev[2].flag && ev[2].name.str() == "1-замок_открытый" && !ev[2].inc);
  EXPECT_TRUE(ev[3].flag && ev[3].name.str() == "1-замок_закрытый" && ev[3].inc);

  const auto& screwdriver = *cell("046").events;
  ASSERT_EQ(screwdriver.size(), 3U);
  EXPECT_TRUE(!screwdriver[0].flag && screwdriver[0].inc);
  EXPECT_TRUE(!screwdriver[1].flag && !screwdriver[1].inc);
  EXPECT_EQ(screwdriver[2].name.str(), "брал отвертку");
}

TEST_F(Level1Content, ThoughtsActiveObjectsAndTheEnding) {
  EXPECT_EQ(cell("007").think.str(), "1-ключ");
  EXPECT_EQ(cell("007").thinkNoFlag.str(), "одел рубашку");
  EXPECT_EQ(cell("036").think.str(), "1-мяч");
  EXPECT_TRUE(cell("036").thinkNoFlag.empty());
  EXPECT_EQ(cell("024").thinkNoFlag.str(), "брал ключ синий");
  EXPECT_EQ(cell("059").think.str(), "1-помада_цветы");
  EXPECT_EQ(cell("012-2b").thinkPosStr.str(), "1-сыр");
  // The only cell of the level with a think button; it has a place of its own and leaves think
  // empty.
  EXPECT_EQ(cell("012-2b").thinkPos, (Vec2{151, -127}));
  EXPECT_TRUE(cell("012-2b").think.empty());

  // Only two cells have an active object, "007" and this test's other one, "005"; on the rest
  // there is no value to dereference.
  const ActiveItem& drawer = *cell("007").activeItem;
  EXPECT_EQ(drawer.name.str(), "1-ящик");
  EXPECT_EQ(drawer.pos, (Vec2{-240.5f, 120.7f}));
  EXPECT_EQ(drawer.scale, (Vec3{3.4f, 1.2f, 1}));
  EXPECT_EQ(drawer.flag.str(), "ящик выдвинул");
  EXPECT_EQ(drawer.activeItemsButtonPos, (Vec2{-219, 133.01f}));
  EXPECT_EQ(cell("005").activeItem->flag.str(), "вкл");

  // Exact comparison of floats works here because the content is expected to hold the very same
  // literal, with no arithmetic in between.
  EXPECT_EQ((*cell("005").items)[0].Zrot, 283.62f);
  EXPECT_EQ((*cell("033-b").items)[1].flag.str(), "одел рубашку");
  // An object without a condition has a null flag, which is checked as such and not as an empty
  // name.
  EXPECT_TRUE((*cell("007").items)[0].flag.isNull());

  EXPECT_EQ(cell("078").end.str(), "end");
  // "080" is not among the 54 cells of this level, so the link of the end cell leads outside them
  // and must not be looked up there.
  EXPECT_EQ(link("078", 0).target.str(), "080");
  EXPECT_EQ(cell("036").soundLoop.str(), "036");
  EXPECT_TRUE(cell("036").key && cell("036").help);
}

}  // namespace
}  // namespace wobblix
