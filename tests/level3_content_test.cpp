// level3_content_test.cpp -- level 3 as built: counts, tricky rows, content invariants
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "level_content.h"

namespace wobblix {
namespace {

using testing::Keys;

using Level3Content = testing::OneLevel<3>;

// Pins level 3's content to literal values and then walks every cell to check the rules that tie
// its records together. Most tests either gather keys with cellsWhere(), which keeps build order,
// or look up one row through cell() and link(). The level is written afresh before each test, so
// the tests can run in any order. The helper here reads an absent list as size 0, which lets
// limits and exact sizes be checked without a separate test for presence.
std::size_t sizeOf(const auto& list) {
  return list ? list->size() : 0;
}

// The lists must follow build order, so moving a cell in the content can fail this test even when
// no record changed. Presence is what counts for lists: one that exists but is empty would still
// put its cell here.
TEST_F(Level3Content, WhichCellsHoldWhichRecords) {
  EXPECT_EQ(
      cellsWhere([](const Cell& c) { return c.items.has_value(); }),
      (Keys{"101",   "139", "117", "117-b", "135", "156", "104", "137",    "092",   "131", "145", "145-b",
            "123-a", "123", "095", "096-2", "107", "119", "116", "121-c6", "096-3", "129", "098", "118"}));
  EXPECT_EQ(cellsWhere([](const Cell& c) { return c.events.has_value(); }),
            (Keys{"111-2", "134", "127", "130", "146", "156", "112-b", "112-b2", "093", "105", "122", "154",
                  "099", "141", "133", "120", "129-c", "138", "118-c"}));
  EXPECT_EQ(cellsWhere([](const Cell& c) { return !c.think.empty(); }), (Keys{"101"}));
  EXPECT_EQ(cellsWhere([](const Cell& c) { return !c.thinkPosStr.empty(); }), (Keys{"139", "132", "146"}));
  EXPECT_EQ(cellsWhere([](const Cell& c) { return c.localizedItems.has_value(); }), (Keys{"145"}));
  EXPECT_EQ(cellsWhere([](const Cell& c) { return !c.lift.empty(); }), (Keys{"096-N"}));
  EXPECT_EQ(cellsWhere([](const Cell& c) { return c.end.str() == "die"; }), (Keys{"124"}));
  EXPECT_EQ(cellsWhere([](const Cell& c) { return c.end.str() == "end"; }), (Keys{"158"}));
  // Repeats the two searches above without naming a word, so a cell with a third kind of ending
  // cannot go unnoticed.
  EXPECT_EQ(cellsWhere([](const Cell& c) { return !c.end.empty(); }), (Keys{"124", "158"}));
  // One predicate covers three record kinds; an empty result proves that the level uses none of
  // them.
  EXPECT_EQ(cellsWhere([](const Cell& c) { return c.activeItem || c.clocker || c.eventsDic; }), Keys{});
}

TEST_F(Level3Content, HelpIsOfferedOnlyAtTwoKeyCells) {
  // Both marks are needed to be listed. The lift cell "096-N" has help set but is missing here
  // because it is not marked key.
  EXPECT_EQ(cellsWhere([](const Cell& c) { return c.key && c.help; }), (Keys{"156", "112"}));
  for (const char* k : {"124", "112-b", "158"}) {
    EXPECT_FALSE(cell(k).key || cell(k).help) << k;
  }
}

// Checks 13 of the level's 26 flags by name. Opposite pairs start at opposite values, such as the
// two about the ladder.
TEST_F(Level3Content, FlagsStartAsTheStoryNeeds) {
  struct Start {
    const char* flag;
    bool value;
  };
  for (const Start& s :
       {Start{"одел рубашку", true}, Start{"одел штаны", true}, Start{"бежит", false},
        Start{"не отпиздил каской", true}, Start{"не исп горелку", true}, Start{"ключ воткнут", false},
        Start{"плита не падала", true}, Start{"плита упала", false}, Start{"монетки нет", true},
        Start{"не брал лестницу", true}, Start{"брал лестницу", false}, Start{"bomb", false},
        Start{"BOOM", false}}) {
    const bool* v = flags.find(s.flag);
    // find() gives null for an unknown name, so this must stop the test before the value is read.
    ASSERT_NE(v, nullptr) << s.flag;
    EXPECT_EQ(*v, s.value) << s.flag;
  }
  EXPECT_EQ(flags.at(0).first, "одел рубашку");
  // Index 25 is the last of the 26 flags, so a flag appended after it has to be matched by a
  // change in the shared table of totals.
  EXPECT_EQ(flags.at(25).first, "BOOM");
}

// The lift has no link list at all; its destinations appear only in Out, as "109" and the eight
// arrival cells.
TEST_F(Level3Content, LiftCellHasNoLinksAndListsTheFloors) {
  const Cell& lift = cell("096-N");
  EXPECT_FALSE(lift.links.has_value());
  EXPECT_EQ(lift.lift.str(), "ok");
  EXPECT_TRUE(lift.help);
  EXPECT_EQ(lift.Out,
            (Keys{"109", "096-L2", "096-L3", "096-L4", "096-L5", "096-L6", "096-L7", "096-L8", "096-L9"}));

  const Keys arrivals{"096-L2", "096-L3", "096-L4", "096-L5", "096-L6", "096-L7", "096-L8", "096-L9"};
  // Paired with arrivals by index: "096-L2" opens on "092", "096-L6" on "121-d" and "096-L9" on
  // "118". Both lists must grow together.
  const Keys floors{"092", "095", "113", "119", "121-d", "116", "129", "118"};
  for (std::size_t i = 0; i < arrivals.size(); ++i) {
    const Cell& c = cell(arrivals[i]);
    EXPECT_EQ(c.texture.str(), "096-L") << arrivals[i];
    ASSERT_EQ(sizeOf(c.links), 1u) << arrivals[i];
    EXPECT_EQ(link(arrivals[i], 0).action.str(), "далее");
    EXPECT_EQ(link(arrivals[i], 0).target.str(), floors[i]);
    EXPECT_EQ(link(arrivals[i], 0).sound.str(), "LiftOpen");
  }
}

TEST_F(Level3Content, BombRunCellsTickAndBoomLeadsToDeath) {
  EXPECT_EQ(cellsWhere([](const Cell& c) { return c.soundLoop.str() == "TickingClock"; }),
            (Keys{"146", "156", "112", "112-b", "112-b2", "112-c", "104", "093", "137", "105", "108", "147",
                  "149", "157", "153", "148"}));

  const Keys run{"104", "137", "108", "147", "149", "157", "153"};
  // This is the list above shifted by one: "104" leads to "137", "137" to "108", and so on until
  // "153" leads to "148". A cell put into the chain belongs in both lists.
  const Keys onward{"137", "108", "147", "149", "157", "153", "148"};
  for (std::size_t i = 0; i < run.size(); ++i) {
    const Link& safe = link(run[i], 0);
    // Link 0 is the way on and link 1 the explosion. They share one position and name the same
    // flag in opposite lists, so the flag decides which applies.
    const Link& boom = link(run[i], 1);
    EXPECT_EQ(safe.target.str(), onward[i]);
    EXPECT_EQ(safe.noflags, Keys{"BOOM"}) << run[i];
    EXPECT_EQ(boom.target.str(), "124");
    EXPECT_EQ(boom.flags, Keys{"BOOM"}) << run[i];
    EXPECT_EQ(safe.pos, boom.pos) << run[i];
    EXPECT_EQ(cell(run[i]).Out, Keys{onward[i]}) << "the explosion stays out of the hint graph";
  }

  ASSERT_TRUE(cell("112-b2").events);
  // The events list is optional, so its presence is asserted before it is dereferenced. This cell
  // and "112-b" differ in the bomb flag named by their second event.
  const std::vector<Event>& arm = *cell("112-b2").events;
  ASSERT_EQ(arm.size(), 3u);
  EXPECT_EQ(arm[1].name.str(), "bomb_09");
  EXPECT_TRUE(arm[1].flag && arm[1].inc);
  ASSERT_TRUE(cell("112-b").events);
  EXPECT_EQ((*cell("112-b").events)[1].name.str(), "bomb_04");
}

TEST_F(Level3Content, TrickyRows) {
  // Far below the screen: the button is hidden but the link stays offered.
  EXPECT_EQ(link("156", 0).action.str(), "назад");
  EXPECT_EQ(link("156", 0).pos, (Vec2{0.67f, -2.5f}));

  // Variant cells that borrow the picture of another key, in two cases from a different scene
  // number. "090" is the ordinary case, where texture and key agree.
  EXPECT_EQ(cell("116-b2").texture.str(), "129-b");
  EXPECT_EQ(cell("118-b2").texture.str(), "095-c");
  EXPECT_EQ(cell("112-b2").texture.str(), "112-b");
  EXPECT_EQ(cell("121-c7").texture.str(), "121-c");
  EXPECT_EQ(cell("090").texture.str(), "090");

  EXPECT_EQ(link("130", 0).delay, 2.0f);
  EXPECT_EQ(link("044", 0).delay, 2.0f);
  EXPECT_EQ(link("120", 0).delay, 2.0f);
  // "130" waits but its follow-up "130-b" does not, so a delay belongs to one link and not to a
  // group of cells.
  EXPECT_EQ(link("130-b", 0).delay, 0.0f);

  const Link& hat = link("090", 0);
  EXPECT_EQ(hat.noflags, Keys{"отпиздил каской"});
  EXPECT_EQ(hat.noitems, Keys{"3-каска"});
  EXPECT_FALSE(hat.flags || hat.items);

  // Two conditions meet on this link: the magnet is listed as required, and the flag about the
  // pliers is listed under noflags.
  const Link& magnet = link("095", 3);
  EXPECT_EQ(magnet.action.str(), "3-магнит");
  EXPECT_EQ(magnet.target.str(), "099");
  EXPECT_EQ(magnet.noflags, Keys{"брал пасатижи"});
  EXPECT_EQ(magnet.items, Keys{"3-магнит"});

  EXPECT_EQ(link("113", 2).pos, (Vec2{-0.34f, -0.07f}));
  // The two positions are close to mirrored but not equal in size, 0.34 against 0.36, so neither
  // can be computed from the other.
  EXPECT_EQ(link("113", 3).pos, (Vec2{0.36f, -0.07f}));

  EXPECT_EQ(cell("101").think.str(), "3-лестница-мини");
  EXPECT_EQ(cell("101").thinkNoFlag.str(), "поставил лестницу");
  EXPECT_EQ(cell("146").thinkPosStr.str(), "3-плоскогубцы");
  EXPECT_EQ(cell("146").thinkPos, (Vec2{74.7f, 285.6f}));

  // The size check also proves that the list is present, since an absent one reads as 0.
  ASSERT_EQ(sizeOf(cell("145").localizedItems), 1u);
  EXPECT_EQ((*cell("145").localizedItems)[0].key.str(), "WhereIsBoy");
  EXPECT_EQ((*cell("145").localizedItems)[0].pos, (Vec2{274.7f, 222.5f}));
}

TEST_F(Level3Content, SceneObjectsKeepTheirOddScalesAndTurns) {
  const ItemShowed& backdrop = (*cell("096-2").items)[0];
  EXPECT_EQ(backdrop.name.str(), "3-лифт-другой-фон");
  EXPECT_EQ(backdrop.scale, (Vec3{2.15f, 2, 0}));
  const ItemShowed& key = (*cell("096-3").items)[0];
  EXPECT_EQ(key.name.str(), "3-ключ-воткнутый");
  EXPECT_EQ(key.scale, (Vec3{0.5f, 1.5f, 0}));

  std::size_t flatObjects = 0;
  for (const auto& [k, c] : cells) {
    if (!c.items) continue;
    for (const ItemShowed& o : *c.items) flatObjects += o.scale.z == 0 ? 1 : 0;
  }
  // Exactly the two objects checked above have a z scale of 0, so a third one anywhere in the
  // level fails here.
  EXPECT_EQ(flatObjects, 2u);

  const ItemShowed& pliers = (*cell("095").items)[0];
  EXPECT_EQ(pliers.Zrot, 134.0f);
  EXPECT_EQ(pliers.pos, (Vec3{22.57f, 286.09f, 0}));

  const std::vector<ItemShowed>& heap = *cell("119").items;
  ASSERT_EQ(heap.size(), 3u);
  // The first two objects hang on opposite flags, while the third, named "empty", has no flag.
  EXPECT_EQ(heap[0].flag.str(), "не брал магнит");
  EXPECT_EQ(heap[1].flag.str(), "брал магнит");
  EXPECT_EQ(heap[2].name.str(), "empty");
  EXPECT_EQ(heap[2].Zrot, 0.0f);
  EXPECT_TRUE(heap[2].flag.isNull());
}

TEST_F(Level3Content, OutListsThatDifferFromTheLinks) {
  // Order counts in these rows: "119" lists "119-b" before "119-c", but "121-c4" has them the
  // other way round. The two ending cells, "124" and "158", list only themselves.
  struct Row {
    const char* cell;
    Keys out;
  };
  for (const Row& r : {
           Row{"090", {"117", "101", "135"}},
           Row{"135", {"090", "130-b", "130"}},
           Row{"156", {"146", "112"}},
           Row{"124", {"124"}},
           Row{"158", {"158"}},
           Row{"106", {"121-c", "092"}},
           Row{"095-c", {"121-c2", "095"}},
           Row{"119", {"119-b", "119-c", "133"}},
           Row{"121-c4", {"119-c", "119-b", "096-2", "109"}},
           Row{"129", {"098", "129-b"}},
           Row{"121-c5", {"129-b", "098", "096-2", "109"}},
       }) {
    EXPECT_EQ(cell(r.cell).Out, r.out) << r.cell;
  }
  // Rows written as "links": the link targets in link order, each once.
  EXPECT_EQ(cell("101").Out, (Keys{"090", "111", "111-2"}));
  EXPECT_EQ(cell("121-c3").Out, (Keys{"113-b", "113-c", "109"}));
}

// What the runtime relies on without checking.
TEST_F(Level3Content, ContentInvariantsHold) {
  // Every flag name read by a bubble, object or link goes through this look-up, because a misspelt
  // name would otherwise be just another string.
  auto flagExists = [&](const std::string& f) { return flags.contains(f); };
  for (const auto& [k, c] : cells) {
    SCOPED_TRACE(k);
    EXPECT_LE(sizeOf(c.links), 8u);
    EXPECT_LE(sizeOf(c.items), 4u);
    EXPECT_LE(sizeOf(c.events), 10u);
    const std::size_t labels = sizeOf(c.localizedItems);
    // Two labels are refused even though one and three are accepted.
    EXPECT_TRUE(labels == 0 || labels == 1 || labels == 3);
    EXPECT_FALSE(c.check);
    EXPECT_TRUE(c.In.isNull());
    // Fatal because Out is dereferenced next; a single cell without the list ends the whole walk.
    ASSERT_TRUE(c.Out.has_value());
    for (const std::string& o : *c.Out) EXPECT_TRUE(cells.contains(o)) << "Out " << o;
    if (!c.thinkNoFlag.empty()) {
      EXPECT_TRUE(flagExists(c.thinkNoFlag.str()));
    }
    if (c.items) {
      for (const ItemShowed& o : *c.items) {
        if (!o.flag.empty()) {
          EXPECT_TRUE(flagExists(o.flag.str())) << o.name.str();
        }
        EXPECT_EQ(o.pos.z, 0.0f);
      }
    }
    // Only link checks may follow this line. A check on the cell itself placed below would skip
    // cells without links, such as the lift.
    if (!c.links) continue;
    for (const Link& l : *c.links) {
      // "080" is accepted as a target even when this level has no cell of that key.
      EXPECT_TRUE(cells.contains(l.target.str()) || l.target.str() == "080") << "target " << l.target.str();
      for (const Names* names : {&l.flags, &l.noflags}) {
        if (!*names) continue;
        for (const std::string& f : **names) EXPECT_TRUE(flagExists(f)) << f;
      }
      // Only a link with the "next" word may wait; a delay on any other link fails.
      if (l.action.str() != "далее") {
        EXPECT_EQ(l.delay, 0.0f);
      }
      if (l.action.str() == "действие") {
        ASSERT_TRUE(c.items.has_value());
        const bool found = std::any_of(c.items->begin(), c.items->end(), [&](const ItemShowed& o) {
          // The object has to stand in the same cell as the link; one of that name elsewhere does
          // not help.
          return o.name.str() == l.itemNameUse.str();
        });
        EXPECT_TRUE(found) << "use link on " << l.itemNameUse.str();
      }
    }
  }
  for (const auto& [k, reached] : keyPoints) EXPECT_TRUE(cells.contains(k)) << k;
  // The walk does not look up flags named by events, so "bomb_04" and "bomb_09", used in the
  // events of "112-b" and "112-b2", are checked by name here.
  for (const char* f : {"bomb", "bomb_04", "bomb_09", "BOOM", "ключ воткнут", "бежит", "бежит2"}) {
    EXPECT_TRUE(flagExists(f)) << f;
  }
}

}  // namespace
}  // namespace wobblix
