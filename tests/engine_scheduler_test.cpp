// engine_scheduler_test.cpp -- timed calls and end-of-frame routines
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scheduler.h"
#include "host/headless_game.h"

namespace wobblix::engine {
namespace {

using HeadlessGame = host::HeadlessGame;

using Names = std::vector<std::string>;

// Drives a bare Scheduler by hand, without a game around it. Each frame() first moves the clock
// and then fires what is due, so a call whose time falls within a frame runs in that frame and not
// one later.
class Timed : public ::testing::Test {
 protected:
  // One frame of that length; returns what ran in it.
  Names frame(double seconds) {
    Names ran;
    scheduler.advance(seconds);
    scheduler.fireDue([&](const std::string& name) { ran.push_back(name); });
    return ran;
  }

  Scheduler scheduler;
};

TEST_F(Timed, ACallFiresInTheFrameThatReachesItsTime) {
  scheduler.invoke("DelayNext", 0.5);
  // 29 frames of 1/60 s reach 0.483 s, short of 0.5; the 30th reaches it. Rounding in the summed
  // time must not push the call into a 31st frame.
  for (int i = 0; i < 29; ++i) EXPECT_TRUE(frame(1.0 / 60).empty()) << "frame " << i + 1;
  EXPECT_EQ(frame(1.0 / 60), Names{"DelayNext"});
  EXPECT_EQ(scheduler.pendingInvokes(), 0u);
  EXPECT_TRUE(frame(1).empty());
}

TEST_F(Timed, DueCallsRunEarliestFirstTiesInOrderAsked) {
  scheduler.invoke("late", 0.3);
  scheduler.invoke("first", 0.1);
  scheduler.invoke("second", 0.1);
  scheduler.invoke("never", 5);
  // The order goes by due time, not by asking: "late" was asked first but is due last. "never",
  // due at 5 s, stays pending after one second.
  EXPECT_EQ(frame(1), (Names{"first", "second", "late"}));
  EXPECT_EQ(scheduler.pendingInvokes(), 1u);
}

TEST_F(Timed, ZeroDelayWaitsForTheNextFrame) {
  scheduler.invoke("now", 0);
  // Even a frame of no length fires it; what counts is that invoke() itself runs nothing. A
  // negative delay behaves like zero.
  EXPECT_EQ(frame(0), Names{"now"});
  scheduler.invoke("negative", -1);
  EXPECT_EQ(frame(0.016), Names{"negative"});
}

TEST_F(Timed, CancelDropsEveryPendingCall) {
  scheduler.invoke("DelayNext", 0.5);
  scheduler.invoke("DelayNext", 10);
  scheduler.cancelInvokes();
  EXPECT_TRUE(frame(20).empty());
}

TEST_F(Timed, ACallAskedWhileFiringWaitsACancelFromOneDropsTheRest) {
  scheduler.invoke("a", 0.1);
  scheduler.invoke("b", 0.2);
  Names ran;
  scheduler.advance(1);
  scheduler.fireDue([&](const std::string& name) {
    ran.push_back(name);
    if (name == "a") {
      scheduler.invoke("again", 0);
      // By now "b" is due as well and "again" is queued; the cancel drops both. "after-cancel" is
      // asked later and survives, but has to wait for the next fireDue() even with no delay.
      scheduler.cancelInvokes();
      scheduler.invoke("after-cancel", 0);
    }
  });
  EXPECT_EQ(ran, Names{"a"});
  EXPECT_EQ(frame(0), Names{"after-cancel"});
}

TEST_F(Timed, EndOfFrameRoutinesRunOnceRoutinesTheyQueueWait) {
  Names ran;
  scheduler.atEndOfFrame([&] {
    ran.push_back("capture");
    // Queued while the routines are running. It must wait for the next runEndOfFrame(), or a
    // routine that queues itself again would never let the frame end.
    scheduler.atEndOfFrame([&] { ran.push_back("next frame"); });
  });
  scheduler.runEndOfFrame();
  EXPECT_EQ(ran, Names{"capture"});
  scheduler.runEndOfFrame();
  EXPECT_EQ(ran, (Names{"capture", "next frame"}));
  scheduler.runEndOfFrame();
  EXPECT_EQ(ran.size(), 2u);
}

// Through a whole game: time moves only with frames, and a timed call of a
// name the game lacks is logged, not lost silently.
TEST(TimedInGame, CallsFireThroughFramesAndUnknownNamesAreLogged) {
  std::string error;
  auto game = HeadlessGame::create({}, &error);
  ASSERT_TRUE(game) << error;
  game->system().invoke("NoSuchHandler", 0.5f);
  game->run(0.49f);
  EXPECT_EQ(game->pendingTimedCalls(), 1u);
  // run(0.49f) stops after 29 whole frames, at 0.483 s, so this one brings the clock to 0.5 and
  // the call is due.
  game->frame(1.0f / 60);
  EXPECT_EQ(game->pendingTimedCalls(), 0u);
  ASSERT_FALSE(game->log().empty());
  EXPECT_NE(game->log().back().find("NoSuchHandler"), std::string::npos);
  EXPECT_NEAR(game->time(), 0.5, 1e-6);
}

TEST(TimedInGame, EndOfFrameRoutinesSeeTheFrameTimeAndTheBackKey) {
  std::string error;
  auto game = HeadlessGame::create({}, &error);
  ASSERT_TRUE(game) << error;
  std::vector<std::pair<float, bool>> seen;
  auto watch = [&] {
    game->system().atEndOfFrame(
        [&] { seen.emplace_back(game->system().frameTime(), game->system().backKeyPressed()); });
  };
  watch();
  game->pressBack();
  game->frame(0.1f);
  // A routine runs only once, so it is queued again for the second frame. That frame must no
  // longer see the back key, which counts for one frame only.
  watch();
  game->frame(0.2f);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::make_pair(0.1f, true));
  EXPECT_EQ(seen[1], std::make_pair(0.2f, false));
}

}  // namespace
}  // namespace wobblix::engine
