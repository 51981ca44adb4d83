// engine_tween_test.cpp -- tween timing: forward, backward, reset, disable, styles
#include <gtest/gtest.h>

#include "engine/scene.h"

namespace wobblix::engine {
namespace {

using platform::TweenKind;

// An alpha tween from 1 to 0 over half a second, like the scene cross-fade.
class Fade : public ::testing::Test {
 protected:
  // Alpha uses only the first component of from and to. With these values alpha is 1 minus the
  // factor, and the factor grows by 0.2 for each 0.1 s.
  Fade() {
    TweenSpec setup;
    setup.from = {1, 0, 0};
    setup.to = {0, 0, 0};
    setup.duration = 0.5f;
    tween = &element.makeTween(TweenKind::Alpha, setup);
  }

  // The order of the members matters: element refers into scene, and the constructor body makes
  // the tween on element.
  Scene scene;
  SceneElement& element = scene.add("T1");
  ElementTween* tween;
};

TEST_F(Fade, NothingMovesUntilPlayed) {
  scene.advance(1);
  EXPECT_FLOAT_EQ(element.alpha(), 1);
  EXPECT_FALSE(tween->running());
}

// 0.25 s of 0.5 s gives factor 0.5 and alpha 0.5. The extra second at the end shows that the final
// value holds.
TEST_F(Fade, ForwardTakesItsDurationAndStops) {
  tween->playForward();
  scene.advance(0.25f);
  EXPECT_FLOAT_EQ(element.alpha(), 0.5f);
  EXPECT_TRUE(tween->running());
  scene.advance(0.25f);
  EXPECT_FLOAT_EQ(element.alpha(), 0);
  EXPECT_FALSE(tween->running());
  scene.advance(1);
  EXPECT_FLOAT_EQ(element.alpha(), 0);
}

TEST_F(Fade, BackwardRunsFromTheCurrentFactor) {
  tween->playForward();
  scene.advance(0.1f);  // factor 0.2
  tween->playBackward();
  scene.advance(0.05f);  // factor 0.1
  // Factor 0.2 less 0.05 / 0.5 leaves 0.1, hence alpha 0.9. Turning round does not jump to the end
  // first.
  EXPECT_NEAR(element.alpha(), 0.9f, 1e-5);
  scene.advance(0.05f);
  EXPECT_FLOAT_EQ(element.alpha(), 1);
  EXPECT_FALSE(tween->running());
}

// The factor is already 0, so the first step finishes the play, however short it is.
TEST_F(Fade, BackwardFromTheStartEndsAtOnce) {
  tween->playBackward();
  scene.advance(0.01f);
  EXPECT_FLOAT_EQ(element.alpha(), 1);
  EXPECT_FALSE(tween->running());
}

TEST_F(Fade, ResetPutsTheStartValueAndStops) {
  tween->playForward();
  scene.advance(0.4f);
  tween->resetToStart();
  // Checked before any advance: the reset itself writes the start value to the element.
  EXPECT_FLOAT_EQ(element.alpha(), 1);
  EXPECT_FALSE(tween->running());
  scene.advance(0.1f);
  EXPECT_FLOAT_EQ(element.alpha(), 1);
  tween->playForward();  // from the start again
  scene.advance(0.25f);
  // Had the factor stayed at 0.8, another 0.25 s would have run to the end and given alpha 0.
  EXPECT_FLOAT_EQ(element.alpha(), 0.5f);
}

TEST_F(Fade, DisablingFreezesAndEnablingGoesOn) {
  tween->playForward();
  scene.advance(0.1f);
  tween->setEnabled(false);
  EXPECT_FALSE(tween->running());
  scene.advance(1);
  // The second spent disabled does not count: alpha stays at 0.8, and 0.1 s after enabling brings
  // it to 0.6.
  EXPECT_NEAR(element.alpha(), 0.8f, 1e-5);
  tween->setEnabled(true);
  scene.advance(0.1f);
  EXPECT_NEAR(element.alpha(), 0.6f, 1e-5);
}

TEST_F(Fade, PlayingEnablesADisabledTween) {
  tween->setEnabled(false);
  tween->playForward();
  EXPECT_TRUE(tween->enabled());
  scene.advance(0.25f);
  EXPECT_FLOAT_EQ(element.alpha(), 0.5f);
}

TEST_F(Fade, AHiddenElementHoldsItsTween) {
  SceneElement& parent = scene.add("Panel");
  SceneElement& child = scene.add("Child", &parent);
  TweenSpec setup;
  setup.from = {0, 0, 0};
  setup.to = {1, 0, 0};
  setup.duration = 1;
  ElementTween& t = child.makeTween(TweenKind::Alpha, setup);
  t.resetToStart();
  t.playForward();
  // Hiding the parent is enough to hold the child's tween. Of the two half seconds only the shown
  // one counts, so alpha ends at 0.5 and not 1.
  parent.setShown(false);
  scene.advance(0.5f);
  EXPECT_FLOAT_EQ(child.alpha(), 0);
  parent.setShown(true);
  scene.advance(0.5f);
  EXPECT_FLOAT_EQ(child.alpha(), 0.5f);
}

TEST(TweenKinds, ScaleAndPositionDriveTheirProperty) {
  Scene scene;
  SceneElement& slot = scene.add("Slot");
  TweenSpec pop;
  pop.from = {0, 0, 1};
  pop.to = {1, 1, 1};
  pop.duration = 0.2f;
  ElementTween& scale = slot.makeTween(TweenKind::Scale, pop);
  TweenSpec move;
  move.from = {0, -720, 0};
  move.to = {0, 0, 0};
  move.duration = 0.4f;
  ElementTween& position = slot.makeTween(TweenKind::Position, move);
  scale.resetToStart();
  EXPECT_EQ(slot.localScale(), (Vec3{0, 0, 1}));
  scale.playForward();
  position.playForward();
  scene.advance(0.1f);
  EXPECT_FLOAT_EQ(slot.localScale().x, 0.5f);
  // Both tweens share the step but keep their own durations: 0.1 / 0.2 puts scale at 0.5, while
  // 0.1 / 0.4 covers a quarter of the way from -720, leaving -540.
  EXPECT_FLOAT_EQ(slot.localPosition().y, -540);
  EXPECT_EQ(slot.tween(TweenKind::Alpha), nullptr);
}

TEST(TweenStyles, PingPongAndLoopNeverStop) {
  Scene scene;
  SceneElement& e = scene.add("Hand");
  TweenSpec setup;
  setup.from = {0, 0, 0};
  setup.to = {0, 10, 0};
  setup.duration = 1;
  setup.style = TweenStyle::PingPong;
  // Starts the tween without a call to playForward.
  setup.playing = true;
  ElementTween& bob = e.makeTween(TweenKind::Position, setup);
  scene.advance(1.25f);
  // Time past an end is reflected, not lost: 1.25 becomes factor 0.75 going back. The next second
  // uses 0.75 to reach 0 and 0.25 to rise again, giving 2.5 and forward.
  EXPECT_FLOAT_EQ(e.localPosition().y, 7.5f);
  EXPECT_FALSE(bob.forward());
  scene.advance(1.0f);
  EXPECT_FLOAT_EQ(e.localPosition().y, 2.5f);
  EXPECT_TRUE(bob.forward());
  EXPECT_TRUE(bob.running());

  setup.style = TweenStyle::Loop;
  SceneElement& f = scene.add("Spinner");
  f.makeTween(TweenKind::Position, setup);
  scene.advance(1.25f);
  // Loop wraps where ping-pong reflects: 1.25 becomes 0.25, so y is 2.5.
  EXPECT_FLOAT_EQ(f.localPosition().y, 2.5f);
}

TEST(TweenTiming, DelayHoldsTheStartOfEveryPlay) {
  Scene scene;
  SceneElement& e = scene.add("Buttons");
  TweenSpec setup;
  setup.from = {0, 0, 0};
  setup.to = {1, 0, 0};
  setup.duration = 0.5f;
  setup.delay = 0.2f;
  ElementTween& t = e.makeTween(TweenKind::Alpha, setup);
  t.resetToStart();
  t.playForward();
  scene.advance(0.2f);
  // The first 0.2 s is used up by the delay alone; the next 0.25 s is half of the duration.
  EXPECT_FLOAT_EQ(e.alpha(), 0);
  scene.advance(0.25f);
  EXPECT_FLOAT_EQ(e.alpha(), 0.5f);
}

struct CurveCase {
  Curve curve;
  float atHalf;
};

class Curves : public ::testing::TestWithParam<CurveCase> {};

TEST_P(Curves, StartAtZeroEndAtOne) {
  const CurveCase c = GetParam();
  EXPECT_NEAR(applyCurve(c.curve, 0), 0, 1e-6);
  EXPECT_NEAR(applyCurve(c.curve, 1), 1, 1e-6);
  EXPECT_NEAR(applyCurve(c.curve, 0.5f), c.atHalf, 1e-3);
}

// EaseIn and EaseOut mirror each other, so their middles add up to 1. EaseOutBack passes 1 before
// it settles, so a curve's result must not be taken to stay between 0 and 1.
INSTANTIATE_TEST_SUITE_P(All, Curves,
                         ::testing::Values(CurveCase{Curve::Linear, 0.5f}, CurveCase{Curve::EaseIn, 0.2929f},
                                           CurveCase{Curve::EaseOut, 0.7071f},
                                           CurveCase{Curve::EaseInOut, 0.5f},
                                           CurveCase{Curve::EaseOutBack, 1.0877f}));

}  // namespace
}  // namespace wobblix::engine
