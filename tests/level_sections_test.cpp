// level_sections_test.cpp -- what each shipped level's section says of it
// beyond its cells names the level's own items, cells and flags: a slip of
// the pen there silently switches a rule off
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "level_content.h"

namespace wobblix::testing {
namespace {

// One test per level number: build() fills the inherited cells and flags, and the test holds the
// names in that level's LevelSection against them and against the section's own item list. That
// list is checked first, because most later checks only ask whether a name is in it.
class ShippedSection : public ::testing::TestWithParam<int>, protected LevelData {
 protected:
  void SetUp() override { build(GetParam()); }
};

bool among(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

TEST_P(ShippedSection, NamesItsOwnItemsCellsAndFlags) {
  const int lvl = GetParam();
  // The pointer is dereferenced at once, so each number given to Values below needs a section.
  const LevelSection& s = *levelSection(lvl);
  const std::string prefix = std::to_string(lvl) + "-";

  EXPECT_NE(cells.find(s.firstCell), nullptr) << "first cell " << s.firstCell;
  EXPECT_FALSE(s.costume.empty());
  EXPECT_GE(s.tune, 1);
  EXPECT_LE(s.tune, 4);
  // Stops here when empty, since the prefix loop would pass without checking anything.
  ASSERT_FALSE(s.items.empty());
  // Searching back from position 0 can match only at the start: for level 2, "2-x" gives 0 but
  // "12-x" gives npos.
  for (const std::string& item : s.items) EXPECT_EQ(item.rfind(prefix, 0), 0u) << item;
  if (!s.heldItem.empty()) {
    EXPECT_TRUE(among(s.items, s.heldItem)) << s.heldItem;
  }
  for (const auto& [thought, items] : s.thoughts) {
    EXPECT_TRUE(among(s.items, thought)) << thought;
    EXPECT_GE(items.size(), 2u) << thought;
    for (const std::string& item : items) EXPECT_TRUE(among(s.items, item)) << thought << ": " << item;
    EXPECT_FALSE(cellsWhere([&](const Cell& c) { return c.think == thought; }).empty())
        << "no cell thinks of " << thought;
  }
  for (const std::string& item : s.spentOneByOne) EXPECT_TRUE(among(s.items, item)) << item;
  for (const auto& [flag, clip] : s.toggleSounds) {
    EXPECT_TRUE(flags.contains(flag)) << flag;
    // A known flag is not enough; some cell's active object must carry it too. activeItem is
    // tested first because a cell may have none.
    EXPECT_FALSE(
        cellsWhere([&](const Cell& c) { return c.activeItem && c.activeItem->flag == flag; }).empty())
        << "no active object toggles " << flag;
  }
  if (s.tutorial) {
    EXPECT_NE(cells.find(s.tutorial->cell), nullptr) << s.tutorial->cell;
    EXPECT_TRUE(among(s.items, s.tutorial->item)) << s.tutorial->item;
    EXPECT_TRUE(flags.contains(s.tutorial->flag)) << s.tutorial->flag;
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ShippedSection, ::testing::Values(1, 2, 3, 4),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace wobblix::testing
