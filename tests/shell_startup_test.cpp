// shell_startup_test.cpp -- the wake and start steps and the frame step over time
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>

#include "shell/audio_toggles.h"
#include "shell_test_util.h"

namespace wobblix {
namespace {

using shelltest::HeadlessGame;
using shelltest::makeGame;
using shelltest::shown;
using Rec = engine::HeadlessAudioSource;

// Counts in steps of 100 nanoseconds, 10,000,000 to the second, from the system clock's epoch.
std::int64_t nowTicks() {
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
  return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}

TEST(ShellWake, FirstLaunchWritesTheDateAndLeavesTheTogglesAsLaidOut) {
  // Taken before the launch. Together with the reading after it, this brackets the stored date
  // without needing a fixed clock.
  const std::int64_t before = shell::storeDateForm(nowTicks());
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  platform::Store& store = h->store();

  ASSERT_TRUE(store.hasKey("firstTime"));
  const std::string text = store.getString("firstTime");
  // Fatal, since front() on an empty string is undefined.
  ASSERT_FALSE(text.empty());
  // The stored form is a negative number in decimal, and stoll below takes the sign with it.
  EXPECT_EQ(text.front(), '-') << text;
  const std::int64_t stored = std::stoll(text);
  EXPECT_GE(stored, before);
  EXPECT_LE(stored, shell::storeDateForm(nowTicks()));

  // A launch does not write the toggles' defaults; the missing keys stand for "not off".
  EXPECT_FALSE(store.hasKey("soundsOff"));
  EXPECT_FALSE(store.hasKey("musicOff"));
  EXPECT_FALSE(g.musicOff);
  EXPECT_FALSE(g.soundsOff);
  EXPECT_FALSE(g.Audio->mute());
  // The sprite names are crossed as well: "0-sound" shows the music state and "0-music" the
  // effects state.
  EXPECT_EQ(g.musicOffSprite->spriteName(), "0-sound");
  EXPECT_EQ(g.BtnSound3Sprite->spriteName(), "0-sound");
  EXPECT_EQ(g.BtnSound2Sprite->spriteName(), "0-music");
  EXPECT_EQ(g.BtnSound4Sprite->spriteName(), "0-music");
}

// The keys and the fields are swapped: the key "soundsOff" restores g.musicOff and "musicOff"
// restores g.soundsOff. With {1, 0} the music is muted and the effects are heard. Changing one
// side alone would swap the two settings for players with a stored choice.
TEST(ShellWake, StoredTogglesAreRestoredWithTheirCrossedKeys) {
  const struct {
    int soundsOffKey;  // holds the music state
    int musicOffKey;   // holds the effects state
  } cases[] = {{1, 0}, {0, 1}, {1, 1}, {0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE("soundsOff=" + std::to_string(c.soundsOffKey) +
                 " musicOff=" + std::to_string(c.musicOffKey));
    // A new folder for each case, so no case starts from the store of the one before.
    shelltest::TempDir dir;
    std::string firstTime;
    {
      // The first launch ends with this block, before the second opens the same folder. The keys
      // are set after its wake step, so it is the second launch that has to read them.
      auto h = makeGame({.dataDir = dir.str()});
      ASSERT_TRUE(h);
      h->store().setInt("soundsOff", c.soundsOffKey);
      h->store().setInt("musicOff", c.musicOffKey);
      firstTime = h->store().getString("firstTime");
    }
    auto h = makeGame({.dataDir = dir.str()});
    ASSERT_TRUE(h);
    MainScript& g = h->game();
    const bool music = c.soundsOffKey == 1;
    const bool effects = c.musicOffKey == 1;
    EXPECT_EQ(g.musicOff, music);
    EXPECT_EQ(g.Audio->mute(), music);
    EXPECT_EQ(g.musicOffSprite->spriteName(), music ? "0-soundNo" : "0-sound");
    EXPECT_EQ(g.BtnSound3Sprite->spriteName(), music ? "0-soundNo" : "0-sound");
    EXPECT_EQ(g.soundsOff, effects);
    // The effects have five sources and each must follow the one setting; a source left out would
    // stay audible.
    for (platform::AudioSource* a : {g.sound1, g.sound2, g.soundA, g.soundB, g.soundLoop}) {
      EXPECT_EQ(a->mute(), effects);
    }
    EXPECT_EQ(g.BtnSound2Sprite->spriteName(), effects ? "0-musicNo" : "0-music");
    EXPECT_EQ(g.BtnSound4Sprite->spriteName(), effects ? "0-musicNo" : "0-music");
    // A muted menu tune still plays.
    EXPECT_TRUE(g.Audio->playing());
    EXPECT_EQ(g.Audio->clip(), g.mus0);
    EXPECT_EQ(h->store().getString("firstTime"), firstTime) << "an existing first-launch date is kept";
  }
}

TEST(ShellStart, LeavesTheGameInTheMainMenuWithEveryButtonDiscovered) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();

  EXPECT_EQ(shelltest::screenOf(g), "main menu");
  EXPECT_EQ(g.CurrentLvl, 0);
  EXPECT_TRUE(h->system().neverSleep());
  EXPECT_TRUE(g.GUI_Sprite_Menu_Pos->running()) << "the menu's entrance plays";
  EXPECT_TRUE(g.GUI_Sprite_Menu_3_Alpha->running());
  // The level selection is not on screen yet, so its entrance must not have been used up.
  EXPECT_FALSE(g.GUI_Sprite_LevelSelect_Alpha->running());

  // These must start hidden, whatever the layout says; the name is printed because a failing
  // pointer alone would not tell which element it was.
  for (platform::Element* e : {g.ExitPanelObj,
                               g.Exit2PanelObj,
                               g.RatePanelObj,
                               g.SharePanelObj,
                               g.ShareBannerPanel,
                               g.HelpPanelObj,
                               g.HelpPanelObj2_Share,
                               g.BtnNext,
                               g.BtnThink,
                               g.BtnLevelExitObj,
                               g.BtnSoundObj,
                               g.BtnSound2Obj,
                               g.BtnHelpObj,
                               g.BtnRateObj,
                               g.BtnShareObj,
                               g.LevelCompleteSpriteObj,
                               g.LiftCloudObj,
                               g.LiftOKBtns,
                               g.HelperTrans,
                               g.T1obj,
                               g.T2obj,
                               g.BtnsObj,
                               g.BtnsItemObj,
                               g.LiftBtnsObj,
                               g.CreditsObj,
                               g.EndingCreditsObj,
                               g.GUI_Sprite_Wait,
                               &g.TBoy->element(),
                               &g.TActiveItem->element()}) {
    EXPECT_FALSE(shown(e)) << e->name();
  }
  for (platform::Element* e : g.FONobjs) EXPECT_FALSE(shown(e)) << e->name();
  for (platform::Element* e : {g.BtnSound3Obj, g.BtnSound4Obj, g.ButtonFlag, g.GUI_RightTop_Buttons}) {
    EXPECT_TRUE(shown(e)) << e->name();
  }

  ASSERT_EQ(g.Btns.size(), 7u);
  for (std::size_t i = 0; i < g.Btns.size(); ++i) {
    ASSERT_NE(g.Btns[i].obj, nullptr) << i;
    // The position in the list has to match the element's name: Btns[3] is the element named "3".
    // Lists filled in another order would have the same sizes and still fail here.
    EXPECT_EQ(g.Btns[i].obj->name(), std::to_string(i));
    EXPECT_EQ(g.Btns[i].trans, g.Btns[i].obj);
    EXPECT_NE(g.Btns[i].sprite, nullptr);
  }
  ASSERT_EQ(g.BtnItems.size(), 10u);
  for (std::size_t i = 0; i < g.BtnItems.size(); ++i) {
    ASSERT_NE(g.BtnItems[i].obj, nullptr) << i;
    EXPECT_EQ(g.BtnItems[i].obj->name(), std::to_string(i));
    // The id equals the index, and an empty name marks the slot as holding no item yet.
    EXPECT_EQ(g.BtnItems[i].id, static_cast<int>(i));
    EXPECT_EQ(g.BtnItems[i].name, "");
    EXPECT_NE(g.BtnItems[i].sprite, nullptr);
  }
  ASSERT_EQ(g.LiftBtns.size(), 9u);
  for (std::size_t i = 0; i < g.LiftBtns.size(); ++i) {
    ASSERT_NE(g.LiftBtns[i].obj, nullptr) << i;
    EXPECT_EQ(g.LiftBtns[i].obj->name(), std::to_string(i));
  }

  // The cached pointers must be the very tweens found on the element, not merely ones of the same
  // kind.
  EXPECT_EQ(g.HelperTweenAlpha, g.HelperTrans->tween(platform::TweenKind::Alpha));
  EXPECT_EQ(g.HelperTweenPosition, g.HelperTrans->tween(platform::TweenKind::Position));
  EXPECT_FALSE(g.BtnSpriteNamesDic.empty());
  // At least nine, one for each lift button; entries past those are not checked.
  ASSERT_GE(g.liftStat.size(), 9u);
  for (std::size_t i = 0; i < 9; ++i) EXPECT_FALSE(g.liftStat[i]);
  EXPECT_EQ(g.lastLiftBtn, 0);
  EXPECT_EQ(g.bomb, -1);
  EXPECT_FALSE(g.showRate);
  EXPECT_EQ(g.shareWaitCount, 0);
  EXPECT_FALSE(g.scroll || g.scrollEnd || g.scroll2 || g.scrollEnd2);
  EXPECT_FALSE(g.fadeMusic || g.fadeInMusic);
  EXPECT_EQ(g.musNext, g.mus0);

  Rec* music = HeadlessGame::record(g.Audio);
  ASSERT_NE(music, nullptr);
  // The whole list of started clips is compared, so a tune started twice during start-up would
  // fail.
  EXPECT_EQ(music->plays(), std::vector<std::string>{"mus0"});
  EXPECT_TRUE(g.Audio->playing());
  EXPECT_FLOAT_EQ(g.Audio->volume(), 0.5f) << "the volume the source was laid out with";
}

// The two halves show both bounds: no growth outside a level, and no growth past the limit however
// long the level runs.
TEST(ShellFrame, StuckTimerRunsOnlyInALevelAndStopsAtTheLimit) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  h->run(5);
  EXPECT_EQ(g.dumbTimer, 0) << "never grows in the menus";

