// level4_content_test.cpp -- level 4 as built: its counts, tricky rows and the content invariants
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "level_content.h"

namespace wobblix {
namespace {

using Level4Content = testing::OneLevel<4>;

// Pins level 4's cells, in exact build order, and its unusual rows to literal values, then checks
// the rules that hold across the whole level. Each test gets a newly written level from the
// fixture and only reads it. The count() and strings() helpers turn an absent list into 0 or an
// empty list, so most checks need no presence test first. The last test also collects every link
// target during its walk and afterwards uses that set to show that the key points can be entered.
TEST_F(Level4Content, CellsComeInBuildOrder) {
  const std::vector<std::string> order = {
      "160",   "166",   "351",   "222",   "222-b", "229",   "273",   "273-a", "170",   "219",   "179",
      "199",   "199-b", "199-c", "199-d", "349-Y", "349-2", "365",   "206",   "319",   "319-b", "371",
      "345",   "314",   "353",   "172",   "172-2", "193",   "241",   "331",   "182",   "287",   "287-2",
      "287-b", "355",   "363",   "212",   "211",   "312",   "194",   "213",   "339",   "225",   "240",
      "240-b", "281",   "286",   "271",   "265",   "265-2", "341",   "198",   "359",   "387",   "283",
      "333",   "223",   "233",   "233-2", "361",   "379",   "391",   "195",   "195-2", "203",   "259",
      "223-b", "272-b", "238",   "243",   "249",   "257",   "269",   "293",   "343",   "368",   "402",
      "248",   "253",   "210",   "224",   "347",   "336",   "336-2", "295",   "318",   "305",   "358",
      "362",   "290",   "228-b", "228",   "268",   "268-b", "280",   "279",   "391-b", "291",   "191",
      "274",   "256",   "256-b", "338",   "374",   "393",   "383",   "270",   "270-b", "364",   "364-b",
      "394",   "397",   "398",   "398-b", "398-c", "399",   "399-b", "396",   "159",   "159-b", "159-c",
      "131",   "168-b", "133",   "389",   "329"};
  // The number stands apart from the list on purpose of coverage: the loop runs over order only
  // and would say nothing about cells beyond its end. Adding a cell therefore means changing both.
  ASSERT_EQ(cells.size(), 126u);
  for (std::size_t i = 0; i < order.size(); ++i) EXPECT_EQ(cells.at(i).first, order[i]) << "cell #" << i;
}

TEST_F(Level4Content, CountsOfEveryKindOfRecord) {
  std::size_t cellsWithObjects = 0, cellsWithEvents = 0, actives = 0;
  std::size_t bubbles = 0, thinkButtons = 0, labels = 0, cellsWithLabels = 0, renames = 0;
  std::map<std::string, int> endings;
  for (const auto& [key, c] : cells) {
    // A comparison adds 1 or 0, so this counts cells with at least one object, while the labels
    // total below adds up the records themselves.
    cellsWithObjects += count(c.items) > 0;
    cellsWithEvents += count(c.events) > 0;
    actives += c.activeItem.has_value();
    bubbles += !c.think.empty();
    thinkButtons += !c.thinkPosStr.empty();
    labels += count(c.localizedItems);
    cellsWithLabels += count(c.localizedItems) > 0;
    renames += c.eventsDic.has_value();
    if (!c.end.empty()) ++endings[c.end.str()];
    // Checked inside the loop and not as a total, so that a failure names the cell.
    EXPECT_FALSE(c.clocker.has_value()) << key;
    EXPECT_TRUE(c.lift.empty()) << key;
  }
  EXPECT_EQ(cellsWithObjects, 26u);
  EXPECT_EQ(cellsWithEvents, 28u);
  EXPECT_EQ(actives, 1u);
  EXPECT_EQ(bubbles, 0u);
  EXPECT_EQ(thinkButtons, 2u);
  // Four labels in two cells: three in "329" and one in "168-b".
  EXPECT_EQ(labels, 4u);
  EXPECT_EQ(cellsWithLabels, 2u);
  EXPECT_EQ(renames, 2u);
  const std::map<std::string, int> expectedEndings = {
      {"gameover", 2}, {"end4", 1}, {"end4-b", 1}, {"end4-c", 1}, {"end4-d", 1}};
  // Comparing whole maps catches an unexpected ending word as well as a wrong count. Together they
  // make six ending cells.
  EXPECT_EQ(endings, expectedEndings);
}

TEST_F(Level4Content, CupsCellOffersOnlyItsThreeSpots) {
  const Cell& c = cell("199-d");
  // Exactly three links means that the cell offers no way back.
  ASSERT_EQ(count(c.links), 3u);
  const char* spots[] = {"empty", "empty2", "empty3"};
  const char* targets[] = {"349-2", "365", "349-Y"};
  for (std::size_t i = 0; i < 3; ++i) {
    const Link& l = (*c.links)[i];
    EXPECT_EQ(l.action.str(), "действие");
    EXPECT_EQ(l.itemNameUse.str(), spots[i]);
    EXPECT_EQ(l.target.str(), targets[i]);
    // Links and objects are both read at index i, so the spots must stand in the same order in
    // both lists.
    EXPECT_EQ((*c.items)[i].name.str(), spots[i]);
  }
  // Out names just the target of the middle spot; the other two outcomes stay out of it.
  EXPECT_EQ(strings(c.Out), std::vector<std::string>{"365"});
  // The two losing cups are mirror images of each other.
  EXPECT_EQ(cell("349-Y").items->back().scale, (Vec3{-5.56, 2.66, 1}));
  EXPECT_EQ(cell("349-2").items->back().scale, (Vec3{5.56, 2.66, 1}));
  EXPECT_EQ(cell("349-2").texture.str(), "349");
}

TEST_F(Level4Content, PaperCellPutsItsNextLinkFirst) {
  const Cell& c = cell("272-b");
  ASSERT_EQ(count(c.links), 2u);
  // Position is the point of this test: "next" comes before the item link, and Out follows the
  // same order.
  EXPECT_EQ((*c.links)[0].action.str(), "далее");
  EXPECT_EQ((*c.links)[0].target.str(), "238");
  EXPECT_EQ((*c.links)[1].action.str(), "4-туалетная-бумага");
  EXPECT_EQ((*c.links)[1].target.str(), "269");
  EXPECT_EQ(strings((*c.links)[1].items), std::vector<std::string>{"4-туалетная-бумага"});
  EXPECT_EQ(strings(c.Out), (std::vector<std::string>{"238", "269"}));
}

TEST_F(Level4Content, FinaleCells) {
  const Cell& c133 = cell("133");
  ASSERT_EQ(count(c133.links), 2u);
  EXPECT_EQ((*c133.links)[0].action.str(), "налево");
  // An x of -3 is far outside the other link positions checked in this file, such as 0.82 in
  // "198". Keep it as written.
  EXPECT_EQ((*c133.links)[0].pos, (Vec2{-3, -0.6}));
  EXPECT_EQ((*c133.links)[1].itemNameUse.str(), "empty");
  // Two links but a single Out entry, so the list cannot be rebuilt from the links alone.
  EXPECT_EQ(strings(c133.Out), std::vector<std::string>{"389"});

  const Cell& c329 = cell("329");
  ASSERT_EQ(count(c329.localizedItems), 3u);
  const auto& labels = *c329.localizedItems;
  EXPECT_EQ(labels[0].key.str(), "FT1");
  EXPECT_EQ(labels[0].pos, (Vec2{-0.2, 259}));
  EXPECT_EQ(labels[1].key.str(), "FT2");
  EXPECT_EQ(labels[1].pos, (Vec2{-204, -183.24}));
  EXPECT_EQ(labels[2].key.str(), "FT3");
  EXPECT_EQ(labels[2].pos, (Vec2{331.2, -151.39}));
  for (const auto& l : labels) EXPECT_EQ(l.scale, (Vec2{1.3, 1.3}));
  ASSERT_EQ(count(c329.links), 1u);
  // No cell of this level has the key "080", so this link depends on the exception made for that
  // target in the invariants test.
  EXPECT_EQ((*c329.links)[0].target.str(), "080");
  // The invariants test allows a delay only on "next" links, so this one must keep that word.
  EXPECT_EQ((*c329.links)[0].delay, 10.0f);
  EXPECT_EQ(c329.end.str(), "end4-c");
  // The cell lists itself, because its only link target is not a cell and each Out entry has to be
  // one.
  EXPECT_EQ(strings(c329.Out), std::vector<std::string>{"329"});

  EXPECT_EQ(cell("131").end.str(), "end4");
  EXPECT_EQ(cell("168-b").end.str(), "end4-b");
  EXPECT_EQ(cell("159").end.str(), "end4-d");
  // Ten is also the upper limit that the invariants test sets for events, so this cell has no room
  // for another.
  EXPECT_EQ(count(cell("159").events), 10u);
}

TEST_F(Level4Content, RowsThatDepartFromTheUsualForm) {
  const Cell& gym = cell("210");
  // Out points to "345" although the first link goes to "343"; the two are written independently.
  EXPECT_EQ(strings(gym.Out), std::vector<std::string>{"345"});
  EXPECT_EQ((*gym.links)[0].target.str(), "343");

  const Cell& washroom = cell("198");
  // Eight is the most links a cell may have. Adding one here breaks the limit checked further
  // down.
  ASSERT_EQ(count(washroom.links), 8u);
  EXPECT_EQ(washroom.links->back().itemNameUse.str(), "4-мыло-в-кармане");
  EXPECT_EQ(washroom.links->back().pos, (Vec2{0.82, -0.2}));
  EXPECT_EQ(strings(washroom.Out),
            (std::vector<std::string>{"341", "283", "272-b", "223", "223-b", "343", "359"}));
  ASSERT_TRUE(washroom.activeItem.has_value());
  EXPECT_EQ(washroom.activeItem->flag.str(), "покажи воду");
  EXPECT_EQ(washroom.activeItem->activeItemsButtonPos, (Vec2{-650, 0}));

  EXPECT_EQ(cell("345").items->at(1).scale.z, 0.0f);
  // The keys use a hyphen but the pictures an underscore, so the texture name has to be written
  // out.
  EXPECT_EQ(cell("398-b").texture.str(), "398_b");
  EXPECT_EQ(cell("398-c").texture.str(), "398_c");
  EXPECT_EQ(cell("290").texture.str(), "290-b");
  // Both variants of the cell must carry the same replacement, "336" to "336-2", or they would
  // differ in where it leads.
  for (const char* key : {"233", "233-2"}) {
    ASSERT_TRUE(cell(key).eventsDic.has_value()) << key;
    EXPECT_EQ(cell(key).eventsDic->key.str(), "336");
    EXPECT_EQ(cell(key).eventsDic->changeTo.str(), "336-2");
  }
  EXPECT_EQ(cell("268").thinkPosStr.str(), "4-карта");
  EXPECT_EQ(cell("268").thinkPos, (Vec2{-184.9, 101.5}));
  EXPECT_EQ(cell("279").thinkPosStr.str(), "4-скотч");
  EXPECT_EQ(cell("279").thinkPos, (Vec2{272, -221}));
  EXPECT_EQ(count(cell("168-b").localizedItems), 1u);
}

TEST_F(Level4Content, FlagsStartWhereTheStoryStarts) {
  // The boy starts dressed and standing.
  const std::pair<const char*, bool> costume[] = {
      {"одел рубашку", true}, {"одел штаны", true}, {"бежит", false}, {"бежит2", false}};
  for (const auto& [name, start] : costume) {
    ASSERT_NE(flags.find(name), nullptr) << name;
    EXPECT_EQ(*flags.find(name), start) << name;
  }
  // A negated flag starts true, its positive twin false.
  for (const auto& [name, start] : flags) {
    // With a start position of 0, rfind matches only at the beginning, so a negation in the middle
    // of a name is ignored. The trailing space keeps longer words with the same first letters out.
    if (name.rfind("не ", 0) != 0) continue;
    EXPECT_TRUE(start) << name;
    // The prefix is measured in bytes, since its Cyrillic letters take more than one byte each in
    // UTF-8. A name without a positive twin gives null and is skipped.
    if (const bool* twin = flags.find(name.substr(std::string("не ").size()))) {
      EXPECT_FALSE(*twin) << name;
    }
  }
  // The safe key's flag exists but nothing ever sets it.
  for (const auto& [key, c] : cells) {
    for (const Event& e : c.events.value_or(std::vector<Event>{})) {
      // Either value of inc fails here, so clearing the flag is ruled out as much as setting it.
      // An item event with the same name would pass.
      EXPECT_FALSE(e.flag && e.name.str() == "не брал ключ от сейфа") << key;
    }
  }
}

TEST_F(Level4Content, KeepsTheContentInvariants) {
  auto flagExists = [&](const std::string& f) { return flags.contains(f); };
  // Filled while walking the links and read only after the walk, because a target may be met
  // before or after its own cell.
  std::set<std::string> targeted;
  for (const auto& [key, c] : cells) {
    EXPECT_LE(count(c.links), 8u) << key;
    EXPECT_LE(count(c.items), 4u) << key;
    EXPECT_LE(count(c.events), 10u) << key;
    const std::size_t labels = count(c.localizedItems);
    EXPECT_TRUE(labels == 0 || labels == 1 || labels == 3) << key;
    // An absent Out reads as an empty list and passes, so this checks the entries but not that the
    // list exists.
    for (const std::string& o : strings(c.Out)) EXPECT_TRUE(cells.contains(o)) << key << " Out " << o;
    if (!c.thinkNoFlag.empty()) {
      EXPECT_TRUE(flagExists(c.thinkNoFlag.str())) << key;
    }
    if (c.activeItem) {
      EXPECT_TRUE(flagExists(c.activeItem->flag.str())) << key;
    }
    for (const Event& e : c.events.value_or(std::vector<Event>{})) {
      // Without this mark the name belongs to an item, which is not in the flag table.
      if (e.flag) {
        EXPECT_TRUE(flagExists(e.name.str())) << key << " sets " << e.name.str();
      }
    }
    for (const ItemShowed& o : c.items.value_or(std::vector<ItemShowed>{})) {
      if (!o.flag.empty()) {
        EXPECT_TRUE(flagExists(o.flag.str())) << key << " object " << o.name.str();
      }
    }
    for (const Link& l : c.links.value_or(std::vector<Link>{})) {
      const std::string where = key + " -> " + l.target.str();
      targeted.insert(l.target.str());
      EXPECT_TRUE(cells.contains(l.target) || l.target.str() == "080") << where;
      for (const auto* list : {&l.flags, &l.noflags}) {
        for (const std::string& f : strings(*list)) EXPECT_TRUE(flagExists(f)) << where << " reads " << f;
      }
      if (l.action.str() == "действие") {
        // A missing object list becomes an empty one, so a use link in a cell without objects
        // fails below. The reference keeps the temporary alive to the end of the block.
        const auto& objs = c.items.value_or(std::vector<ItemShowed>{});
        const bool anchored = std::any_of(objs.begin(), objs.end(), [&](const ItemShowed& o) {
          return o.name.str() == l.itemNameUse.str();
        });
        EXPECT_TRUE(anchored) << where << " uses " << l.itemNameUse.str();
      } else {
        // The reverse rule: a link that is not a use link must leave the object name null.
        EXPECT_TRUE(l.itemNameUse.isNull()) << where;
      }
      if (l.action.str() != "далее") {
        EXPECT_EQ(l.delay, 0.0f) << where;
      }
    }
  }
  for (const auto& [key, reached] : keyPoints) {
    EXPECT_TRUE(cells.contains(key)) << key;
    // Being a cell is not enough for a key point; at least one link of the level has to lead to
    // it.
    EXPECT_TRUE(targeted.count(key)) << "no link enters key point " << key;
  }
  // "336-2" is marked key without being a key point, so the loop above does not cover it. It is
  // also the replacement named in "233" and "233-2".
  EXPECT_TRUE(targeted.count("336-2"));
}

}  // namespace
}  // namespace wobblix
