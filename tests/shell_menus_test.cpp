// shell_menus_test.cpp -- the screen machine, level unlocking, leaving a level and the flag button
#include <algorithm>
#include <functional>
#include <map>
#include <string>

#include "shell_test_util.h"

namespace wobblix {
namespace {

using shelltest::HeadlessGame;
using shelltest::makeGame;
using shelltest::screenOf;
using shelltest::shown;

// One frame's length in seconds at sixty a second. A single frame of it is enough for the game to
// take in a key press or settle after a handler, while run() below is used where time itself must
// pass.
constexpr float kFrame = 1.0f / 60;

using Setup = std::function<void(MainScript&)>;

// Ways to reach each screen of the machine from start-up.
const std::map<std::string, Setup>& setups() {
  // Built on the first call and shared by the tests after it. The functions capture nothing and
  // get the game as their argument, so one table serves any number of fresh games. Callers look
  // names up with at(), which throws on a name the table lacks, so a misspelled starting point
  // fails the test and does not quietly begin at start-up.
  static const std::map<std::string, Setup> s = {
      {"start-up", [](MainScript&) {}},
      {"level select", [](MainScript& g) { g.BtnPlay(); }},
      {"credits", [](MainScript& g) { g.BtnCredits(); }},
      {"credits from level select",
       [](MainScript& g) {
         g.BtnPlay();
         g.BtnCredits();
       }},
      {"quit panel over main menu", [](MainScript& g) { g.BtnExit(); }},
      {"quit panel over level select",
       [](MainScript& g) {
         g.BtnPlay();
         g.BtnExit();
       }},
      {"level", [](MainScript& g) { g.BtnStartLvl1(); }},
      {"leave-level panel",
       [](MainScript& g) {
         g.BtnStartLvl1();
         g.BtnLevelExit();
       }},
      {"level 1 ended",
       [](MainScript& g) {
         g.BtnStartLvl1();
         // Set by hand in place of playing the level through; b0 and bNext then act as they would
         // after a real ending.
         g.LvlEnded = true;
       }},
      {"level 2 ended, rate armed",
       [](MainScript& g) {
         g.BtnStartLvl2();
         g.LvlEnded = true;
         // With the level ended and this flag up, the next press opens the rate panel instead of
         // going to the level select.
         g.showRate = true;
       }},
      {"ending credits",
       [](MainScript& g) {
         g.BtnStartLvl4();
         g.ShowEndCredits = true;
         // Called straight away, without waiting for the game to get to it. The flags go in before
         // the call so that they are in place when it runs.
         g.DelayNext();
       }},
      {"ending credits, rate armed",
       [](MainScript& g) {
         g.BtnStartLvl4();
         g.ShowEndCredits = true;
         g.showRate = true;
         g.DelayNext();
       }},
  };
  return s;
}

// Each row reaches a screen through setups(), fires one event and compares the whole name screenOf
// gives, where a panel stands in brackets after the screen beneath it. The quit panel keeps the
// level select under it but replaces the credits: back on "level select" gives "level select [quit
// panel]", back on "credits" gives "main menu [quit panel]".
TEST(ShellScreens, EachEventLeadsWhereTheScreenMachineSays) {
  const struct {
    const char* from;
    const char* event;  // a handler name, or "back" for the back key
    const char* to;
  } cases[] = {
      {"start-up", "", "main menu"},
      {"start-up", "BtnPlay", "level select"},
      {"start-up", "BtnCredits", "credits"},
      {"start-up", "back", "main menu [quit panel]"},
      {"start-up", "BtnExit", "main menu [quit panel]"},
      {"level select", "back", "level select [quit panel]"},
      {"level select", "BtnExit", "level select [quit panel]"},
      {"credits", "back", "main menu [quit panel]"},
      {"credits", "BtnExit", "main menu [quit panel]"},
      {"credits", "BtnBack", "main menu"},
      {"credits", "BtnPlay", "level select"},
      {"credits from level select", "BtnBack", "main menu"},
      {"level select", "BtnBack", "main menu"},
      {"level select", "BtnCredits", "credits"},
      {"level select", "BtnStartLvl1", "level"},
      {"quit panel over main menu", "BtnOK2", "wait"},
      {"quit panel over main menu", "BtnNO2", "main menu"},
      {"quit panel over level select", "BtnNO2", "level select"},
      {"quit panel over level select", "back", "level select [quit panel]"},
      {"level", "back", "level [leave-level panel]"},
      {"level", "BtnLevelExit", "level [leave-level panel]"},
      {"leave-level panel", "BtnOK", "main menu"},
      {"leave-level panel", "BtnNO", "level"},
      {"leave-level panel", "back", "level [leave-level panel]"},
      {"level 1 ended", "b0", "level select"},
      {"level 1 ended", "bNext", "level select"},
      {"level 2 ended, rate armed", "b0", "level [rate panel]"},
      {"level 2 ended, rate armed", "bNext", "level [rate panel]"},
      {"ending credits", "BtnBackToMainMenuFromEndingCredits", "main menu"},
      {"ending credits, rate armed", "BtnBackToMainMenuFromEndingCredits", "ending credits [rate panel]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " --" + c.event + "--> " + c.to);
    // A new game for each row, so no row depends on what an earlier one left behind or on the
    // order of the table.
    auto h = makeGame();
    ASSERT_TRUE(h);
    MainScript& g = h->game();
    setups().at(c.from)(g);
    // Lets the starting screen live through one update before the event arrives.
    h->frame(kFrame);
    const std::string event = c.event;
    if (event == "back") {
      // Back is a key and not a handler, so it goes in through the host, and the frame below must
      // run before the screen is read.
      h->pressBack();
    } else if (!event.empty()) {
      // The result is asserted because some rows end where another could begin; a handler that did
      // not run would otherwise show up only as a puzzling screen name.
      ASSERT_TRUE(g.RunHandler(event));
    }
    h->frame(kFrame);
    EXPECT_EQ(screenOf(g), c.to);
    // Checked on every row: opening the quit panel, or refusing it, must not ask to quit; only its
    // OK button does.
    EXPECT_EQ(h->quitRequested(), event == "BtnOK2");
  }
}

// The rate flag works once. The first b0 opens the panel and lowers the flag while the level stays
// on; RateNo closes the panel; the second b0 finds the flag down and leaves, which sets the
// current level back to 0.
TEST(ShellScreens, PressesAfterALevelEndOpenTheRatePanelOnceThenLeave) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  setups().at("level 2 ended, rate armed")(g);
  g.b0();
  EXPECT_EQ(screenOf(g), "level [rate panel]");
  EXPECT_FALSE(g.showRate);
  g.RateNo();
  g.b0();
  EXPECT_EQ(screenOf(g), "level select");
  EXPECT_EQ(g.CurrentLvl, 0);
}

// A level opens only when the key of the one before it is exactly 1: Lvl1 at 0 or 2 leaves level 2
// locked. The keys are read separately, not as a chain, so Lvl2=1 alone opens level 3 while level
// 2 stays shut, and Lvl4 opens nothing.
TEST(ShellLevelSelect, EachLevelOpensByTheKeyOfTheLevelBeforeIt) {
  const struct {
    std::map<std::string, int> stored;
    bool open2, open3, open4;
  } cases[] = {
      {{}, false, false, false},
      {{{"Lvl1", 1}}, true, false, false},
      {{{"Lvl1", 0}}, false, false, false},
      {{{"Lvl1", 2}}, false, false, false},
      {{{"Lvl2", 1}}, false, true, false},
      {{{"Lvl1", 1}, {"Lvl2", 1}}, true, true, false},
      {{{"Lvl3", 1}, {"Lvl2", -1}}, false, false, true},
      {{{"Lvl4", 1}}, false, false, false},
      {{{"Lvl1", 1}, {"Lvl2", 1}, {"Lvl3", 1}}, true, true, true},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const auto& [k, v] : c.stored) trace += k + "=" + std::to_string(v) + " ";
    SCOPED_TRACE(trace.empty() ? "empty store" : trace);
    auto h = makeGame();
    ASSERT_TRUE(h);
    MainScript& g = h->game();
    // Written before BtnPlay, because the locks are worked out when the level select is brought up
    // and later changes to the store do not move them until it is opened again.
    for (const auto& [k, v] : c.stored) h->store().setInt(k, v);
    g.BtnPlay();
    const struct {
      platform::Element* button;
      platform::Element* lock;
      platform::Element* picture;
      bool open;
    } levels[] = {
        {g.GUI_BtnLvl2Obj, g.GUI_Level_Sprite_2lock, g.GUI_Level_Sprite_2, c.open2},
        {g.GUI_BtnLvl3Obj, g.GUI_Level_Sprite_3lock, g.GUI_Level_Sprite_3, c.open3},
        {g.GUI_BtnLvl4Obj, g.GUI_Level_Sprite_4lock, g.GUI_Level_Sprite_4, c.open4},
    };
    // The lock is the opposite of the button and picture, so a half-updated level, such as a
    // picture shown under its lock, fails here.
    for (const auto& l : levels) {
      EXPECT_EQ(shown(l.button), l.open) << l.button->name();
      EXPECT_EQ(shown(l.lock), !l.open);
      EXPECT_EQ(shown(l.picture), l.open);
    }
  }
}

TEST(ShellLevelSelect, AFinishedLevelOpensTheNextOnReturnToTheLevelSelect) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  g.BtnPlay();
  EXPECT_FALSE(shown(g.GUI_BtnLvl2Obj));
  g.BtnStartLvl1();
  // Stands in for the level's own ending. It must come before b0, which brings the level select
  // back and reads the keys.
  h->store().setInt("Lvl1", 1);
  g.LvlEnded = true;
  g.b0();
  EXPECT_EQ(screenOf(g), "level select");
  EXPECT_TRUE(shown(g.GUI_BtnLvl2Obj));
  EXPECT_TRUE(g.GUI_Sprite_LevelSelect_Pos->running());
}