  g.BtnStartLvl1();
  h->run(200);
  EXPECT_GE(g.dumbTimer, MainScript::DUMB_TIMER_LIMIT);
  // The timer may pass the limit by at most one frame step; the further thousandth allows for
  // rounding in the sum.
  EXPECT_LT(g.dumbTimer, MainScript::DUMB_TIMER_LIMIT + 1.0f / 60 + 1e-3f);
}

TEST(ShellFrame, BackKeyOpensTheLeaveLevelPanelInALevelAndTheQuitPanelInTheMenus) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  h->pressBack();
  h->frame(1.0f / 60);
  EXPECT_TRUE(shown(g.Exit2PanelObj));
  EXPECT_FALSE(shown(g.ExitPanelObj));
  // Answers the quit panel first, so that the checks below start with both panels closed.
  g.BtnNO2();

  g.BtnStartLvl1();
  // A frame without a new press: the press used in the menus must not carry over into the level.
  h->frame(1.0f / 60);
  EXPECT_FALSE(shown(g.ExitPanelObj)) << "the key is seen in one frame only";
  h->pressBack();
  h->frame(1.0f / 60);
  EXPECT_TRUE(shown(g.ExitPanelObj));
  EXPECT_FALSE(shown(g.Exit2PanelObj));
  EXPECT_TRUE(g.ExitPanelTweenScale->running());
}

