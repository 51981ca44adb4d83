// proof_findings_test.cpp -- what the solver found in the runtime, played back as a player would
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/console.h"
#include "engine/headless/headless_game.h"

namespace wobblix {
namespace {

class Host final : public app::ConsoleHost {
 public:
  Host() {
    std::string error;
    game_ = engine::HeadlessGame::create({}, &error);
    EXPECT_TRUE(game_) << error;
  }
  MainScript& game() override { return game_->game(); }
  void frame(float seconds) override { game_->frame(seconds); }
  void pressBack() override { game_->pressBack(); }

  void run(const std::vector<std::string>& commands) {
    for (const std::string& c : commands) {
      bool failed = false;
      const std::string answer = app::consoleCommand(*this, c, &failed);
      ASSERT_FALSE(failed) << c << ": " << answer << " in cell " << game().CurrCell.str();
    }
  }

 private:
  std::unique_ptr<engine::HeadlessGame> game_;
};

// In "135-b" the rope is used on the pipe before the arrow comes in; the
// arrow's timed call from "135-b" is still due when the player has ridden on
// into the lift cell, which has no links at all.
TEST(ProofFindings, AStaleNextCallPutsNoArrowIntoTheLift) {
  Host h;
  h.run({"press BtnPlay", "press BtnStartLvl3", "tap Btns[0]", "tap Btns[0]", "tap BtnPickUp", "frame 0.5",
         "tap Btns[0]", "tap Btns[0]", "tap Btns[2]", "tap BtnPickUp", "tap BtnItems[0]"});
  MainScript& g = h.game();
  ASSERT_EQ(g.CurrCell.str(), "130");
  h.run({"frame 0.5", "tap Btns[0]", "frame 0.5", "tap Btns[0]"});
  ASSERT_EQ(g.CurrCell.str(), "096-N");
  h.run({"frame 1"});
  EXPECT_FALSE(g.BtnNext->shownInTree());
  EXPECT_FALSE(g.Btns[0].obj->shownInTree());
  EXPECT_TRUE(g.LiftBtnsObj->shownInTree());
}

TEST(ProofFindings, ConsoleFramesAddUpToTheTimeAsked) {
  for (const char* wait : {"frame 0.5", "frame 1", "frame 1.5", "frame 2", "frame 3"}) {
    Host h;
    // Level 1 opens on a frame chain: the arrow comes after 0.5 s.
    h.run({"press BtnPlay", "press BtnStartLvl1", wait});
    EXPECT_TRUE(h.game().BtnNext->shownInTree()) << wait;
  }
  Host h;
  h.run({"press BtnPlay", "press BtnStartLvl1", "frame 0.49"});
  EXPECT_FALSE(h.game().BtnNext->shownInTree());
}

}  // namespace
}  // namespace wobblix