TEST(ShellLeaveLevel, LeavingResetsTheWholeLevelAndCancelsThePendingNextButton) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  g.BtnStartLvl1();
  // Shorter than the next button's half second, so its call is still waiting and the leave below
  // has something to cancel.
  h->run(0.1f);
  // The first cell's next button is due half a second after the start.
  ASSERT_GT(h->pendingTimedCalls(), 0u);
  ASSERT_FALSE(shown(g.BtnNext));
  // Guards for the checks after leaving: an empty container there means something only if the
  // level had filled it.
  ASSERT_FALSE(g.CellsDic.empty());
  ASSERT_FALSE(g.flagsDic.empty());
  ASSERT_FALSE(g.keyPointsDic.empty());

  // Everything else a level can leave behind.
  g.items.push_back("1-ключ");
  g.pickUpedItems.push_back("1-ключ");
  g.findedItemsStack.push_back(0);
  g.BtnItems[0].name = "1-key";
  g.BtnItems[0].obj->setShown(true);
  g.helpPath = {"000-1", "000-2"};
  g.isHelping = true;
  g.BtnHelpUIButton->setEnabled(true);
  platform::Tween* helpMove = g.BtnHelpObj->tween(platform::TweenKind::Position);
  ASSERT_NE(helpMove, nullptr);
  helpMove->setEnabled(true);
  // Moved away from its resting place with its tween switched on, so that the reset has to put
  // back both.
  g.BtnHelpObj->setLocalPosition({400, 50, 0});
  g.showRate = true;
  g.shareWaitCount = 2;
  g.scroll = true;
  g.scroll2 = true;
  g.scrollEnd = true;
  g.scrollEnd2 = true;
  g.LvlEnded = true;
  g.ShowEndCredits = true;
  g.liftStat[3] = true;
  g.lastLiftBtn = 4;
  g.dumbTimer = 50;
  g.soundLoop->setClip(g.soundsAll.back());
  g.soundLoop->play();
  g.LevelCompleteSpriteObj->setShown(true);
  g.HelperTrans->setShown(true);
  // Taken just before leaving, to compare with afterwards: these are fields the reset must not
  // touch.
  const NString cell = g.CurrCell;
  const NString skin = g.skin;
  const bool t1on = g.T1on;

  // Leaving takes two presses: the first only opens the panel, and the reset comes with its OK.
  g.BtnLevelExit();
  g.BtnOK();

  EXPECT_EQ(screenOf(g), "main menu");
  EXPECT_EQ(g.CurrentLvl, 0);
  EXPECT_TRUE(g.LvlTexturesDic.empty());
  EXPECT_TRUE(g.ItemsTexturesDic.empty());
  EXPECT_TRUE(g.pickUpedItems.empty());
  EXPECT_TRUE(g.showedLinks.empty());
  EXPECT_TRUE(g.canBeUsedItems.empty());
  EXPECT_TRUE(g.items.empty());
  EXPECT_TRUE(g.keyPointsDic.empty());
  EXPECT_TRUE(g.helpPath.empty());
  EXPECT_TRUE(g.flagsDic.empty());
  EXPECT_TRUE(g.CellsDic.empty());
  EXPECT_TRUE(g.findedItemsStack.empty());
  for (const MainScript::BtnItem& slot : g.BtnItems) {
    EXPECT_FALSE(shown(slot.obj));
    EXPECT_EQ(slot.name, "");
  }
  // Compared exactly, since the button is put at its resting place outright and not moved there
  // over time.
  EXPECT_EQ(g.BtnHelpObj->localPosition(), (Vec3{486.5901f, -3, 0}));
  EXPECT_FALSE(helpMove->enabled());
  EXPECT_FALSE(g.BtnHelpUIButton->enabled());
  EXPECT_FALSE(g.isHelping);
  EXPECT_FALSE(g.showRate || g.scroll || g.scroll2 || g.LvlEnded || g.ShowEndCredits);
  EXPECT_EQ(g.shareWaitCount, 0);
  // Only the fourth was raised above, but all nine must be down.
  for (std::size_t i = 0; i < 9; ++i) EXPECT_FALSE(g.liftStat[i]);
  EXPECT_EQ(g.lastLiftBtn, 0);
  EXPECT_EQ(g.dumbTimer, 0);
  EXPECT_FALSE(g.soundLoop->playing());
  // Left as they were.
  EXPECT_TRUE(g.scrollEnd);
  EXPECT_TRUE(g.scrollEnd2);
  EXPECT_EQ(g.CurrCell, cell);
  EXPECT_EQ(g.skin, skin);
  EXPECT_EQ(g.T1on, t1on);

  // Menu mode.
  for (platform::Element* e : {g.GUI_RightTop_Buttons, g.GUI_TBIG_GUI, g.GUI_Sprite_Paper_512, g.ButtonFlag,
                               g.BtnSound3Obj, g.BtnSound4Obj}) {
    EXPECT_TRUE(shown(e)) << e->name();
  }
  for (platform::Element* e :
       {g.T1obj, g.T2obj, g.BtnsObj, g.BtnsItemObj, g.LiftBtnsObj, g.BtnLevelExitObj, g.BtnSoundObj,
        g.BtnSound2Obj, g.BtnHelpObj, g.BtnRateObj, g.BtnShareObj, g.LevelCompleteSpriteObj, g.HelperTrans,
        g.BtnNext, &g.TBoy->element(), &g.TActiveItem->element(), g.CreditsObj, g.EndingCreditsObj}) {
    EXPECT_FALSE(shown(e)) << e->name();
  }
  for (platform::Element* e : g.FONobjs) EXPECT_FALSE(shown(e)) << e->name();

  // The count shows the call is gone at once; the two seconds that follow run well past its half
  // second to show nothing else brings the button in.
  EXPECT_EQ(h->pendingTimedCalls(), 0u);
  h->run(2);
  EXPECT_FALSE(shown(g.BtnNext)) << "the cancelled next button never appears";
  EXPECT_FALSE(shown(g.Btns[0].obj));
  // Read after those two seconds because the menu's music need not start with the press: in the
  // next test mus4 is still on right after BtnOK and mus0 comes within a second.
  EXPECT_EQ(g.Audio->clip(), g.mus0);
  EXPECT_FLOAT_EQ(g.Audio->volume(), 0.5f);
}

