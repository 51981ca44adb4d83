// runtime_inventory_test.cpp -- using items from the bar and the think button, the active object, scene
// objects
#include <gtest/gtest.h>

#include "game/level_state.h"
#include "runtime_fixture.h"

namespace wobblix::testing {
namespace {

using Inventory = RuntimeTest;
using Kind = engine::HeadlessAudioSource::Event::Kind;

// "005" gives what the test holds; "001" pops it in; "059" is where it is used.
void holdingThen(LevelWriter& w, const Strings& held, const std::function<void(CellWriter&)>& use) {
  {
    CellWriter give = w.cell("005");
    give.go("налево", "001", {-1, -0.6f});
    // Items are given in list order, and the tests rely on that: with "1-ключ", "1-мяч" held, bar
    // slot 0 is the key and slot 1 the ball.
    for (const std::string& item : held) give.give(item);
  }
  w.cell("001").go("налево", "059", {-1, -0.6f});
  {
    CellWriter c = w.cell("059");
    c.go("налево", "001", {-1, -0.6f});
    // The callback runs at once, while the cell is being written, so callers may capture by
    // reference. It adds to a cell that already has its "налево" link, which stays button 0.
    use(c);
  }
  w.cell("059-b").next("001");
  // The tests start here, so three taps of button 0 lead 000-1, 005, 001, 059. A cell added to or
  // taken from this chain changes the number of taps each caller needs.
  w.cell("000-1").go("налево", "005", {-1, -0.6f});
}

TEST_F(Inventory, TappingAnItemTakesItsLinkAndPlaysTheUseSoundAfterTheMove) {
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        holdingThen(w, {"1-ключ"}, [](CellWriter& c) {
          c.item("1-ключ", "059-b").items({"1-ключ"}).linkSound("Door").give("1-мяч");
        });
      },
      "000-1");
  for (int i = 0; i < 3; ++i) tapButton(0);
  ASSERT_EQ(g().CurrCell, "059");
  // "059" has just given "1-мяч", but the bar still holds the key alone: a gift waits for the next
  // move before it shows.
  ASSERT_EQ(bar(), Strings{"1-ключ"});
  // The three moves that led here made sounds of their own. They are dropped so that the exact
  // histories below hold just what the item tap causes.
  clearSounds();
  EXPECT_TRUE(game().tap(g().BtnItems[0].obj));
  EXPECT_EQ(g().CurrCell, "059-b");
  EXPECT_EQ(rec(g().soundB).plays(), Strings{"Door"});
  // The pending "1-мяч" pops in during the move, the use sound follows it.
  const auto& sound2 = rec(g().sound2).history();
  // The order matters as well as the count: the found sound is a one-shot and the use sound a full
  // play, both on the same source.
  ASSERT_EQ(sound2.size(), 2U);
  EXPECT_EQ(sound2[0].kind, Kind::OneShot);
  EXPECT_EQ(sound2[0].clip, "fx-item-found");
  EXPECT_EQ(sound2[1].kind, Kind::Play);
  EXPECT_EQ(sound2[1].clip, "fx-item-use");
}

