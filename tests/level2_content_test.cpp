// level2_content_test.cpp -- level 2 as built by its writer: counts and the tricky rows
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "level_content.h"

namespace wobblix {
namespace {

using Strings = testing::Keys;

using Level2Content = testing::OneLevel<2>;

// Pins level 2's content to literal values: how many cells carry each kind of record, the start
// values of its flags, and the links, Out lists and events of single cells. SetUp runs the
// registered cell and flag writers into fresh containers before each test, so no test leans on
// another's state. The bodies only read, through cell() and link(), which report a failure and
// return an empty static record when a key or index does not exist. Strings are compared exactly,
// so a look-alike letter from another alphabet counts as a difference.
TEST_F(Level2Content, CountsOfEachKindOfCell) {
  int withEvents = 0, withObjects = 0, bubbles = 0, labelled = 0;
  Strings clockers, ends;
  for (const auto& [key, c] : cells) {
    // A list that is present but empty does not count, so the total is of cells that really hold
    // an event.
    if (c.events && !c.events->empty()) ++withEvents;
    if (c.items && !c.items->empty()) ++withObjects;
    if (!c.think.empty()) ++bubbles;
    if (c.localizedItems) {
      ++labelled;
      // Presence alone is counted above, so this size check makes the two labelled cells also mean
      // two labels.
      EXPECT_EQ(c.localizedItems->size(), 1u) << key;
    }
    if (c.clocker) clockers.push_back(key);
    if (!c.end.empty()) ends.push_back(key);
  }
  EXPECT_EQ(withEvents, 13);
  // Cells are counted here, not objects: the level's 12 scene objects sit in 9 cells.
  EXPECT_EQ(withObjects, 9);
  EXPECT_EQ(bubbles, 2);
  EXPECT_EQ(labelled, 2);
  EXPECT_EQ(clockers, Strings{"043"});
  EXPECT_EQ(ends, Strings{"102"});
  EXPECT_EQ(cell("102").end.str(), "end");
}

TEST_F(Level2Content, FlagsAndTheirStartValues) {
  const std::vector<std::pair<std::string, bool>> expected{
      {"одел рубашку", true},   {"одел штаны", true},    {"бежит", false},        {"бежит2", false},
      {"взорвал стену", false}, {"не брал череп", true}, {"вынес дверь", false},  {"напугал", false},
      {"отпиздил", false},      {"счетчикОК", false},    {"брал гранату", false}, {"брал биту", false}};
  // Fatal, because the loop reads flags.at(i) for each expected index. Comparing by position also
  // fixes the order in which the flags are written.
  ASSERT_EQ(flags.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(flags.at(i).first, expected[i].first);
    EXPECT_EQ(flags.at(i).second, expected[i].second) << expected[i].first;
  }
}

// Each row names two neighbouring links. For "091", link 2 goes to "070" with the flag under
// noflags and link 3 goes to "070-b" with the same flag under flags. Word and position must be
// equal, so that one flag and the target are what tell the pair apart.
TEST_F(Level2Content, TwinLinksShareWordAndPositionAndSplitOnOneFlag) {
  struct Twin {
    const char* cell;
    std::size_t first;
    const char* before;
    const char* after;
    const char* flag;
  };
  const Twin twins[] = {
      {"091", 2, "070", "070-b", "взорвал стену"},
      {"048", 1, "070", "070-b", "взорвал стену"},
      {"067", 1, "070", "070-b", "взорвал стену"},
      {"075", 2, "043", "043-b", "отпиздил"},
  };
  for (const Twin& t : twins) {
    SCOPED_TRACE(t.cell);
    const Link& a = link(t.cell, t.first);
    const Link& b = link(t.cell, t.first + 1);
    EXPECT_EQ(a.action.str(), b.action.str());
    EXPECT_EQ(a.pos, b.pos);
    EXPECT_EQ(a.target.str(), t.before);
    EXPECT_EQ(b.target.str(), t.after);
    EXPECT_EQ(a.noflags, Strings{t.flag});
    // The opposite list has to be absent on each twin, or a second condition could slip in
    // unnoticed.
    EXPECT_FALSE(a.flags);
    EXPECT_EQ(b.flags, Strings{t.flag});
    EXPECT_FALSE(b.noflags);
  }
}

TEST_F(Level2Content, Cell066HasEightLinksOfThreeKinds) {
  const Cell& c = cell("066");
  ASSERT_TRUE(c.links);
  // Eight is 1 way back, 3 use links and 4 item links, at indexes 0, 1 to 3 and 4 to 7. The loops
  // below rely on these offsets.
  ASSERT_EQ(c.links->size(), 8u);
  const Link& back = link("066", 0);
  EXPECT_EQ(back.action.str(), "назад");
  // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(back.pos, (Vec2{0.26f, -0.63f}));
  EXPECT_EQ(back.sound.str(), "Door");

  const Strings uses{"2-бита", "2-граната", "2-ключ-зеленый"};
  const Strings useTargets{"066-b", "066-b2", "066-а"};
  for (std::size_t i = 0; i < uses.size(); ++i) {
    const Link& l = link("066", 1 + i);
    EXPECT_EQ(l.action.str(), "действие");
    EXPECT_EQ(l.itemNameUse.str(), uses[i]);
    EXPECT_EQ(l.target.str(), useTargets[i]);
    ASSERT_TRUE(c.items);
    // A use link finds its object by name within the same cell, so the name must match exactly;
    // the object's place in the list is free.
    EXPECT_TRUE(std::any_of(c.items->begin(), c.items->end(), [&](const ItemShowed& o) {
      return o.name.str() == uses[i];
    })) << uses[i];
  }
  EXPECT_EQ(link("066", 3).noitems, Strings{"2-ключ-зеленый"});

  const Strings words{"2-доллар", "2-монетка-серая", "2-письмо", "2-монетка-золотая"};
  const Strings targets{"087", "072", "071", "066-c"};
  for (std::size_t i = 0; i < words.size(); ++i) {
    const Link& l = link("066", 4 + i);
    EXPECT_EQ(l.action.str(), words[i]);
    EXPECT_EQ(l.target.str(), targets[i]);
    // The action word doubles as the one required item, so renaming an item means changing both.
    EXPECT_EQ(l.items, Strings{words[i]});
  }
  // Out is shorter than the link list: the three use targets and "066-c" are left out.
  EXPECT_EQ(c.Out, (Strings{"057", "087", "072", "071"}));
  EXPECT_FLOAT_EQ((*c.items)[2].Zrot, 314.6f);
}

TEST_F(Level2Content, Cell049bOffersItsNextLinkFirst) {
  EXPECT_EQ(link("049-b", 0).action.str(), "далее");
  EXPECT_EQ(link("049-b", 0).target.str(), "062");
  EXPECT_EQ(link("049-b", 1).action.str(), "2-монетка-золотая");
  // This link leads back to its own cell, and Out below does not list that loop.
  const Link& self = link("049-b", 2);
  EXPECT_EQ(self.itemNameUse.str(), "empty");
  EXPECT_EQ(self.target.str(), "049-b");
  EXPECT_EQ(cell("049-b").Out, (Strings{"049", "062"}));
}

TEST_F(Level2Content, CounterCell043) {
  const Cell& c = cell("043");
  ASSERT_TRUE(c.clocker);
  EXPECT_EQ(c.clocker->flagName.str(), "счетчикОК");
  EXPECT_EQ(c.clocker->tick, 0);
  EXPECT_EQ(c.clocker->tickMax, 3);
  const Link& left = link("043", 1);
  EXPECT_EQ(left.target.str(), "051");
  EXPECT_EQ(left.pos, (Vec2{-0.68f, -0.19f}));
  // The same flag name stands in the counter record and in this link, which ties the way out to
  // the counter.
  EXPECT_EQ(left.flags, Strings{"счетчикОК"});
  EXPECT_EQ(left.noitems, (Strings{"2-монетка-серая", "2-бита"}));
  EXPECT_EQ(link("043", 0).pos, (Vec2{0, -0.59f}));
}

TEST_F(Level2Content, CyrillicKeyPlaysTheLatinClip) {
  // The two bytes are the UTF-8 form of the Cyrillic letter, escaped so that it cannot be mistaken
  // for the Latin one. A hex escape swallows any hex digits after it, so add nothing behind it in
  // this literal.
  const std::string cyrillic = "066-\xD0\xB0";
  EXPECT_TRUE(cells.contains(cyrillic));
  EXPECT_FALSE(cells.contains("066-a"));
  EXPECT_EQ(cell(cyrillic).sound.str(), "066-a");
  EXPECT_EQ(cell(cyrillic).texture.str(), cyrillic);
  EXPECT_EQ(link("066", 3).target.str(), cyrillic);
}

// Repeated targets are dropped but different ones stay: the twins at links 2 and 3 of "091" give
// both "070" and "070-b".
TEST_F(Level2Content, OutDeviatesOnlyWhereWritten) {
  // Written: "085" is left to the side scene "077".
  EXPECT_EQ(cell("083").Out, (Strings{"068", "091", "077"}));
  EXPECT_EQ(cell("102").Out, Strings{"102"});
  // Unwritten: the link targets in link order, each once.
  EXPECT_EQ(cell("091").Out, (Strings{"083", "060", "070", "070-b", "038"}));
  EXPECT_EQ(cell("080").Out, (Strings{"115", "094"}));
}

TEST_F(Level2Content, VariantPictureAndRecordsOfSingleCells) {
  // Two cells share one picture, so the texture cannot be derived from the key here.
  EXPECT_EQ(cell("066-b2").texture.str(), "066-b");
  EXPECT_EQ(cell("066-b").texture.str(), "066-b");
  EXPECT_EQ(cell("070").think.str(), "2-граната");
  EXPECT_EQ(cell("070").thinkNoFlag.str(), "взорвал стену");
  EXPECT_EQ(cell("080").think.str(), "2-ключи");
  // This bubble has no flag attached, unlike the one in "070".
  EXPECT_TRUE(cell("080").thinkNoFlag.isNull());
  ASSERT_TRUE(cell("048").localizedItems);
  EXPECT_EQ((*cell("048").localizedItems)[0].key.str(), "TRASH");
  EXPECT_EQ((*cell("048").localizedItems)[0].pos, (Vec2{-152, -20}));
  ASSERT_TRUE(cell("077").localizedItems);
  EXPECT_EQ((*cell("077").localizedItems)[0].key.str(), "GETOUT");
  EXPECT_EQ((*cell("077").localizedItems)[0].pos, (Vec2{222, 217.7f}));
  const ItemShowed& wall = (*cell("091").items)[0];
  EXPECT_EQ(wall.pos, (Vec3{-5.41f, 280.8f, 0}));
  EXPECT_EQ(wall.flag.str(), "взорвал стену");
  const Link& skull = link("048", 3);
  EXPECT_EQ(skull.noflags, Strings{"вынес дверь"});
  EXPECT_EQ(skull.noitems, Strings{"2-череп"});
  EXPECT_EQ(skull.sound.str(), "Use");
}

// The two cells show both kinds of event. With flag unset the name is an item; with flag set it is
// one of the level's flags. In "089" the item event has inc set, while the flag, which starts
// true, has inc unset.
TEST_F(Level2Content, EventsOfTheResultCells) {
  const std::vector<Event>& e = *cell("115").events;
  ASSERT_EQ(e.size(), 4u);
  const Strings taken{"2-ключ-зеленый", "2-ключ-розовый", "2-ключ-серый", "2-ключ-синий"};
  for (std::size_t i = 0; i < taken.size(); ++i) {
    EXPECT_FALSE(e[i].flag);
    EXPECT_FALSE(e[i].inc);
    EXPECT_EQ(e[i].name.str(), taken[i]);
  }
  const std::vector<Event>& skull = *cell("089").events;
  ASSERT_EQ(skull.size(), 2u);
  EXPECT_FALSE(skull[0].flag);
  EXPECT_TRUE(skull[0].inc);
  EXPECT_EQ(skull[0].name.str(), "2-череп");
  EXPECT_TRUE(skull[1].flag);
  EXPECT_FALSE(skull[1].inc);
  EXPECT_EQ(skull[1].name.str(), "не брал череп");
  EXPECT_FALSE(cell("051").events);
}

}  // namespace
}  // namespace wobblix