// Opening the panel lowers scroll2 and hides the credits' view, and BtnNO raises and shows both
// again. The offset is what carries the place across the pause, so it must neither move nor be
// reset.
TEST(ShellLeaveLevel, TheLeaveLevelPanelPausesTheEndingCreditsAndNoResumesThem) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  setups().at("ending credits")(g);
  h->run(3);
  const float before = g.scrollViewPanel2->clipOffsetY();
  // The offset falls below zero as the credits roll, so a negative value proves they had started
  // before the pause.
  ASSERT_LT(before, 0);

  g.BtnLevelExit();
  EXPECT_FALSE(g.scroll2);
  EXPECT_FALSE(shown(&g.scrollViewPanel2->element()));
  h->run(3);
  EXPECT_EQ(g.scrollViewPanel2->clipOffsetY(), before) << "paused where they were";

  g.BtnNO();
  EXPECT_TRUE(g.scroll2);
  EXPECT_TRUE(shown(&g.scrollViewPanel2->element()));
  EXPECT_TRUE(shown(g.EndingCreditsFonObj));
  EXPECT_TRUE(g.scrollView2TweenAlpha->running());
  EXPECT_EQ(screenOf(g), "ending credits");
  h->run(1);
  // Smaller than the saved offset, so the credits went on; a restart from the top would give a
  // value nearer zero.
  EXPECT_LT(g.scrollViewPanel2->clipOffsetY(), before) << "and go on from there";

  g.BtnLevelExit();
  g.BtnOK();
  EXPECT_EQ(screenOf(g), "main menu");
  EXPECT_EQ(g.Audio->clip(), g.mus4);
  h->run(1);
  EXPECT_EQ(g.Audio->clip(), g.mus0);
}