TEST(ShellFrame, AFadeOutWithoutANextClipEndsInSilence) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  // Sets up by hand what a change of tune would set up: the volume to start from, a step of 0 and
  // the flag.
  g.lastVolume = g.Audio->volume();
  g.volumeStep = 0;
  g.fadeMusic = true;
  // With no clip to follow, the end of the fade stops the source instead of changing its tune.
  g.musNext = nullptr;
  h->frame(0.25f);
  // volumeStep grows by 2 a second, so 0.25 s brings it to 0.5, and 0.5 * (1 - 0.5) is 0.25.
  EXPECT_NEAR(g.Audio->volume(), 0.25f, 1e-5f) << "half-way after a quarter second";
  h->frame(0.25f);
  EXPECT_NEAR(g.Audio->volume(), 0, 1e-5f);
  // Exactly 1 is still "at most 1": one more step takes it past, and the
  // step after that ends the fade.
  h->frame(1.0f / 60);
  EXPECT_TRUE(g.fadeMusic);
  EXPECT_TRUE(g.Audio->playing());
  h->frame(1.0f / 60);
  EXPECT_FALSE(g.fadeMusic);
  EXPECT_FALSE(g.Audio->playing());
  // Back to 0, so that the next fade starts from its beginning.
  EXPECT_EQ(g.volumeStep, 0);
}

