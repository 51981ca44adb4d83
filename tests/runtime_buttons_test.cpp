// runtime_buttons_test.cpp -- which links are offered and how the buttons are laid out
#include <gtest/gtest.h>

#include "runtime_fixture.h"

namespace wobblix::testing {
namespace {

using Buttons = RuntimeTest;

// Gives one entry per slot of Btns, in slot order, so entry i is action button i. A hidden button
// becomes "-", which lets one comparison catch a wrong sprite, a wrong slot and a button that
// should not be there.
Strings shownButtons(MainScript& g) {
  Strings s;
  for (const MainScript::Btn& b : g.Btns) s.push_back(b.obj->shown() ? b.sprite->spriteName() : "-");
  return s;
}

// One row of the table. The condition runs right after the link is added to the cell, and the
// lists it sets apply to that link.
struct ConditionCase {
  const char* name;
  std::function<void(CellWriter&)> condition;  // applied to the one link
  bool offered;
};

void PrintTo(const ConditionCase& c, std::ostream* os) {
  *os << c.name;
}

// RuntimeTest is the plain fixture and carries no parameter, so WithParamInterface is added beside
// it; TEST_P needs both.
class Conditions : public RuntimeTest, public ::testing::WithParamInterface<ConditionCase> {};

// Flags: "да" true, "нет" false. Held: "1-ключ".
TEST_P(Conditions, ALinkIsOfferedWhenAllFourListsHold) {
  const ConditionCase c = GetParam();
  start(
      1, flagsWith({{"да", true}, {"нет", false}}),
      [c](LevelWriter& w) {
        w.cell("001").go("налево", "003", {-1, -0.6f});
        CellWriter cell = w.cell("003");
        cell.go("налево", "001", {-1, -0.6f});
        c.condition(cell);
        // The key comes from the very cell whose link asks for it. "item held" therefore passes
        // only if a cell's gifts are in the bar before its links are judged.
        cell.give("1-ключ");
      },
      "001");
  tapButton(0);
  // The cell has a single link, so the number of offered links is 1 or 0 and answers the question
  // directly.
  EXPECT_EQ(g().showedLinks.size(), c.offered ? 1U : 0U);
  // Null and empty lists are ordinary content and must not be logged, and a link that is merely
  // held back is no fault either.
  EXPECT_TRUE(newFaults().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Table, Conditions,
    ::testing::Values(
        ConditionCase{"no lists", [](CellWriter&) {}, true},
        ConditionCase{"null lists", [](CellWriter& c) { c.flags(nullptr).items(nullptr); }, true},
        ConditionCase{"empty lists", [](CellWriter& c) { c.flags({}).noflags({}).items({}).noitems({}); },
                      true},
        ConditionCase{"flag true", [](CellWriter& c) { c.flags({"да"}); }, true},
        ConditionCase{"flag false",
                      [](CellWriter& c) {
                        // The first entry holds and the last one fails, so a check that stops at
                        // the first good entry would wrongly offer the link.
                        c.flags({"да", "нет"});
                      },
                      false},
        ConditionCase{"noflag false", [](CellWriter& c) { c.noflags({"нет"}); }, true},
        ConditionCase{"noflag true",
                      [](CellWriter& c) {
                        // Here "нет" is down as wanted, but "да" is up, and that one entry is
                        // enough to hold the link back.
                        c.noflags({"нет", "да"});
                      },
                      false},
        ConditionCase{"same flag both ways", [](CellWriter& c) { c.flags({"да"}).noflags({"да"}); }, false},
        ConditionCase{"item held", [](CellWriter& c) { c.items({"1-ключ"}); }, true},
        ConditionCase{"item missing",
                      [](CellWriter& c) {
                        // Every listed item must be held: the key is in the bar, the ball is not,
                        // so the link stays hidden.
                        c.items({"1-ключ", "1-мяч"});
                      },
                      false},
        ConditionCase{"noitem missing", [](CellWriter& c) { c.noitems({"1-мяч"}); }, true},
        ConditionCase{"noitem held",
                      [](CellWriter& c) {
                        c.noitems({"1-мяч", "1-ключ"});
                      },
                      false},
        // A failing entry first must not be outweighed by the ones after it.
        ConditionCase{"flag false first",
                      [](CellWriter& c) {
                        // The reverse order of "flag false". A loop that keeps only the result of
                        // its last entry would end on "да" and offer the link.
                        c.flags({"нет", "да"});
                      },
                      false},
        ConditionCase{"noflag true first",
                      [](CellWriter& c) {
                        c.noflags({"да", "нет"});
                      },
                      false},
        ConditionCase{"item missing first",
                      [](CellWriter& c) {
                        c.items({"1-мяч", "1-ключ"});
                      },
                      false},
        ConditionCase{"noitem held first",
                      [](CellWriter& c) {
                        c.noitems({"1-ключ", "1-мяч"});
                      },
                      false},
        ConditionCase{
            "only noitems fails",
            [](CellWriter& c) { c.flags({"да"}).noflags({"нет"}).items({"1-ключ"}).noitems({"1-ключ"}); },
            false}),
    [](const auto& info) {
      std::string n = info.param.name;
      // gtest accepts only letters, digits and underscores in a parameter name, so "flag false
      // first" becomes "flag_false_first". Two rows with the same name would clash.
      for (char& ch : n) ch = ch == ' ' ? '_' : ch;
      return n;
    });

TEST_F(Buttons, ANextLinkAloneBringsTheArrowInAfterHalfASecond) {
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        // No delay is given here, so this link shows the default of 0.5 seconds; the next cell
        // sets 10 of its own.
        w.cell("000-1").next("000-2");
        w.cell("000-2").next("000-3", 10);
        w.cell("000-3").next("000-1");
      },
      "000-1");
  EXPECT_EQ(shownButtons(g()), Strings(7, "-"));
  EXPECT_FALSE(shown(g().BtnNext));
  ASSERT_EQ(g().showedLinks.size(), 1U);
  EXPECT_FLOAT_EQ(g().showedLinks[0].delay, 0.5f);
  // The arrow's sprite and place are already set on button 0 while it is still hidden; only the
  // showing waits for the delay.
  EXPECT_EQ(g().Btns[0].sprite->spriteName(), "0-next");
  const Vec3 arrow = worldOf(g().Btns[0].obj);
  EXPECT_NEAR(arrow.x, 0, 1e-4);
  EXPECT_NEAR(arrow.y, -0.68, 1e-4);