// BtnExit from the credits drops to the main menu and stops their scroll before the panel shows.
// The quit request and the wait screen are there as soon as BtnOK2 returns, with no frame in
// between.
TEST(ShellMenus, QuitShowsTheWaitScreenAndAsksTheEngineToQuit) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  g.BtnCredits();
  g.BtnExit();
  EXPECT_EQ(screenOf(g), "main menu [quit panel]");
  EXPECT_FALSE(g.scroll);
  g.BtnOK2();
  EXPECT_TRUE(h->quitRequested());
  EXPECT_EQ(screenOf(g), "wait");
}

TEST(ShellMenus, BackTwiceReopensTheSamePanelAndReplaysItsTweens) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  h->pressBack();
  h->frame(kFrame);
  // Long enough for the panel's entrance to finish. The assertion after it makes sure of that, so
  // tweens found running after the second press must have been started again.
  h->run(3);
  ASSERT_FALSE(g.Exit2PanelTweenScale->running());
  h->pressBack();
  h->frame(kFrame);
  EXPECT_EQ(screenOf(g), "main menu [quit panel]");
  EXPECT_TRUE(g.Exit2PanelTweenAlpha->running());
  EXPECT_TRUE(g.Exit2PanelTweenScale->running());
}

// The flag opens the list of the seven languages, each in its own name and
// script, the one on marked; one tap picks and closes it.
TEST(ShellMenus, TheFlagOpensTheLanguageListWhereOneTapPicks) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  const char* ownNames[] = {"English", "Русский", "Español", "Français", "中文", "日本語", "한국어"};
  ASSERT_EQ(g.LanguageBtns.size(), 7u);
  for (std::size_t n = 0; n < 7; ++n) {
    // A pick closes the list, so each of the seven rounds has to open it anew.
    ASSERT_TRUE(h->tap(g.ButtonFlag));
    ASSERT_TRUE(shown(g.LanguagePanelObj));
    EXPECT_FALSE(h->tap(g.BtnSound3Obj)) << "the list is a panel: it takes every tap";
    // Whatever the language on, each button names its language the same way.
    for (std::size_t k = 0; k < 7; ++k) {
      // The cast reaches the toolkit's own element, which has children; the label is expected to
      // be the button's first child.
      auto* label = dynamic_cast<engine::SceneElement*>(g.LanguageBtns[k])->children().front()->labelWidget();
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text(), ownNames[k]);
    }
    const std::string before = h->system().languageName();
    // The place in kLanguages is also the place in LanguageBtns. A name not found gives the
    // array's length, which is why the index is checked before it is used.
    const std::size_t on = static_cast<std::size_t>(
        std::find(MainScript::kLanguages.begin(), MainScript::kLanguages.end(), before) -
        MainScript::kLanguages.begin());
    ASSERT_LT(on, 7u);
    EXPECT_TRUE(shown(g.LanguageMarkObj));
    EXPECT_EQ(g.LanguageMarkObj->localPosition(), g.LanguageBtns[on]->localPosition())
        << "the one on is marked";

    // Three and seven share no factor, so seven rounds pick each language once: from 0 the picks
    // are 3, 6, 2, 5, 1, 4 and 0.
    const std::size_t pick = (on + 3) % 7;
    ASSERT_TRUE(h->tap(g.LanguageBtns[pick]));
    EXPECT_EQ(h->system().languageName(), MainScript::kLanguages[pick]);
    EXPECT_FALSE(shown(g.LanguagePanelObj));
    EXPECT_TRUE(shown(g.GUI_Sprite_Menu));
  }
  // The back key over the list asks to quit, and the list goes.
  g.BtnFlag();
  h->pressBack();
  h->frame(kFrame);
  EXPECT_TRUE(shown(g.Exit2PanelObj));
  EXPECT_FALSE(shown(g.LanguagePanelObj));
  // A language the list lacks marks none.
  h->system().setLanguage("Klingon");
  g.BtnFlag();
  EXPECT_FALSE(shown(g.LanguageMarkObj));
}

