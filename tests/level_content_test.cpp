// level_content_test.cpp -- what every level's content is measured by: its
// size, its first and last cells, its record totals, its flags and the order
// of its key points. Each level's own tricky rows are in levelN_content_test.cpp.
#include "level_content.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <string>

namespace wobblix {
namespace {

using testing::Keys;

struct Facts {
  int level;
  std::size_t cells;
  const char* first;
  const char* last;
  std::size_t links;
  std::size_t objects;  // scene objects over all cells
  std::size_t flags;
  Keys keyPoints;      // in hint order
  Keys extraKeyCells;  // cells marked key that are no key point
};

// clang-format off
const Facts kLevels[] = {
    {1, 54, "000-1", "078", 100, 15, 17,
     {"003", "013", "002", "036", "033", "025-a", "015", "031", "054", "042", "063", "061", "041", "050",
      "055", "056", "078"},
     {}},
    {2, 42, "038", "102", 102, 12, 12,
     {"089", "074", "085", "049", "087", "071", "051", "072", "039", "084", "115", "102"},
     {}},
    {3, 110, "088", "121-c7", 196, 30, 26,
     {"127", "130", "154", "122", "141", "133", "099", "138", "120", "118-c", "111-2", "134", "146", "156",
      "112", "044"},
     {}},
    {4, 126, "160", "329", 211, 41, 34,
     {"219", "365", "241", "339", "281", "286", "371", "353", "387", "333", "361", "203", "269", "271",
      "248", "336", "318", "305", "191", "256", "228", "229", "159"},
     {"336-2"}},
};
// clang-format on

class LevelContent : public ::testing::TestWithParam<Facts>, protected testing::LevelData {
 protected:
  void SetUp() override { build(GetParam().level); }
};

TEST_P(LevelContent, SizeEndsAndRecordTotals) {
  const Facts& f = GetParam();
  ASSERT_EQ(cells.size(), f.cells);
  EXPECT_EQ(cells.at(0).first, f.first);
  EXPECT_EQ(cells.at(cells.size() - 1).first, f.last);
  std::size_t links = 0;
  std::size_t objects = 0;
  for (const auto& [key, c] : cells) {
    links += count(c.links);
    objects += count(c.items);
  }
  EXPECT_EQ(links, f.links);
  EXPECT_EQ(objects, f.objects);
  EXPECT_EQ(flags.size(), f.flags);
}

TEST_P(LevelContent, KeyPointsAreTheKeyCellsInHintOrderAllUnreached) {
  const Facts& f = GetParam();
  Keys written;
  for (const auto& [key, reached] : keyPoints) {
    written.push_back(key);
    EXPECT_FALSE(reached) << key;
  }
  EXPECT_EQ(written, f.keyPoints);
  // Every key point is a cell marked key, and no other cell is but the
  // level's few marked for another reason.
  Keys expected = f.keyPoints;
  expected.insert(expected.end(), f.extraKeyCells.begin(), f.extraKeyCells.end());
  Keys keyCells = cellsWhere([](const Cell& c) { return c.key; });
  std::sort(expected.begin(), expected.end());
  std::sort(keyCells.begin(), keyCells.end());
  EXPECT_EQ(keyCells, expected);
}

INSTANTIATE_TEST_SUITE_P(Levels, LevelContent, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<Facts>& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

}  // namespace
}  // namespace wobblix