// Two fades in a row: the menu tune goes from 0.5 to silence in half a second, then the level's
// tune climbs from silence to 0.25 in about eight seconds.
TEST(ShellFrame, ALevelThatFadesInStartsItsTuneSilentAndRaisesItToAQuarter) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  g.BtnStartLvl3();
  EXPECT_TRUE(g.fadeInMusic);
  // The fade-out runs first; the fade-in waits for it.
  h->run(0.25f);
  EXPECT_NEAR(g.Audio->volume(), 0.25f, 0.01f) << "half of the menu tune's 0.5";
  h->run(0.25f);
  // Still the menu's clip at the bottom of the fade; the clip changes in the frame that ends it.
  EXPECT_EQ(g.Audio->clip(), g.mus0);
  EXPECT_NEAR(g.Audio->volume(), 0, 0.02f);
  // Two frames, because the first takes the step past 1 and the second ends the fade.
  h->frame(1.0f / 60);
  h->frame(1.0f / 60);
  ASSERT_EQ(g.Audio->clip(), g.mus3);
  EXPECT_TRUE(g.Audio->playing());
  EXPECT_GT(g.Audio->volume(), 0) << "the fade-in starts in the frame the fade-out ends";
  // The fade-in gains 0.25 * 0.125 a second. The bound allows two and a half frames of it, about
  // 0.0013, so a tune that started at a higher volume would fail.
  EXPECT_LT(g.Audio->volume(), 0.25f * 0.125f * (2.5f / 60));
  h->run(4);
  // After 4 s: 0.25 * 0.125 * 4 = 0.125, half of the target.
  EXPECT_NEAR(g.Audio->volume(), 0.125f, 0.005f);
  // Takes the total to 8.1 s, just past the 8 s the fade-in needs.
  h->run(4.1f);
  EXPECT_FLOAT_EQ(g.Audio->volume(), 0.25f);
  EXPECT_FALSE(g.fadeInMusic);
  h->run(1);
  EXPECT_FLOAT_EQ(g.Audio->volume(), 0.25f) << "the volume stays at a quarter";
}

TEST(ShellFrame, ReturningToTheMenusDuringAFadeInStartsTheMenuTuneAtHalf) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  g.BtnStartLvl4();
  // Half a second of fade-out leaves about 2.5 s of the eight-second fade-in, so the level is left
  // in the middle of it.
  h->run(3);
  ASSERT_EQ(g.Audio->clip(), g.mus4);
  ASSERT_TRUE(g.fadeInMusic);
  g.BtnLevelExit();
  g.BtnOK();
  // The flag has to fall at once. Left set, the fade-in would go on to steer the volume of the
  // menu tune.
  EXPECT_FALSE(g.fadeInMusic);
  h->run(1);
  EXPECT_EQ(g.Audio->clip(), g.mus0);
  EXPECT_FLOAT_EQ(g.Audio->volume(), 0.5f);
  // Each tune was started once: the return does not restart the menu tune a second time.
  EXPECT_EQ(HeadlessGame::record(g.Audio)->plays(), (std::vector<std::string>{"mus0", "mus4", "mus0"}));
}

TEST(ShellFrame, TheShareCountdownRunsAfterTheBackKeyInTheSameFrame) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  g.StartLevel(1);
  g.BtnShare();
  g.ShareOk();
  // The first of the two countdown steps, so the share falls due in the very step that also sees
  // the back key.
  h->frame(1.0f / 60);
  // The back key closes the share panel and the banner first; the countdown
  // then raises the banner for the capture all the same.
  h->host().update(1.0f / 60, true);
  EXPECT_TRUE(shown(g.ExitPanelObj));
  EXPECT_FALSE(shown(g.SharePanelObj));
  EXPECT_TRUE(shown(g.ShareBannerPanel));
  // The capture goes through although the leave-level panel is up, and it takes the banner down
  // again.
  h->host().endFrame();
  EXPECT_FALSE(shown(g.ShareBannerPanel));
  EXPECT_EQ(h->system().framesRead(), 1);
}

// The flag is a request that the frame step answers and clears, so the scale is set once and not
// in each frame.
TEST(ShellFrame, LabelScaleFixRunsOnceOnRequest) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  g.updateLocalScaleLocalizedItems = true;
  h->frame(1.0f / 60);
  EXPECT_FALSE(g.updateLocalScaleLocalizedItems);
  for (platform::Label* l : {g.LocalizedLevelItem, g.LocalizedLevelItem2, g.LocalizedLevelItem3}) {
    EXPECT_EQ(l->element().localScale(), (Vec3{1.3f, 1.3f, 1}));
  }
}