// The store and the running game are separate: erasing the keys leaves fields, mute and open
// levels alone until something reads the store again, be it the level select or a new start.
TEST(ShellMenus, ClearingTheStoreKeepsTheRunningGameAndIsSeenByTheNextUpdateAndStart) {
  shelltest::TempDir dir;
  {
    // The inner block ends this game before the second one starts on the same directory.
    auto h = makeGame({.dataDir = dir.str()});
    ASSERT_TRUE(h);
    MainScript& g = h->game();
    h->store().setInt("Lvl1", 1);
    g.MusicOff();
    g.BtnPlay();
    ASSERT_TRUE(shown(g.GUI_BtnLvl2Obj));
    const std::string firstTime = h->store().getString("firstTime");
    // The key must exist first, or its absence after the clearing would prove nothing.
    ASSERT_FALSE(firstTime.empty());

    g.ClearSettingsStore();
    EXPECT_FALSE(h->store().hasKey("firstTime"));
    EXPECT_FALSE(h->store().hasKey("soundsOff"));
    EXPECT_TRUE(g.musicOff) << "the running game keeps its fields";
    EXPECT_TRUE(g.Audio->mute());
    EXPECT_TRUE(shown(g.GUI_BtnLvl2Obj)) << "until the next level-select update";
    // Going out and in again makes the level select read the emptied store, and level 2 locks.
    g.BtnBack();
    g.BtnPlay();
    EXPECT_FALSE(shown(g.GUI_BtnLvl2Obj));
  }
  auto h = makeGame({.dataDir = dir.str()});
  ASSERT_TRUE(h);
  EXPECT_TRUE(h->store().hasKey("firstTime")) << "a first launch again";
  EXPECT_FALSE(h->game().musicOff);
  EXPECT_FALSE(h->game().Audio->mute());
}