// A tap that takes no link changes nothing of the game, yet is answered: the
// item shakes (the thought bubble, for the think button) with the click.
TEST_F(Inventory, AnItemTheCellHasNoUseForShakesAndChangesNothingAndAnEmptySlotDoesNothing) {
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        holdingThen(w, {"1-ключ", "1-мяч"}, [](CellWriter& c) { c.item("1-мяч", "059-b").items({"1-мяч"}); });
      },
      "000-1");
  for (int i = 0; i < 3; ++i) tapButton(0);
  clearSounds();
  // A snapshot of the whole level state is compared, so a change in any captured field fails the
  // test, not just a change of cell.
  const LevelState before = captureLevel(g());
  auto* key = dynamic_cast<engine::SceneElement*>(g().BtnItems[0].obj);
  ASSERT_NE(key, nullptr);
  EXPECT_FALSE(key->shaking());
  // The click source is measured against a count taken just before the tap, so clicks already
  // recorded there do not matter.
  const std::size_t clicks = rec(game().scene().clickSource()).oneShots().size();
  EXPECT_TRUE(game().tap(g().BtnItems[0].obj));
  EXPECT_TRUE(key->shaking());
  EXPECT_EQ(rec(game().scene().clickSource()).oneShots().size(), clicks + 1) << "the click";
  EXPECT_EQ(captureLevel(g()), before);
  game().frame(1);
  EXPECT_FALSE(key->shaking()) << "a moment, not for ever";
  // Taken afresh after the frame, so that the next comparison judges the think button alone and
  // not what a second of play may have changed.
  const LevelState later = captureLevel(g());
  // "059" has no thought here, so the handler is called directly and must only shake the bubble.
  g().BtnThinkOk();
  EXPECT_TRUE(dynamic_cast<engine::SceneElement*>(g().ThinkObj2)->shaking());
  EXPECT_EQ(captureLevel(g()), later);
  // Two items are held, in slots 0 and 1, so slot 5 is empty.
  g().c5();
  EXPECT_FALSE(dynamic_cast<engine::SceneElement*>(g().BtnItems[5].obj)->shaking())
      << "nothing there to shake";
  EXPECT_EQ(g().CurrCell, "059");
  EXPECT_TRUE(rec(g().sound2).history().empty());
  // The ball does have a link, which shows that the refused presses before it did not block the
  // bar.
  EXPECT_TRUE(game().tap(g().BtnItems[1].obj));
  EXPECT_EQ(g().CurrCell, "059-b");
}

TEST_F(Inventory, AnItemWorksAfterTheLevelHasEnded) {
  start(
      1, flagsWith(),
      [](LevelWriter& w) {
        holdingThen(w, {"1-ключ"},
                    [](CellWriter& c) { c.item("1-ключ", "059-b").items({"1-ключ"}).end("die"); });
      },
      "000-1");
  for (int i = 0; i < 3; ++i) tapButton(0);
  // Entering "059" runs its "die" ending, so the level is over before the item is touched; the
  // link must still be taken.
  ASSERT_TRUE(g().LvlEnded);
  EXPECT_TRUE(game().tap(g().BtnItems[0].obj));
  EXPECT_EQ(g().CurrCell, "059-b");
}

struct ThinkCase {
  const char* name;
  Strings held;
  const char* think;
  Strings links;        // item links of "059", in order, each needing all of them
  // "059" here means that no link is taken and the player stays where they are.
  const char* arrives;  // the first link leads to "059-b", the others to "001"
};

// The test library finds this by argument lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const ThinkCase& c, std::ostream* os) {
  *os << c.name;
}

void thinkCell(CellWriter& cell, const ThinkCase& c) {
  cell.think(c.think);
  for (const std::string& item : c.links) {
    Link l;
    l.action = item;
    // The comparison is by address, so it picks out the first element even if a name came twice.
    // It works only because the loop variable is a reference; a copy would never match and every
    // link would lead to "001".
    l.target = &item == &c.links.front() ? "059-b" : "001";
    // Each link asks for the full list, so holding one item of a pair opens neither link.
    l.items = std::vector<std::string>(c.links.begin(), c.links.end());
    cell.link(std::move(l));
  }
}

class ThinkBubble : public RuntimeTest, public ::testing::WithParamInterface<ThinkCase> {};

TEST_P(ThinkBubble, TheThinkButtonTakesTheFirstLinkThatAnswersTheThought) {
  const ThinkCase c = GetParam();
  // The outer lambda keeps its own copy of the case; the inner one may refer to that copy because
  // holdingThen calls it before returning.
  start(
      1, flagsWith(),
      [c](LevelWriter& w) { holdingThen(w, c.held, [&c](CellWriter& cell) { thinkCell(cell, c); }); },
      "000-1");
  for (int i = 0; i < 3; ++i) tapButton(0);
  ASSERT_EQ(g().CurrCell, "059");
  EXPECT_TRUE(shown(g().ThinkObj1));
  EXPECT_TRUE(shown(g().BtnThink));
  EXPECT_EQ(g().ThinkSprite->spriteName(), c.think);
  // A thought with a bubble puts the button on the bubble itself, unlike a think spot, which has a
  // position of its own.
  EXPECT_EQ(g().BtnThink->localPosition(), g().ThinkObj2->localPosition());
  clearSounds();
  // The tap counts as answered even in the cases that stay in "059", so this holds for every row;
  // the next line tells them apart.
  EXPECT_TRUE(game().tap(g().BtnThink));
  EXPECT_EQ(g().CurrCell, c.arrives);
  EXPECT_EQ(rec(g().sound2).plays(), g().CurrCell == "059" ? Strings{} : Strings{"fx-item-use"});
}

