// engine_shipped_layout_test.cpp -- what the game relies on in the layout and tables we ship
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/json_file.h"
#include "engine/slot_names.h"
#include "host/headless_game.h"

namespace wobblix::engine {
namespace {

using HeadlessGame = host::HeadlessGame;

using platform::TweenKind;

// Each test gets a fresh headless game made with default options. ASSERT macros cannot be used in
// a constructor, so a failed start is recorded with ADD_FAILURE and leaves game null; each test
// therefore begins with ASSERT_TRUE(game) before touching it.
class Shipped : public ::testing::Test {
 protected:
  Shipped() {
    std::string error;
    game = HeadlessGame::create({}, &error);
    if (!game) ADD_FAILURE() << error;
  }

  // Looks an element up by the field it is bound to, which need not be its own name. It has to
  // return a reference, so a missing binding throws, and gtest reports that as a failure of the
  // running test.
  SceneElement& bound(const char* field) {
    SceneElement* e = game->boundElement(field);
    if (!e) throw std::runtime_error(std::string("nothing bound to ") + field);
    return *e;
  }

  std::unique_ptr<HeadlessGame> game;
};

TEST_F(Shipped, StartsWithoutALogLine) {
  ASSERT_TRUE(game);
  // The message is only evaluated when the check fails, so front() is never called on an empty
  // log.
  EXPECT_TRUE(game->log().empty()) << game->log().front();
}

// One row for each container of numbered buttons. The handler expected on a slot is the prefix
// followed by slot number plus firstHandler: slot 0 of BtnsObj has "b0", while the lift counts
// from one, so its slot 0 has "l1" and slot 8 has "l9".
struct SlotContainer {
  const char* field;
  int slots;
  const char* handler;  // prefix of the press handlers
  int firstHandler;     // the handler number of slot 0
};

class Slots : public Shipped, public ::testing::WithParamInterface<SlotContainer> {};

TEST_P(Slots, EveryNumberOnceShownWithABoxAndItsHandler) {
  ASSERT_TRUE(game);
  const SlotContainer c = GetParam();
  SceneElement& container = bound(c.field);
  // The start step hides the containers once it has discovered their buttons.
  container.setShown(true);
  std::set<int> seen;
  for (platform::Element* e : container.shownTouchablesInTree()) {
    const int n = slotNumber(e->name());
    // A negative number means the name is not a slot number. This also fails if something else
    // with a box, such as the container itself, turns up in the list.
    ASSERT_GE(n, 0) << e->name();
    // insert() reports whether the number was new, so a repeated slot fails here by number and not
    // just through the total below.
    EXPECT_TRUE(seen.insert(n).second) << "slot " << n << " twice";
    // The walk returns the platform interface, while the button and its handler name are only on
    // SceneElement. The cast is unchecked and relies on the scene holding nothing but
    // SceneElements.
    auto* slot = static_cast<SceneElement*>(e);
    ASSERT_TRUE(slot->buttonWidget()) << n;
    EXPECT_EQ(slot->buttonWidget()->handlerName(), c.handler + std::to_string(n + c.firstHandler));
    EXPECT_NE(slot->firstSpriteInTree(), nullptr) << n;
  }
  // Together with the check for repeats, this catches a slot that is missing, hidden or without a
  // box, as none of these would be collected.
  EXPECT_EQ(static_cast<int>(seen.size()), c.slots);
}

INSTANTIATE_TEST_SUITE_P(Containers, Slots,
                         ::testing::Values(SlotContainer{"BtnsObj", 7, "b", 0},
                                           SlotContainer{"BtnsItemObj", 10, "c", 0},
                                           SlotContainer{"LiftBtnsObj", 9, "l", 1}),
                         [](const auto& info) { return std::string(info.param.field); });

TEST_F(Shipped, SlotsCarryTheTweensTheGamePlays) {
  ASSERT_TRUE(game);
  // Both containers are hidden after the start. Left so, the lists below would be empty and the
  // loops would pass without checking anything.
  for (const char* c : {"BtnsObj", "BtnsItemObj"}) bound(c).setShown(true);
  for (platform::Element* e : bound("BtnsObj").shownTouchablesInTree()) {
    EXPECT_NE(e->tween(TweenKind::Alpha), nullptr) << "action button " << e->name();
  }
  for (platform::Element* e : bound("BtnsItemObj").shownTouchablesInTree()) {
    EXPECT_NE(e->tween(TweenKind::Scale), nullptr) << "inventory slot " << e->name();
  }
  EXPECT_NE(bound("LiftCloudObj").tween(TweenKind::Alpha), nullptr);
  EXPECT_NE(bound("LiftCloudImageObj").tween(TweenKind::Alpha), nullptr);
  EXPECT_NE(bound("BtnHelpObj").tween(TweenKind::Position), nullptr);
  // The tween has to be there but switched off, so the button rests at its layout position until
  // the game starts the movement.
  EXPECT_FALSE(bound("BtnHelpObj").tween(TweenKind::Position)->enabled());
  EXPECT_EQ(bound("BtnHelpObj").localPosition(), (Vec3{486.5901f, -3, 0}));
}

TEST_F(Shipped, TheHintPointerHangsFromAPivotAndCarriesItsTweens) {
  ASSERT_TRUE(game);
  SceneElement& pointer = bound("HelperTrans");
  // The pointer needs a parent that can be moved while its own offset stays fixed, so it must
  // neither be a root element nor sit at the origin of its parent.
  ASSERT_NE(pointer.parent(), nullptr);
  EXPECT_NE(pointer.tween(TweenKind::Alpha), nullptr);
  EXPECT_NE(pointer.tween(TweenKind::Position), nullptr);
  EXPECT_NE(pointer.localPosition(), (Vec3{}));  // the fixed offset from the pivot
}

TEST_F(Shipped, MenuPanelsBearTheNamesTheAnimationKeysOn) {
  ASSERT_TRUE(game);
  // The field and the element have different names. A renamed element could stay bound to its
  // field, so the element name is checked on its own.
  EXPECT_EQ(bound("GUI_Sprite_Menu").name(), "Sprite_Menu");
  EXPECT_EQ(bound("GUI_Sprite_LevelSelect").name(), "Sprite_LevelSelect");
}

TEST_F(Shipped, TheCrossFadeTakesAboutHalfASecond) {
  ASSERT_TRUE(game);
  auto* fade = bound("T1TweenAlpha").tweenOf(TweenKind::Alpha);
  EXPECT_FLOAT_EQ(fade->setup().duration, 0.5f);
  // An alpha tween keeps its value in x of from and to: here it goes from fully visible to
  // invisible.
  EXPECT_FLOAT_EQ(fade->setup().from.x, 1);
  EXPECT_FLOAT_EQ(fade->setup().to.x, 0);
}

// Every handler a player reaches by a tap is on some button of the layout.
TEST_F(Shipped, EveryPressHandlerIsOnAButton) {
  ASSERT_TRUE(game);
  // A multiset, because the same handler may sit on several buttons and the counts at the end need
  // every one of them.
  std::multiset<std::string> onButtons;
  // Goes over the elements of the scene, not over the bound fields, so a button counts even when
  // no field refers to it.
  for (SceneElement* e : game->scene().inLayoutOrder()) {
    if (e->buttonWidget()) onButtons.insert(e->buttonWidget()->handlerName());
  }
  const char* needed[] = {"BtnPlay",       "BtnCredits",      "BtnBack",
                          "BtnExit",       "BtnOK",           "BtnNO",
                          "BtnOK2",        "BtnNO2",          "RateOk",
                          "RateNo",        "ShareOk",         "ShareNo",
                          "BtnLevelExit",  "BtnRate",         "BtnShare",
                          "MusicOff",      "SoundsOff",       "BtnFlag",
                          "HelpPls",       "HelpOk",          "HelpNo",
                          "Help2_ShareOk", "BtnStartLvl1",    "BtnStartLvl2",
                          "BtnStartLvl3",  "BtnStartLvl4",    "BtnBackToMainMenuFromEndingCredits",
                          "bNext",         "BtnThinkOk",      "ActiveItemUse",
                          "LiftOK",        "ShareToFacebook", "VKShare"};
  for (const char* h : needed) EXPECT_TRUE(onButtons.contains(h)) << h;
  // Two buttons each, in line with the bindings below: BtnSoundObj and BtnSound3Obj for MusicOff,
  // BtnSound2Obj and BtnSound4Obj for SoundsOff.
  EXPECT_EQ(onButtons.count("MusicOff"), 2u);
  EXPECT_EQ(onButtons.count("SoundsOff"), 2u);
}

// A bound field and the handler its button must carry. Two fields may share a handler, as
// HelpNoObj and Help2_Share_NoObj do with HelpNo.
struct Pressed {
  const char* field;
  const char* handler;
};

class BoundButtons : public Shipped, public ::testing::WithParamInterface<Pressed> {};

// Checks the way opposite to the test above: not that a handler is on some button, but that the
// button bound to this field has exactly this one.
TEST_P(BoundButtons, CarryTheirHandler) {
  ASSERT_TRUE(game);
  SceneElement& e = bound(GetParam().field);
  ASSERT_TRUE(e.buttonWidget()) << GetParam().field;
  EXPECT_EQ(e.buttonWidget()->handlerName(), GetParam().handler);
}

// The field becomes the name of the test, and gtest wants these unique and made of letters, digits
// and underscores, so a field can have only one row here.
INSTANTIATE_TEST_SUITE_P(
    Table, BoundButtons,
    ::testing::Values(Pressed{"ButtonFlag", "BtnFlag"}, Pressed{"BtnSoundObj", "MusicOff"},
                      Pressed{"BtnSound3Obj", "MusicOff"}, Pressed{"BtnSound2Obj", "SoundsOff"},
                      Pressed{"BtnSound4Obj", "SoundsOff"}, Pressed{"BtnHelpObj", "HelpPls"},
                      Pressed{"BtnNext", "bNext"}, Pressed{"BtnThink", "BtnThinkOk"},
                      Pressed{"BtnActiveItems", "ActiveItemUse"},
                      Pressed{"ButtonCreditsEndObj", "BtnBackToMainMenuFromEndingCredits"},
                      Pressed{"BtnLevelExitObj", "BtnLevelExit"}, Pressed{"BtnRateObj", "BtnRate"},
                      Pressed{"BtnShareObj", "BtnShare"}, Pressed{"GUI_BtnLvl2Obj", "BtnStartLvl2"},
                      Pressed{"GUI_BtnLvl3Obj", "BtnStartLvl3"}, Pressed{"GUI_BtnLvl4Obj", "BtnStartLvl4"},
                      Pressed{"HelpOkObj", "HelpOk"}, Pressed{"HelpNoObj", "HelpNo"},
                      Pressed{"Help2_Share_OkObj", "Help2_ShareOk"}, Pressed{"Help2_Share_NoObj", "HelpNo"},
                      Pressed{"SharePanel_BtnOk", "ShareOk"}, Pressed{"SharePanel_BtnNo", "ShareNo"}),
    [](const auto& info) { return std::string(info.param.field); });

TEST_F(Shipped, ListsHaveTheirSizes) {
  ASSERT_TRUE(game);
  LayoutScreen& s = game->screen();
  EXPECT_EQ(s.binding("HelpTextures")->textures.size(), 7u);
  EXPECT_EQ(s.binding("LiftTextures")->textures.size(), 9u);
  EXPECT_EQ(s.binding("sounds")->clips.size(), 7u);
  // Nine flags, all off at the start: as many as there are lift textures above and slots in
  // LiftBtnsObj.
  EXPECT_EQ(s.binding("liftStat")->bools, std::vector<bool>(9, false));
  EXPECT_EQ(s.binding("Titems")->elements.size(), 4u);
  for (const char* field : {"FONobjs", "Titems"}) {
    for (platform::Element* e : s.binding(field)->elements) EXPECT_NE(e, nullptr) << field;
  }
  for (platform::Element* e : s.binding("Titems")->elements) EXPECT_NE(e->picture(), nullptr);
}

TEST_F(Shipped, LevelPictureListsHoldTheCostumesAndTheCountdown) {
  ASSERT_TRUE(game);
  // Searches a bound texture list by name and skips null entries. A false gives no reason, so the
  // callers add the field or the name to the failure.
  auto has = [&](const char* field, const std::string& name) {
    for (const platform::Texture* t : game->screen().binding(field)->textures) {
      if (t && t->name() == name) return true;
    }
    return false;
  };
  // The same six costumes are needed in the list of every level, since each level has a texture
  // list of its own.
  for (int n = 1; n <= 4; ++n) {
    const std::string field = "Lvl" + std::to_string(n) + "_textures";
    for (const char* costume : {"Boy", "Boy-A", "Boy-B", "Boy-C", "Boy-D", "Boy-E"}) {
      EXPECT_TRUE(has(field.c_str(), costume)) << field << " " << costume;
    }
  }
  EXPECT_TRUE(has("Lvl1_textures", "000-1"));
  EXPECT_TRUE(has("Lvl2_textures", "038"));
  EXPECT_TRUE(has("Lvl3_textures", "088"));
  EXPECT_TRUE(has("Lvl4_textures", "160"));
  // Builds "3-01" to "3-09"; the zero is part of the text, so the loop must stop at 9.
  for (int d = 1; d <= 9; ++d) EXPECT_TRUE(has("Lvl3_item_textures", "3-0" + std::to_string(d))) << d;
  auto clips = game->screen().binding("soundsAll")->clips;
  for (const char* lift : {"LiftButton", "LiftGO", "121"}) {
    EXPECT_TRUE(std::any_of(clips.begin(), clips.end(), [&](const platform::Clip* c) {
      return c->name() == lift;
    })) << lift;
  }
}

// One scrolling text: the field of its view, the field of the panel whose clip offset is read, and
// the offset where it ends. Offsets start at 0 and go down, so the end is negative.
struct Credits {
  const char* view;
  const char* panel;
  float end;  // the clip offset the frame step scrolls to
};

class CreditScrolls : public Shipped, public ::testing::WithParamInterface<Credits> {};

// The frame step scrolls by -0.5 x frame time each frame; at the layout's
// speed the end must come at a pace one can read, neither at once nor never.
TEST_P(CreditScrolls, ReachTheirEndAtAReadablePace) {
  ASSERT_TRUE(game);
  SceneElement* viewElement = game->boundElement(GetParam().view);
  ASSERT_TRUE(viewElement);
  platform::ScrollView* view = viewElement->scrollView();
  auto* panel = game->screen().boundElement(GetParam().panel)->scrollView();
  ASSERT_TRUE(view && panel);
  // The measurement has to start at offset 0, as the distance is taken to be the whole of end.
  view->resetPosition();
  int frames = 0;
  // The cap keeps a view that does not move, or moves the wrong way, from looping forever. It
  // amounts to about 1667 s, so reaching it gives a pace far below the lower limit and the test
  // fails.
  while (panel->clipOffsetY() >= GetParam().end && frames < 100000) {
    // One frame at 60 a second, with the same factor the game's frame step uses.
    view->scroll(-0.5f / 60);
    ++frames;
  }
  const float seconds = frames / 60.0f;
  // With limits of 30 and 80 pixels a second, the 720 pixel text must take between 9 and 24 s, and
  // the 4340 pixel one between about 54 and 145 s.
  const float pixelsPerSecond = -GetParam().end / seconds;
  EXPECT_GE(pixelsPerSecond, 30) << seconds << " s";
  EXPECT_LE(pixelsPerSecond, 80) << seconds << " s";
  // Besides clearing up, this checks that the reset really brings the panel back to the top from a
  // scrolled position.
  view->resetPosition();
  EXPECT_EQ(panel->clipOffsetY(), 0);
}

INSTANTIATE_TEST_SUITE_P(Both, CreditScrolls,
                         ::testing::Values(Credits{"scrollView", "scrollViewPanel", -720},
                                           Credits{"scrollView2", "scrollViewPanel2", -4340}),
                         [](const auto& info) { return std::string(info.param.view); });

TEST_F(Shipped, LabelsOfTheContentAreTranslated) {
  ASSERT_TRUE(game);
  ASSERT_TRUE(game->scene().texts());
  const Localization& texts = *game->scene().texts();
  for (const char* key :
       {"TRASH", "GETOUT", "WhereIsBoy", "TFP", "FT1", "FT2", "FT3", "CREDITS_TEXT", "ENDING_CREDITS_TEXT"}) {
    // A key without an entry comes back as the key itself, so a different result proves that there
    // is a text. The Russian one must differ from English in turn, since a missing translation
    // falls back to English.
    EXPECT_NE(texts.text(key, "English"), key) << key;
    EXPECT_NE(texts.text(key, "Russian"), texts.text(key, "English")) << key;
  }
  // These are the exact names the tables use, "Spain" and "China" among them. They are compared as
  // strings, so a tidier spelling on one side only would fail.
  for (const char* language : {"English", "Russian", "Spain", "French", "China", "Japan", "Korean"}) {
    const auto& all = texts.languages();
    EXPECT_NE(std::find(all.begin(), all.end(), language), all.end()) << language;
  }
}

// A player in any of the seven languages reads every text in it: no table
// entry falls back to English, and no label of the layout names a key the
// tables lack (it would show the key itself).
TEST_F(Shipped, EveryTextOfEveryScreenIsInEveryLanguage) {
  ASSERT_TRUE(game);
  const Localization& texts = *game->scene().texts();
  std::string source;
  std::string error;
  // The file is read directly because Localization falls back to English: asking it for a text
  // would hide the very gap this test looks for.
  ASSERT_TRUE(readTextFile(std::string(WOBBLIX_ASSETS_DIR) + "/localization.json", &source, &error)) << error;
  const auto doc = nlohmann::json::parse(source);
  ASSERT_EQ(texts.languages().size(), 7u);
  for (const auto& [key, byLanguage] : doc["texts"].items()) {
    for (const std::string& language : texts.languages()) {
      // Has to stop the test here: byLanguage is const, and indexing a const json object with a
      // missing key is undefined behaviour.
      ASSERT_TRUE(byLanguage.contains(language)) << key << " has no " << language;
      EXPECT_FALSE(byLanguage[language].get<std::string>().empty()) << key << " in " << language;
    }
  }
  for (const SceneElement* e : game->scene().inLayoutOrder()) {
    const LabelWidget* l = e->labelWidget();
    // Labels with an empty key do not take their text from the tables, so there is nothing to look
    // up for them.
    if (l && !l->key().empty()) {
      EXPECT_TRUE(texts.hasKey(l->key())) << e->path() << " shows " << l->key();
    }
  }
  // The credits are translated whole, and line for line, so each language
  // scrolls the same length.
  for (const char* key : {"CREDITS_TEXT", "ENDING_CREDITS_TEXT"}) {
    const std::string english = texts.text(key, "English");
    for (const std::string& language : texts.languages()) {
      if (language == "English") continue;
      const std::string other = texts.text(key, language);
      EXPECT_NE(other, english) << key << " in " << language;
      // Counts line breaks only. Equal counts give equal numbers of lines, so the fixed end
      // offsets used in CreditScrolls can serve all languages.
      EXPECT_EQ(std::count(other.begin(), other.end(), '\n'),
                std::count(english.begin(), english.end(), '\n'))
          << key << " in " << language;
    }
  }
}

}  // namespace
}  // namespace wobblix::engine