// The scrolling moves the panel's clip offset below zero as it goes on; the start is 0.
TEST(ShellFrame, MenuCreditsScrollUpToTheirEndAndRestartFromTheTopWhenReopened) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  g.BtnCredits();
  h->run(2);
  // Kept for the end of the test, where two seconds after reopening must lead to the same place.
  const float early = g.scrollViewPanel->clipOffsetY();
  EXPECT_LT(early, 0);
  EXPECT_FALSE(g.scrollEnd);
  h->run(40);
  EXPECT_TRUE(g.scrollEnd);
  const float end = g.scrollViewPanel->clipOffsetY();
  // The scroll stops in the first step past 720, so the end lies less than one unit beyond it.
  EXPECT_LT(end, -720);
  EXPECT_GT(end, -721);
  h->run(2);
  // Compared exactly, since a scroll that has ended must not add even a small step.
  EXPECT_EQ(g.scrollViewPanel->clipOffsetY(), end) << "they stay where they stopped";

  g.BtnBack();
  g.BtnCredits();
  EXPECT_FALSE(g.scrollEnd);
  // Reopening puts the offset back to 0 and clears the end flag; with the flag left set the
  // credits would stand still.
  EXPECT_EQ(g.scrollViewPanel->clipOffsetY(), 0);
  h->run(2);
  EXPECT_NEAR(g.scrollViewPanel->clipOffsetY(), early, 1e-3f);
}

TEST(ShellFrame, EndingCreditsShowTheirEndButtonOnlyOnceTheyHaveScrolledThrough) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  g.BtnStartLvl4();
  g.ShowEndCredits = true;
  g.DelayNext();
  EXPECT_EQ(shelltest::screenOf(g), "ending credits");
  // A minute in, the credits are past 2000 of their 4340 units and the button must still be
  // hidden.
  h->run(60);
  EXPECT_FALSE(g.scrollEnd2);
  EXPECT_FALSE(shown(g.ButtonCreditsEndObj));
  EXPECT_LT(g.scrollViewPanel2->clipOffsetY(), -2000);
  h->run(40);
  EXPECT_TRUE(g.scrollEnd2);
  EXPECT_TRUE(shown(g.ButtonCreditsEndObj));
  // As with the menu credits, the stop comes within one unit past the end.
  EXPECT_LT(g.scrollViewPanel2->clipOffsetY(), -4340);
  EXPECT_GT(g.scrollViewPanel2->clipOffsetY(), -4341);
}

TEST(ShellAnimateGUI, PlaysOnlyTheEntranceOfTheTwoNamedPanels) {
  auto h = makeGame();
  ASSERT_TRUE(h);
  MainScript& g = h->game();
  // The entrance started by the launch has to finish first, or its running tweens could not be
  // told from ones AnimateGUI starts.
  h->run(5);
  ASSERT_FALSE(g.GUI_Sprite_Menu_Pos->running());
  ASSERT_FALSE(g.GUI_Sprite_LevelSelect_Pos->running());
  // Neither a panel without an entrance nor a null pointer starts anything.
  g.AnimateGUI(g.CreditsObj);
  g.AnimateGUI(nullptr);
  EXPECT_FALSE(g.GUI_Sprite_Menu_Pos->running());
  EXPECT_FALSE(g.GUI_Sprite_LevelSelect_Pos->running());
  g.AnimateGUI(g.GUI_Sprite_LevelSelect);
  EXPECT_TRUE(g.GUI_Sprite_LevelSelect_Alpha->running());
  EXPECT_TRUE(g.GUI_Sprite_LevelSelect_Pos->running());
  EXPECT_TRUE(g.GUI_Sprite_LevelSelect_Scale->running());
  // The two entrances are separate: playing the level selection's leaves the menu's at rest.
  EXPECT_FALSE(g.GUI_Sprite_Menu_Pos->running());
  g.AnimateGUI(g.GUI_Sprite_Menu);
  for (platform::Tween* t : {g.GUI_Sprite_Menu_Pos, g.GUI_Sprite_Menu_Scale, g.GUI_Sprite_Menu_1_Alpha,
                             g.GUI_Sprite_Menu_2_Alpha, g.GUI_Sprite_Menu_3_Alpha}) {
    EXPECT_TRUE(t->running());
  }
}

}  // namespace
}  // namespace wobblix