  // Stops just short of the delay and then steps past it: 0.45 is under 0.5, and 0.45 + 0.1 = 0.55
  // is over.
  game().run(0.45f);
  EXPECT_FALSE(shown(g().BtnNext));
  game().run(0.1f);
  EXPECT_TRUE(shown(g().BtnNext));
  EXPECT_TRUE(shown(g().Btns[0].obj));
  EXPECT_TRUE(tween(g().Btns[0].obj->tween(platform::TweenKind::Alpha))->running());

  EXPECT_TRUE(game().tap(g().Btns[0].obj));  // the arrow takes link 0 as the next button does
  EXPECT_EQ(g().CurrCell, "000-2");
  // The delay belongs to the link of the new cell, so the wait starts afresh: hidden at 9.9
  // seconds, there at 10.1.
  EXPECT_FLOAT_EQ(g().showedLinks[0].delay, 10);
  EXPECT_FALSE(shown(g().BtnNext));
  game().run(9.9f);
  EXPECT_FALSE(shown(g().BtnNext));
  game().run(0.2f);
  EXPECT_TRUE(game().tap(g().BtnNext));
  EXPECT_EQ(g().CurrCell, "000-3");
}

TEST_F(Buttons, ANextLinkFirstHidesEveryOtherButtonWhileItemLinksWaitInTheBar) {
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        w.cell("001").go("налево", "003", {-1, -0.6f});
        w.cell("003")
            .next("001")
            .go("налево", "005", {-1, -0.6f})
            .use("1-мяч", "005")
            .item("1-ключ", "005")
            .items({"1-ключ"})
            .obj("1-мяч", {10, 20, 0}, 0, {1, 1, 1})
            .give("1-ключ");
        w.cell("005").go("налево", "001", {-1, -0.6f});
      },
      "001");
  tapButton(0);
  // The item link passes its condition but is not among the shown links; it is kept in
  // canBeUsedItems instead.
  EXPECT_EQ(linkSprites(), (Strings{"0-next", "0-Left", "0-use"}));
  ASSERT_EQ(g().canBeUsedItems.size(), 1U);
  EXPECT_EQ(g().canBeUsedItems[0].str, "1-ключ");
  // The id is the link's index within the cell, counted from 0: next, go and use come before it,
  // so the item link is 3.
  EXPECT_EQ(g().canBeUsedItems[0].id, 3);
  EXPECT_EQ(g().canBeUsedItems[0].pos, (Vec2{0, 0}));
  // One second is well past the arrow's 0.5, so the buttons are compared after everything due to
  // appear has had its time.
  game().run(1);
  EXPECT_EQ(shownButtons(g()), (Strings{"0-next", "-", "-", "-", "-", "-", "-"}));
  for (platform::Element* p : {g().BtnPickUp, g().BtnPickUp2}) EXPECT_FALSE(shown(p));
}

