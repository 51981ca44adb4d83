// aids_game.h -- a headless game on the shipped layout, with the handles the
// hint and lift tests look at: the pointer's pivot, the help button, the log
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <iomanip>
#include <memory>
#include <string>

#include "content/level_writer.h"
#include "game/main_script.h"
#include "host/headless_game.h"

namespace wobblix::testing_aids {

class HintGame : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    headless = host::HeadlessGame::create({}, &error);
    ASSERT_NE(headless, nullptr) << error;
  }

  MainScript& g() { return headless->game(); }

  // From the menus into level n, with its music fade done.
  void startLevel(int n) {
    ASSERT_TRUE(g().RunHandler("BtnStartLvl" + std::to_string(n)));
    headless->run(1);
  }

  // Swaps the running level's cells for a small map written by `write`,
  // keeping the level's flags, pictures and screen, and stands the player in
  // `at`. Fixture cells should borrow a picture of the level (pic()).
  template <class Write>
  void useMap(const char* at, Write write) {
    g().CellsDic.clear();
    g().keyPointsDic.clear();
    LevelWriter w(g().CellsDic, g().keyPointsDic);
    write(w);
    g().CurrCell = at;
    g().UpdateBtns(at);
  }

  // What granting a hint does, seen in the next frame.
  void grantHint() {
    g().Help2_ShareOk();
    headless->frame(1.0f / 60);
  }

  // Takes the offered link at showedLinks index k the way a tap does.
  void press(int k) { g().CheckActionButton(k); }

  // Waits for the next button and taps it.
  void next() {
    headless->run(g().showedLinks.empty() ? 0.6f : g().showedLinks[0].delay + 0.1f);
    ASSERT_TRUE(headless->tap("BtnNext")) << "no next button in " << g().CurrCell.str();
  }

  platform::Element* pivot() {
    platform::Element* p = g().HelperTrans ? g().HelperTrans->parent() : nullptr;
    return p != nullptr ? p : g().HelperTrans;
  }
  bool pointerShown() { return g().HelperTrans != nullptr && g().HelperTrans->shown(); }

  // Whether the line was logged, at or after line number `since`.
  [[nodiscard]] bool logged(const std::string& line, std::size_t since = 0) const {
    const auto& log = headless->log();
    return std::find(log.begin() + static_cast<std::ptrdiff_t>(std::min(since, log.size())), log.end(),
                     line) != log.end();
  }

  std::unique_ptr<host::HeadlessGame> headless;
};

// The pivot stands exactly at (x, y, 0) turned by angle degrees: the spots
// are computed in single precision, so a float off by one unit is a fault.
inline ::testing::AssertionResult pivotAt(platform::Element* pivot, float x, float y, float angle) {
  if (pivot == nullptr) return ::testing::AssertionFailure() << "no pointer pivot";
  const Vec3 p = pivot->localPosition();
  const float a = pivot->rotation().z;
  if (p.x == x && p.y == y && p.z == 0 && a == angle) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure()
         << std::setprecision(9) << "pivot at (" << p.x << ", " << p.y << ", " << p.z << ") turned " << a
         << ", expected (" << x << ", " << y << ", 0) turned " << angle;
}

}  // namespace wobblix::testing_aids