const Strings kPair = {"1-помада", "1-цветы"};
// The thought "2-ключи" names no single key. With links for the grey and the blue key, both held,
// the first one answers and leads to "059-b".
const Strings kKeys = {"2-ключ-розовый", "2-ключ-синий", "2-ключ-зеленый", "2-ключ-серый"};

// The second row shows that the thought chooses, not the link order: the links are ball, then key,
// the thought is the key, so the second link is taken, to "001". In "only_the_lipstick" the
// flowers are missing and both links need them, so the cell stays "059".
INSTANTIATE_TEST_SUITE_P(
    Table, ThinkBubble,
    ::testing::Values(
        ThinkCase{"single", {"1-ключ"}, "1-ключ", {"1-ключ"}, "059-b"},
        ThinkCase{
            "the_thought_is_the_second_link", {"1-мяч", "1-ключ"}, "1-ключ", {"1-мяч", "1-ключ"}, "001"},
        ThinkCase{"lipstick_and_flowers", kPair, "1-помада_цветы", kPair, "059-b"},
        ThinkCase{"flowers_first", kPair, "1-помада_цветы", {"1-цветы", "1-помада"}, "059-b"},
        ThinkCase{"only_the_lipstick", {"1-помада"}, "1-помада_цветы", kPair, "059"},
        ThinkCase{"four_keys", kKeys, "2-ключи", {"2-ключ-серый", "2-ключ-синий"}, "059-b"},
        ThinkCase{"not_held", {"1-мяч"}, "1-ключ", {"1-ключ"}, "059"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Inventory, AThinkSpotWithoutABubbleUsesItsItemAndARetiredThoughtHidesTheBubble) {
  start(
      1, flagsWith({{"поймал мышь", false}}),
      [](LevelWriter& w) {
        holdingThen(w, {"1-сыр"}, [](CellWriter& c) {
          c.item("1-сыр", "059-b").items({"1-сыр"}).thinkAt("1-сыр", {-120, 40});
        });
        w.cell("012-2")
            .go("налево", "001", {-1, -0.6f})
            .think("1-сыр", "поймал мышь")
            .set("поймал мышь", true);
      },
      "000-1");
  for (int i = 0; i < 3; ++i) tapButton(0);
  // Without a bubble both of its parts are hidden, yet the button is there, at the spot's own
  // coordinates.
  EXPECT_FALSE(shown(g().ThinkObj1));
  EXPECT_FALSE(shown(g().ThinkObj2));
  EXPECT_TRUE(shown(g().BtnThink));
  EXPECT_EQ(g().BtnThink->localPosition(), (Vec3{-120, 40, 0}));
  EXPECT_TRUE(game().tap(g().BtnThink));
  EXPECT_EQ(g().CurrCell, "059-b");
}

TEST_F(Inventory, TheActiveObjectTogglesItsFlagPictureAndSound) {
  // The arguments of active are the picture, its position, turn and scale, the flag it toggles,
  // and the position of the button. The cells form a ring, 001, 005, 007, 009 and back to 001, so
  // each tap of button 0 brings the next case.
  start(
      1, flagsWith({{"вкл", false}, {"ящик выдвинул", true}, {"покажи воду", false}}),
      [](LevelWriter& w) {
        w.cell("001").go("налево", "005", {-1, -0.6f});
        w.cell("005")
            .go("налево", "007", {-1, -0.6f})
            .active("1-лампа_горит", {-20, 30}, 15, {2, 3, 1}, "вкл", {-40, 50});
        w.cell("007")
            .go("налево", "009", {-1, -0.6f})
            .active("1-ящик", {-240.5f, 120.7f}, 0, {3.4f, 1.2f, 1}, "ящик выдвинул", {-219, 133});
        w.cell("009")
            .go("налево", "001", {-1, -0.6f})
            .active("1-ящик", {0, 0}, 0, {1, 1, 1}, "покажи воду", {0, 0});
      },
      "001");
  tapButton(0);
  EXPECT_TRUE(shown(g().BtnActiveItems));
  EXPECT_EQ(g().BtnActiveItems->localPosition(), (Vec3{-40, 50, 0}));
  // "вкл" starts false, so the picture is hidden although its button can already be pressed.
  EXPECT_FALSE(shown(g().TActiveItem));
  // Turned down on purpose: the volume of 1 checked below then proves that the switch sets it,
  // rather than finding it there.
  g().sound1->setVolume(0.2f);
  clearSounds();

  EXPECT_TRUE(game().tap(g().BtnActiveItems));
  // The flag is read back from the dictionary, since the picture alone would not show that the
  // toggle was stored.
  EXPECT_TRUE(*g().flagsDic.find("вкл"));
  EXPECT_TRUE(shown(g().TActiveItem));
  EXPECT_EQ(pictureOf(g().TActiveItem), "1-лампа_горит");
  EXPECT_EQ(g().TActiveItem->element().localPosition(), (Vec3{-20, 30, 0}));
  EXPECT_EQ(g().TActiveItem->element().localScale(), (Vec3{2, 3, 1}));
  EXPECT_FLOAT_EQ(g().TActiveItem->element().rotation().z, 15);
  EXPECT_TRUE(game().tap(g().BtnActiveItems));
  EXPECT_FALSE(*g().flagsDic.find("вкл"));
  EXPECT_FALSE(shown(g().TActiveItem));
  EXPECT_EQ(rec(g().sound1).plays(), (Strings{"fx-switch", "fx-switch"}));
  EXPECT_FLOAT_EQ(rec(g().sound1).history()[0].volume, 1);
  EXPECT_EQ(g().showedLinks.size(), 1U) << "the links wait for the next move";

  tapButton(0);  // the drawer starts out, so it shows on entry
  EXPECT_TRUE(shown(g().TActiveItem));
  EXPECT_EQ(pictureOf(g().TActiveItem), "1-ящик");
  clearSounds();
  EXPECT_TRUE(game().tap(g().BtnActiveItems));
  // "ящик выдвинул" began as true, so the first press turns it off and hides the drawer; the sound
  // plays in this direction too.
  EXPECT_FALSE(shown(g().TActiveItem));
  EXPECT_EQ(rec(g().sound1).plays(), Strings{"fx-drawer"});

  tapButton(0);  // any other flag toggles silently
  clearSounds();
  EXPECT_TRUE(game().tap(g().BtnActiveItems));
  EXPECT_TRUE(*g().flagsDic.find("покажи воду"));
  EXPECT_TRUE(rec(g().sound1).history().empty());

  tapButton(0);  // no active object: the button is gone and a press changes nothing
  EXPECT_FALSE(shown(g().BtnActiveItems));
  EXPECT_FALSE(shown(g().TActiveItem));
  // The handler is called directly, because the hidden button offers nothing to tap.
  g().ActiveItemUse();
  EXPECT_FALSE(shown(g().TActiveItem));
  EXPECT_TRUE(newFaults().empty());
}

// ---------------------------------------------------------------- scene objects

// Flags: "одел штаны" true, "вкл" true, "выкл" false. Picked up: "1-мяч".
struct ObjectCase {
  // Serves as the picture name and is also matched against picked-up items and level flags, which
  // is why the table uses names of all three sorts.
  const char* name;
  const char* flag;  // nullptr: none written
  bool drawn;
};

void PrintTo(const ObjectCase& c, std::ostream* os) {
  *os << c.name << " / " << (c.flag ? c.flag : "-");
}

class SceneObjects : public RuntimeTest, public ::testing::WithParamInterface<ObjectCase> {};

TEST_P(SceneObjects, VisibilityFollowsPickUpsThenNameThenOwnFlag) {
  const ObjectCase c = GetParam();
  // "1-мяч" is given in "001" and arrives with the move to "003", so it counts as picked up when
  // the object is judged.
  start(
      1,
      [](FlagsWriter& f) {
        costumeFlags(f);
        f("одел штаны", true)("вкл", true)("выкл", false);
      },
      [c](LevelWriter& w) {
        w.cell("000-1").go("налево", "001", {-1, -0.6f});
        w.cell("001").go("налево", "003", {-1, -0.6f}).give("1-мяч");
        w.cell("003").go("налево", "001", {-1, -0.6f}).obj(c.name, {5, 6, 0}, 30, {0.7f, 0.8f, 1}, c.flag);
      },
      "000-1");
  tapButton(0);
  tapButton(0);
  // The cell has a single object, so it lands in the first slot.
  MainScript::TItem& slot = g().Titems[0];
  EXPECT_EQ(shown(slot.trans), c.drawn);
  if (c.drawn) {
    EXPECT_EQ(pictureOf(slot.texture), c.name);
    EXPECT_EQ(slot.trans->localPosition(), (Vec3{5, 6, 0}));
    EXPECT_EQ(slot.trans->localScale(), (Vec3{0.7f, 0.8f, 1}));
    EXPECT_FLOAT_EQ(slot.trans->rotation().z, 30);
  }
  EXPECT_TRUE(newFaults().empty());
}

// A picked-up item stays hidden even when its flag is true. The flag name "одел штаны", itself
// true, hides its object unless the object's own flag is a true level flag. For an ordinary name a
// false flag hides, while a flag the level does not know is ignored: "1-ключ" with "не флаг
// уровня" is drawn, "одел штаны" with it is not.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneObjects,
    ::testing::Values(ObjectCase{"1-ключ", nullptr, true}, ObjectCase{"1-мяч", nullptr, false},
                      ObjectCase{"1-мяч", "вкл", false}, ObjectCase{"одел штаны", nullptr, false},
                      ObjectCase{"одел штаны", "вкл", true},
                      ObjectCase{"одел штаны", "не флаг уровня", false}, ObjectCase{"1-ключ", "выкл", false},
                      ObjectCase{"1-ключ", "вкл", true}, ObjectCase{"1-ключ", "не флаг уровня", true}));

TEST_F(Inventory, TheFourthObjectSlotServesOnlyACellOfExactlyFour) {
  // The names array has five entries, so n must not exceed 5.
  auto objects = [](CellWriter& c, int n) {
    const char* names[] = {"1-ключ", "1-мяч", "1-сыр", "1-молот", "1-цветы"};
    for (int i = 0; i < n; ++i) c.obj(names[i], {float(i), 0, 0}, 0, {1, 1, 1});
  };
  // Starting in "009" makes the first tap enter the cell of four, the second the cell of five and
  // the third come back to "009" with one object.
  start(
      1, flagsWith(),
      [&](LevelWriter& w) {
        {
          CellWriter c = w.cell("001");
          c.go("налево", "007", {-1, -0.6f});
          objects(c, 4);
        }
        {
          CellWriter c = w.cell("007");
          c.go("налево", "009", {-1, -0.6f});
          objects(c, 5);
        }
        w.cell("009").go("налево", "001", {-1, -0.6f}).obj("1-ключ", {}, 0, {1, 1, 1});
      },
      "009");
  auto drawn = [&] {
    std::vector<bool> d;
    for (MainScript::TItem& t : g().Titems) d.push_back(shown(t.trans));
    return d;
  };
  tapButton(0);
  EXPECT_EQ(drawn(), (std::vector<bool>{true, true, true, true}));
  tapButton(0);
  // With five objects the first three are drawn and the fourth slot is cleared, though it was
  // filled one move earlier.
  EXPECT_EQ(drawn(), (std::vector<bool>{true, true, true, false}));
  tapButton(0);
  // Slots 1 and 2 must be emptied as well, or pictures of the previous cell would linger.
  EXPECT_EQ(drawn(), (std::vector<bool>{true, false, false, false}));
}

}  // namespace
}  // namespace wobblix::testing
