// shell_share_cut_test.cpp -- the rows a screenshot keeps
#include <gtest/gtest.h>

#include "shell/share_app.h"

namespace wobblix {
namespace {

// The cut is h * 0.1267 rounded down: 1080 gives 136.836 and so 136, 720 gives 91.224 and so 91.
// The 10000 and 20000 cases have whole products, where a rounding error just below would lose a
// row.
TEST(ShareCut, CutIsTheFloorOfTwelvePointSixSevenPercent) {
  const struct {
    int h;
    int cut;
  } cases[] = {{1080, 136}, {720, 91}, {10000, 1267}, {20000, 2534}, {1, 0}, {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(shell::shareCutRows(c.h), c.cut) << c.h;
}

TEST(ShareCut, KeepsTheTopRowsOfATopFirstFrame) {
  platform::Image frame;
  frame.width = 4;
  frame.height = 1080;
  frame.rgb.resize(4 * 1080 * 3);
  for (int y = 0; y < frame.height; ++y) {
    // The remainder keeps the row number within a byte while neighbouring rows still differ, so an
    // offset crop shows up in the values.
    for (int i = 0; i < 4 * 3; ++i) frame.rgb[(y * 4 * 3) + i] = static_cast<std::uint8_t>(y % 251);
  }
  const platform::Image shot = shell::cropForShare(frame, 4, 1080);
  ASSERT_EQ(shot.width, 4);
  // 1080 rows less the cut of 136.
  ASSERT_EQ(shot.height, 944);
  ASSERT_EQ(shot.rgb.size(), 4u * 944 * 3);
  EXPECT_EQ(shot.rgb.front(), 0);
  EXPECT_EQ(shot.rgb[943 * 12], 943 % 251) << "the last kept row is row 943 from the top";
}

TEST(ShareCut, AFrameTallerThanTheScreenIsMeasuredFromItsBottomEdge) {
  platform::Image frame;
  frame.width = 1;
  frame.height = 20;
  for (int y = 0; y < 20; ++y) frame.rgb.insert(frame.rgb.end(), 3, static_cast<std::uint8_t>(y));
  // A 10-row screen cuts 1 row: rows 1 to 9 from the bottom of the frame.
  const platform::Image shot = shell::cropForShare(frame, 1, 10);
  ASSERT_EQ(shot.height, 9);
  // Counted from the top, the bottom nine rows but one are rows 10 to 18.
  EXPECT_EQ(shot.rgb[0], 10);
  EXPECT_EQ(shot.rgb[8 * 3], 18);
}

TEST(ShareCut, JoinsTheCacheFolderWithOneSeparator) {
  EXPECT_EQ(shell::joinPath("/tmp/cache", "ShareImage.png"), "/tmp/cache/ShareImage.png");
  EXPECT_EQ(shell::joinPath("/tmp/cache/", "ShareImage.png"), "/tmp/cache/ShareImage.png");
  // An empty folder adds no separator, so the name stays relative.
  EXPECT_EQ(shell::joinPath("", "ShareImage.png"), "ShareImage.png");
}

}  // namespace
}  // namespace wobblix
