// engine_scene_test.cpp -- the scene graph: touchables in a subtree, sprites, placement, hit tests
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/localization.h"
#include "engine/scene.h"

namespace wobblix::engine {
namespace {

// Reduces a list of touchables to names in the order given, so one EXPECT_EQ checks membership and
// order together and a failure prints something readable. Each pointer is dereferenced, so the
// list must hold no null.
std::vector<std::string> names(const std::vector<platform::Element*>& elements) {
  std::vector<std::string> out;
  for (platform::Element* e : elements) out.push_back(e->name());
  return out;
}

// A slot container as the layout has it: numbered buttons with a face sprite.
class Container : public ::testing::Test {
 protected:
  // Gives the new element a 100 x 100 box, which is what makes shownTouchablesInTree() collect it;
  // no ButtonWidget is made. Without a parent argument it goes under the container. Tests keep the
  // returned reference while adding more elements, so the scene must not move elements when it
  // grows.
  SceneElement& button(const std::string& name, SceneElement* parent = nullptr) {
    SceneElement& b = scene.add(name, parent ? parent : &container);
    b.setBox(Vec2{100, 100});
    return b;
  }

  // Members are initialised in declaration order, and both root and container are made by adding
  // to the scene, so the scene has to stay declared first.
  Scene scene;
  SceneElement& root = scene.add("Root");
  SceneElement& container = scene.add("BtnsObj", &root);
};

TEST_F(Container, TouchablesComeInLayoutOrderWithTheContainerItself) {
  // The box puts the container itself into the result, ahead of its descendants. The other tests
  // leave it without one, so there only the buttons come back.
  container.setBox(Vec2{10, 10});
  button("0");
  SceneElement& group = scene.add("Group", &container);  // no box: not collected, its children are
  // "2" sits one level deeper but its group was added before "1", so a depth-first walk gives 0,
  // 2, 1; a walk level by level would give 0, 1, 2.
  button("2", &group);
  button("1");
  EXPECT_EQ(names(container.shownTouchablesInTree()), (std::vector<std::string>{"BtnsObj", "0", "2", "1"}));
}

TEST_F(Container, HiddenContainerOrParentYieldsNothing) {
  button("0");
  button("1");
  container.setShown(false);
  EXPECT_TRUE(container.shownTouchablesInTree().empty());
  // Shown again so that the second empty result can only come from the hidden root: being hidden
  // anywhere up the chain is enough, even when the element asked is itself shown.
  container.setShown(true);
  root.setShown(false);
  EXPECT_TRUE(container.shownTouchablesInTree().empty());
}

TEST_F(Container, HiddenButtonsAndTheirSubtreesAreSkipped) {
  button("0").setShown(false);
  SceneElement& group = scene.add("Group", &container);
  group.setShown(false);
  // "5" keeps its own shown flag and is dropped only because its group is hidden, while "0" is
  // dropped by its own flag.
  button("5", &group);
  button("1");
  EXPECT_EQ(names(container.shownTouchablesInTree()), (std::vector<std::string>{"1"}));
}

TEST_F(Container, TwoElementsOfOneNameBothComeTheLaterLast) {
  SceneElement& first = button("3");
  button("4");
  SceneElement& second = button("3");
  // The names are equal, so the elements are told apart by address. "4" lies between them at index
  // 1; the size is asserted first because the indexing below needs three entries.
  auto found = container.shownTouchablesInTree();
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[0], &first);
  EXPECT_EQ(found[2], &second);
}

TEST_F(Container, ASlotWithoutScaleTweenHasNone) {
  SceneElement& plain = button("0");
  SceneElement& popping = button("1");
  // Only this element gets the tween. Asking an element for a kind it lacks gives null, which
  // callers can use to tell the two sorts of slot apart.
  popping.makeTween(platform::TweenKind::Scale, TweenSpec{});
  EXPECT_EQ(plain.tween(platform::TweenKind::Scale), nullptr);
  EXPECT_NE(popping.tween(platform::TweenKind::Scale), nullptr);
}

TEST_F(Container, FirstSpriteIsFoundDepthFirstWhateverIsShown) {
  SceneElement& b = button("0");
  SceneElement& frame = scene.add("Frame", &b);
  SceneElement& face = scene.add("Face", &frame);
  face.makeSprite().setSprite("0-Up");
  // Unlike the touchables walk, the sprite search ignores the shown flag, so a hidden face is
  // still found.
  face.setShown(false);
  // This sprite is a direct child of the button, shallower than Face but added after Frame. A
  // search level by level would return it; depth first goes through Frame to Face before reaching
  // it.
  scene.add("Later", &b).makeSprite();
  ASSERT_NE(b.firstSpriteInTree(), nullptr);
  EXPECT_EQ(b.firstSpriteInTree()->spriteName(), "0-Up");
  EXPECT_EQ(scene.add("Bare", &root).firstSpriteInTree(), nullptr);
}

TEST(ScenePlacement, WorldUnitIsHalfTheScreenHeight) {
  Scene scene;
  SceneElement& e = scene.add("E");
  // One world unit is 360 pixels, half of a 720 pixel high screen, on both axes: x = 1 x 360 and y
  // = -0.68 x 360 = -244.8.
  e.setWorldPosition({1, -0.68f, 0});
  EXPECT_FLOAT_EQ(e.localPosition().x, 360);
  EXPECT_FLOAT_EQ(e.localPosition().y, -244.8f);
}

TEST(ScenePlacement, WorldPositionGoesThroughTheParentChain) {
  Scene scene;
  SceneElement& a = scene.add("A");
  // A's offset and scale place B's origin at (100 + 2 x -20, 50 + 2 x 0) = (60, 50) on the screen.
  // The target (180, 90) is then (120, 40) away from it, (60, 20) after dividing by the scale, and
  // (20, -60) after the turn back.
  a.setLocalPosition({100, 50, 0});
  a.setLocalScale({2, 2, 1});
  SceneElement& b = scene.add("B", &a);
  b.setLocalPosition({-20, 0, 0});
  b.setZRotation(90);
  SceneElement& c = scene.add("C", &b);

  c.setWorldPosition({0.5f, 0.25f, 0});
  // In screen pixels (180, 90): relative to B's origin (60, 50), unscaled by
  // 2 and turned back by 90 degrees: (20, -60).
  EXPECT_NEAR(c.localPosition().x, 20, 1e-3);
  EXPECT_NEAR(c.localPosition().y, -60, 1e-3);
  // Reading the position back runs the chain the other way, from local to world, so the two
  // conversions must be inverses of each other within float rounding.
  const Vec3 w = c.worldPosition();
  EXPECT_NEAR(w.x, 0.5f, 1e-5);
  EXPECT_NEAR(w.y, 0.25f, 1e-5);
}

TEST(ScenePlacement, ZRotationKeepsTheOtherAngles) {
  Scene scene;
  SceneElement& e = scene.add("E");
  e.setRotation({10, 20, 30});
  // Only the third angle is replaced, 30 by 45; the x and y angles set before must survive.
  e.setZRotation(45);
  EXPECT_EQ(e.rotation(), (Vec3{10, 20, 45}));
}

TEST(ScenePlacement, UnderASquashedParentTheElementStays) {
  Scene scene;
  SceneElement& slot = scene.add("Slot");
  // With a zero scale in x and y every local point lands on the same spot, so no local position
  // can reach a world target and the conversion has no inverse.
  slot.setLocalScale({0, 0, 1});
  SceneElement& face = scene.add("Face", &slot);
  face.setLocalPosition({5, 6, 0});
  // The call must leave the old local position alone here, instead of storing an infinity or NaN
  // from dividing by zero.
  face.setWorldPosition({1, 1, 0});
  EXPECT_EQ(face.localPosition(), (Vec3{5, 6, 0}));
}

TEST(SceneTree, AlphaShownAndPathsFollowTheParents) {
  Scene scene;
  SceneElement& a = scene.add("A");
  SceneElement& b = scene.add("B", &a);
  SceneElement& c = scene.add("C", &b);
  a.setAlpha(0.5f);
  c.setAlpha(0.5f);
  // Alphas multiply down the chain: 0.5 of A, 1 of B, which was not changed, and 0.5 of C make
  // 0.25.
  EXPECT_FLOAT_EQ(c.alphaInTree(), 0.25f);
  b.setShown(false);
  // shown() is the element's own flag and stays true when a parent is hidden; shownInTree() also
  // asks the parents.
  EXPECT_TRUE(c.shown());
  EXPECT_FALSE(c.shownInTree());
  EXPECT_EQ(c.path(), "A/B/C");
  EXPECT_EQ(c.parent(), &b);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(scene.find("A/B/C"), &c);
  // A path must name every step. C is below A, but leaving out B finds nothing.
  EXPECT_EQ(scene.find("A/C"), nullptr);
}

TEST(SceneTree, HitTestTakesTheTopmostShownBox) {
  Scene scene;
  SceneElement& under = scene.add("Under");
  under.setBox(Vec2{200, 200});
  SceneElement& over = scene.add("Over");
  over.setLocalPosition({50, 0, 0});
  over.setBox(Vec2{40, 40});
  // This point lies in both boxes, and Over wins because it was added later. Once Over is hidden,
  // the same point falls through to Under.
  EXPECT_EQ(scene.hitTest({50, 10}), &over);
  EXPECT_EQ(scene.hitTest({-50, 10}), &under);
  EXPECT_EQ(scene.hitTest({300, 0}), nullptr);
  over.setShown(false);
  EXPECT_EQ(scene.hitTest({50, 10}), &under);
}

// A menu under an open panel: the panel's text has no box, the menu's
// button below it does, and so does the flag beside the panel.
TEST(SceneTree, AShownModalTakesEveryHit) {
  Scene scene;
  SceneElement& play = scene.add("BtnPlay");
  play.setBox(Vec2{300, 100});
  SceneElement& flag = scene.add("Flag");
  flag.setLocalPosition({560, 300, 0});
  flag.setBox(Vec2{80, 60});
  SceneElement& panels = scene.add("Panels");
  panels.setLocalPosition({0, 100, 0});
  SceneElement& panel = scene.add("Exit2Panel", &panels);
  // The panel gets no box of its own. Being modal is what makes it take the hits that none of its
  // own buttons claims.
  panel.setModal(Color{0, 0, 0, 0.5f});
  scene.add("Text", &panel);
  SceneElement& yes = scene.add("BtnOK", &panel);
  yes.setLocalPosition({-100, -100, 0});
  yes.setBox(Vec2{100, 60});
  SceneElement& banner = scene.add("Banner");  // later in layout order, outside the panel
  // Same place and size as the flag, and added after it, so without a modal the banner wins there.
  // The modal has to beat it all the same, although the banner comes later in layout order.
  banner.setLocalPosition({560, 300, 0});
  banner.setBox(Vec2{80, 60});

  // A hidden modal must not block: the hits go to the boxes as if the panel were not there.
  panel.setShown(false);
  EXPECT_EQ(scene.topModal(), nullptr);
  EXPECT_EQ(scene.hitTest({0, 0}), &play);
  EXPECT_EQ(scene.hitTest({560, 300}), &banner);

  panel.setShown(true);
  EXPECT_EQ(scene.topModal(), &panel);
  EXPECT_EQ(scene.hitTest({0, 0}), &panel) << "the panel's text over the menu button";
  EXPECT_EQ(scene.hitTest({560, 300}), &panel) << "the flag and the banner beside the panel";
  // The button's local (-100, -100) under Panels at (0, 100) puts its centre at (-100, 0) on the
  // screen.
  EXPECT_EQ(scene.hitTest({-100, 0}), &yes) << "the panel's own button, placed under its parent";
  // Hidden through its parent, it takes nothing.
  panels.setShown(false);
  EXPECT_EQ(scene.topModal(), nullptr);
  EXPECT_EQ(scene.hitTest({0, 0}), &play);
}

TEST(SceneTree, ASpriteNameCanFollowTheLanguage) {
  Scene scene;
  Localization texts;
  std::string error;
  ASSERT_TRUE(texts.loadText(R"({"languages": ["English", "French"], "texts": {}})", "t.json", &error))
      << error;
  scene.setTexts(&texts);
  SpriteWidget& flag = scene.add("Flag").makeSprite();
  flag.setSprite("flag-{language}");
  EXPECT_EQ(flag.drawnName(), "flag-English");
  // The sprite is not set again after the change, so {language} has to be filled in when the name
  // is asked for, not when it is set.
  texts.setLanguage("French");
  EXPECT_EQ(flag.drawnName(), "flag-French");
  EXPECT_EQ(flag.spriteName(), "flag-{language}") << "what the game reads is what was set";
  flag.setSprite("0-Up");
  EXPECT_EQ(flag.drawnName(), "0-Up");
}

TEST(SceneButtons, PressRunsTheHandlerOnlyWhenEnabled) {
  Scene scene;
  std::vector<std::string> ran;
  std::vector<std::string> log;
  // The runner's result tells the button whether the name was known. A false must end in a log
  // line, checked below with a name this runner refuses.
  scene.setHandlerRunner([&](std::string_view name) {
    if (name != "BtnPlay") return false;
    ran.emplace_back(name);
    return true;
  });
  scene.setLog([&](std::string_view line) { log.emplace_back(line); });
  ButtonWidget& b = scene.add("Play").makeButton();
  b.setOnPress("BtnPlay");
  b.press();
  b.setEnabled(false);
  // Pressed while disabled, so the runner is not asked and ran stays at one entry.
  b.press();
  EXPECT_EQ(ran.size(), 1u);

  b.setEnabled(true);
  b.setOnPress("NoSuchHandler");
  b.press();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("NoSuchHandler"), std::string::npos);