// The flag's choice is the toolkit's to keep: it outlives a restart, a
// language the command line names wins without being kept, and the game's
// erase-all takes it away with the game's keys.
TEST(ShellMenus, TheChosenLanguageIsRememberedAcrossRestartsUntilTheStoreIsCleared) {
  // One directory is shared by four starts, each game gone before the next is made, so only what
  // was stored passes between them.
  shelltest::TempDir dir;
  {
    auto h = makeGame({.dataDir = dir.str()});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->system().languageName(), "English") << "nothing remembered yet";
    EXPECT_FALSE(h->store().hasKey(engine::kLanguageKey));
    ASSERT_TRUE(h->tap(h->game().ButtonFlag));
    // The third button reads Español, but the name kept is the tables' own, "Spain".
    ASSERT_TRUE(h->tap(h->game().LanguageBtns[2]));
    EXPECT_EQ(h->system().languageName(), "Spain");
    EXPECT_EQ(h->store().getString(engine::kLanguageKey), "Spain");
  }
  {
    auto h = makeGame({.dataDir = dir.str()});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->system().languageName(), "Spain");
  }
  {
    auto h = makeGame({.dataDir = dir.str(), .language = "Japan"});
    ASSERT_TRUE(h);
    EXPECT_EQ(h->system().languageName(), "Japan") << "asked for on the command line";
    EXPECT_EQ(h->store().getString(engine::kLanguageKey), "Spain") << "and not kept";
    h->game().ClearSettingsStore();
    EXPECT_FALSE(h->store().hasKey(engine::kLanguageKey));
    EXPECT_EQ(h->system().languageName(), "Japan") << "the running game keeps its language";
  }
  auto h = makeGame({.dataDir = dir.str()});
  ASSERT_TRUE(h);
  // This also shows that the game before it, still running in Japanese after the clearing, did not
  // write its language back as it closed.
  EXPECT_EQ(h->system().languageName(), "English");
}

TEST(ShellMenus, ARememberedLanguageTheTablesLackShowsEnglishWithOneLogLine) {
  shelltest::TempDir dir;
  {
    auto h = makeGame({.dataDir = dir.str()});
    ASSERT_TRUE(h);
    // The line break tests the log: written raw, the name would spill its second half onto a line
    // of its own.
    h->store().setString(engine::kLanguageKey, "Klingon\nforged line");
  }
  auto h = makeGame({.dataDir = dir.str()});
  ASSERT_TRUE(h);
  EXPECT_EQ(h->system().languageName(), "English");
  int lines = 0;
  for (const std::string& l : h->log()) {
    // Counts each entry naming the language, so both silence and a repeated complaint fail the
    // count of one below.
    if (l.find("Klingon") != std::string::npos) {
      ++lines;
      EXPECT_EQ(l.find('\n'), std::string::npos) << "the name is escaped: " << l;
    }
  }
  EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace wobblix