// "007": back, then three use links on three objects; the pick-up buttons
// stand on the objects and take the links of their action-button numbers.
TEST_F(Buttons, UseLinksGetPickUpButtonsOverTheirObjects) {
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        // Back is link 0, so the three use links are 1 to 3, and pick-up button p (from 0) takes
        // link p + 1.
        w.cell("001").go("налево", "007", {-1, -0.6f});
        w.cell("007")
            .go("назад", "001", {0.26f, -0.63f})
            .use("1-мяч", "003")
            .use("1-ключ", "005")
            .use("empty", "009")
            .obj("1-мяч", {10, 20, 0}, 0, {1, 1, 1})
            .obj("1-ключ", {30, 40, 0}, 0, {1, 1, 1})
            .obj("empty", {50, 60, 0}, 0, {1, 1, 1})
            .obj("empty", {70, 80, 0}, 0, {1, 1, 1});
        for (const char* key : {"003", "005", "009"}) w.cell(key).next("007");
      },
      "001");
  tapButton(0);
  // Use links have sprites like the others but get no visible action button; their only buttons
  // are the pick-up ones.
  EXPECT_EQ(shownButtons(g()), (Strings{"0-Back", "-", "-", "-", "-", "-", "-"}));
  platform::Element* pickUps[] = {g().BtnPickUp, g().BtnPickUp2, g().BtnPickUp3};
  const Vec3 spots[] = {{10, 20, 0}, {30, 40, 0}, {50, 60, 0}};
  for (int p = 0; p < 3; ++p) {
    EXPECT_TRUE(shown(pickUps[p])) << p;
    EXPECT_EQ(pickUps[p]->localPosition(), spots[p]) << p;
  }
  // There are three use links, so the fourth pick-up button stays hidden although the cell holds a
  // fourth object.
  EXPECT_FALSE(shown(g().BtnPickUp4));
  EXPECT_EQ(g().showedLinks[3].pos, (Vec2{50, 60})) << "the first object of that name places the button";

  // The second pick-up button takes shown link 2, the one for "1-ключ", which leads to "005".
  EXPECT_TRUE(game().tap(g().BtnPickUp2));
  EXPECT_EQ(g().CurrCell, "005");
  // "005" has just a next link, so pick-up buttons left over from "007" would show up here.
  for (platform::Element* p : pickUps) EXPECT_FALSE(shown(p));
}

TEST_F(Buttons, AUseLinkFirstTakesTheFirstPickUpButton) {
  start(
      4, flagsWith({}, true),
      [](LevelWriter& w) {
        w.cell("160").go("налево", "166", {-1, -0.6f});
        // With no back link in front, the use links are 0 to 2. The third pick-up button must now
        // take link 2 to "222", where in "007" it would stand for link 3, so a fixed offset cannot
        // work.
        w.cell("166")
            .use("empty", "160")
            .use("empty2", "351")
            .use("empty3", "222")
            .obj("empty", {1, 1, 0}, 0, {1, 1, 1})
            .obj("empty2", {2, 2, 0}, 0, {1, 1, 1})
            .obj("empty3", {3, 3, 0}, 0, {1, 1, 1});
        w.cell("351").next("166");
        w.cell("222").next("166");
      },
      "160");
  tapButton(0);
  EXPECT_EQ(shownButtons(g()), Strings(7, "-"));
  EXPECT_EQ(g().BtnPickUp->localPosition(), (Vec3{1, 1, 0}));
  EXPECT_TRUE(game().tap(g().BtnPickUp3));
  EXPECT_EQ(g().CurrCell, "222");
}

TEST_F(Buttons, OnlyTheFirstSevenOfEightOfferedLinksAreShownAndANinthIsNeverLookedAt) {
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        w.cell("001").go("налево", "007", {-1, -0.6f});
        CellWriter c = w.cell("007");
        const char* words[] = {"вперед",        "налево", "направо", "назад",  "вперед-направо",
                               "вперед-налево", "вперед", "налево",  "направо"};
        // The links stand 0.2 apart, so each button's place tells which link it got.
        float x = -0.9f;
        for (const char* word : words) {
          c.go(word, "001", {x, -0.6f});
          x += 0.2f;
        }
      },
      "001");
  tapButton(0);
  // Nine links pass but collecting ends at eight, and only seven buttons exist, so the eighth is
  // offered without being visible.
  EXPECT_EQ(g().showedLinks.size(), 8U);
  EXPECT_EQ(shownButtons(g()),
            (Strings{"0-Up", "0-Left", "0-Right", "0-Back", "0-UpRight", "0-UpLeft", "0-Up"}));
  // Button 2 has the third link: -0.9 + 2 * 0.2 = -0.5.
  const Vec3 third = worldOf(g().Btns[2].obj);
  EXPECT_NEAR(third.x, -0.5, 1e-4);
  EXPECT_NEAR(third.y, -0.6, 1e-4);
}

TEST_F(Buttons, AButtonPlacedOffTheScreenStillTakesItsLink) {
  start(
      3, flagsWith({}, true),
      [](LevelWriter& w) {
        w.cell("088").go("назад", "090", {0.67f, -2.5f});
        w.cell("090").go("назад", "088", {0.26f, -0.63f});
      },
      "088");
  // Being shown does not depend on the place: the button is active at y -2.5, far below the -0.6
  // of the ordinary ones.
  EXPECT_TRUE(shown(g().Btns[0].obj));
  EXPECT_NEAR(worldOf(g().Btns[0].obj).y, -2.5, 1e-4);
  // The handler is called directly, so the check rests on the link behind button 0 and not on a
  // tap reaching that spot.
  g().b0();
  EXPECT_EQ(g().CurrCell, "090");
}

}  // namespace
}  // namespace wobblix::testing