  int calls = 0;
  // A function set as handler replaces the name: the runner is not called for it, so ran keeps its
  // size.
  b.setOnPress([&] { ++calls; });
  b.press();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(ran.size(), 1u);
}

TEST(SceneButtons, DefaultColourEasesUnlessRefreshed) {
  Scene scene;
  ButtonWidget& b = scene.add("Lift").makeButton();
  // The true puts the colour in place at once. With false, as below, the shown colour starts from
  // the old one and moves there only as the scene advances.
  b.setDefaultColor({1, 0, 0, 0}, true);
  EXPECT_EQ(b.currentColor(), (Color{1, 0, 0, 0}));
  b.setDefaultColor({1, 0, 0, 0.24f}, false);
  EXPECT_EQ(b.currentColor().a, 0);
  // Half the ease time gives half the way in a straight line, from 0 to 0.12 of 0.24. The next
  // step goes past the end of the ease and must stop at 0.24, not overshoot.
  scene.advance(kButtonColorEaseSeconds / 2);
  EXPECT_NEAR(b.currentColor().a, 0.12f, 1e-5);
  scene.advance(kButtonColorEaseSeconds);
  EXPECT_FLOAT_EQ(b.currentColor().a, 0.24f);
}

// The expected mix of a tint and a default colour: channel by channel, alpha included.
Color times(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Compares with a small tolerance, since eased colours carry float rounding. The text says which
// step failed, as one test calls this many times.
void expectColor(Color got, Color want, const char* when) {
  EXPECT_NEAR(got.r, want.r, 1e-4) << when;
  EXPECT_NEAR(got.g, want.g, 1e-4) << when;
  EXPECT_NEAR(got.b, want.b, 1e-4) << when;
  EXPECT_NEAR(got.a, want.a, 1e-4) << when;
}

TEST(SceneButtons, EachStateShowsItsTintOverTheDefaultColour) {
  Scene scene;
  scene.setHandlerRunner([](std::string_view) { return true; });
  const Color rest{1, 0.8f, 0.6f, 1};
  ButtonWidget& b = scene.add("Help").makeButton();
  const ButtonLook look = b.look();
  EXPECT_EQ(look, scene.buttonLook()) << "a new button takes the scene's look";
  b.setDefaultColor(rest, true);
  EXPECT_TRUE(b.settled());

  b.setEnabled(false);
  // A whole second is meant to outlast the ease, so the colour compared next is the final one;
  // settled() below confirms it.
  scene.advance(1);
  expectColor(b.currentColor(), times(rest, look.disabled), "disabled");
  EXPECT_TRUE(b.settled());
  b.press();
  expectColor(b.currentColor(), times(rest, look.disabled), "a disabled button ignores the press");
  // The pointer is noted even while the button is disabled, though nothing shows. That is why
  // enabling it below goes to the hover tint without another setHovered() call.
  b.setHovered(true);
  scene.advance(1);
  expectColor(b.currentColor(), times(rest, look.disabled), "nor does hovering wake it");

  b.setEnabled(true);
  scene.advance(1);
  expectColor(b.currentColor(), times(rest, look.hover), "enabled under the pointer");
  b.setHovered(false);
  scene.advance(kButtonColorEaseSeconds / 2);
  EXPECT_FALSE(b.settled()) << "leaving eases";
  scene.advance(1);
  expectColor(b.currentColor(), rest, "at rest");

  // No advance() between this and the check: pressing down skips the ease, while letting go eases
  // back.
  b.setHeld(true);
  expectColor(b.currentColor(), times(rest, look.pressed), "held down shows at once");
  b.setHeld(false);
  scene.advance(1);
  expectColor(b.currentColor(), rest, "released");
}

// Press and release can come in one frame: the press still shows in the
// next frames, then the colour eases back.
TEST(SceneButtons, APressShowsAtOnceAndHoldsForAMoment) {
  Scene scene;
  scene.setHandlerRunner([](std::string_view) { return true; });
  ButtonWidget& b = scene.add("Play").makeButton();
  b.setOnPress("BtnPlay");
  b.press();
  // The default colour was left at Color{}, which does not change a tint laid over it, so the bare
  // pressed tint is expected.
  const Color pressed = b.look().pressed;
  expectColor(b.currentColor(), pressed, "right after the press");
  EXPECT_FALSE(b.settled());
  scene.advance(kPressFlashSeconds / 2);
  expectColor(b.currentColor(), pressed, "still, a few frames later");
  // One and a half flash times have now passed, so the hold is over and the ease back has begun
  // but not ended. A full ease time more must finish it.
  scene.advance(kPressFlashSeconds);
  EXPECT_FALSE(b.settled()) << "easing back";
  scene.advance(kButtonColorEaseSeconds);
  expectColor(b.currentColor(), Color{}, "back at rest");
  EXPECT_TRUE(b.settled());
}

}  // namespace
}  // namespace wobblix::engine
