// menus.cpp -- menus, level select, credits, leaving a level and quitting
#include <algorithm>
#include <array>
#include <string_view>

#include "game/level_reset.h"
#include "game/level_sections.h"
#include "game/main_script.h"
#include "game/screen_ops.h"

namespace wobblix {

using platform::Element;
using screen_ops::hide;
using screen_ops::restart;
using screen_ops::show;

void MainScript::BtnPlay() {
  hide({GUI_Sprite_Menu});
  UpdateLevelSelectButtons();
  show({GUI_Sprite_LevelSelect});
  hide({CreditsObj, Exit2PanelObj, SharePanelObj, HelpPanelObj, HelpPanelObj2_Share});
  scroll = false;
  AnimateGUI(GUI_Sprite_LevelSelect);
}

// Sets the start button, lock and picture of levels 2 to 4 from the stored results, and announces
// the first screens of the open levels. Callers run it before showing level select, so no outdated
// lock is seen.
void MainScript::UpdateLevelSelectButtons() {
  struct Gate {
    const char* previousKey;
    Element* startButton;
    Element* lock;
    Element* picture;
  };
  // Each level is opened by the level before it alone, so a finished level 2
  // opens level 3 even when level 1's key is missing.
  const Gate gates[] = {
      {"Lvl1", GUI_BtnLvl2Obj, GUI_Level_Sprite_2lock, GUI_Level_Sprite_2},
      {"Lvl2", GUI_BtnLvl3Obj, GUI_Level_Sprite_3lock, GUI_Level_Sprite_3},
      {"Lvl3", GUI_BtnLvl4Obj, GUI_Level_Sprite_4lock, GUI_Level_Sprite_4},
  };
  platform::Store& store = sys.store();
  std::vector<int> open{1};
  int level = 1;
  for (const Gate& g : gates) {
    ++level;
    // A key that is present with a value other than 1 keeps the level locked, just as a missing
    // key does.
    const bool isOpen = store.hasKey(g.previousKey) && store.getInt(g.previousKey) == 1;
    if (g.startButton) g.startButton->setShown(isOpen);
    if (g.lock) g.lock->setShown(!isOpen);
    if (g.picture) g.picture->setShown(isOpen);
    if (isOpen) open.push_back(level);
  }
  // The level the player has come furthest to is the likeliest next.
  std::vector<platform::SoonShown> soon;
  // Walks from the highest open level down. With only Lvl2 stored as 1, open holds 1 and 3, and
  // the screens are listed for level 3 and then level 1.
  for (auto lvl = open.rbegin(); lvl != open.rend(); ++lvl) {
    if (const LevelSection* s = levelSection(*lvl)) soon.push_back(firstScreenOf(*lvl, *s));
  }
  sys.expectPictures(soon);
}

// ClearForMainMenu hides the level select sprite too, so showing it has to come afterwards.
void MainScript::GoToLevelSelectMenu() {
  ClearForMainMenu();
  UpdateLevelSelectButtons();
  show({GUI_Sprite_LevelSelect});
  AnimateGUI(GUI_Sprite_LevelSelect);
}

void MainScript::BtnCredits() {
  hide({GUI_Sprite_Menu, GUI_Sprite_LevelSelect});
  show({CreditsObj});
  // Also serves as the mark that the credits are open: BtnExit and BtnShare test it to decide
  // whether to return to the main menu behind their panel.
  scroll = true;
  if (scrollView) {
    scrollView->scroll(0);
    scrollView->resetPosition();
  }
  scrollEnd = false;
  hide({Exit2PanelObj, SharePanelObj, HelpPanelObj, HelpPanelObj2_Share});
}

void MainScript::BtnBack() {
  sys.expectPictures({});
  hide({GUI_Sprite_LevelSelect, CreditsObj});
  scroll = false;
  show({GUI_Sprite_Menu});
  AnimateGUI(GUI_Sprite_Menu);
}

void MainScript::BtnExit() {
  show({Exit2PanelObj});
  restart({Exit2PanelTweenAlpha, Exit2PanelTweenScale});
  hide({ExitPanelObj, RatePanelObj, SharePanelObj, HelpPanelObj, HelpPanelObj2_Share, ShareBannerPanel,
        LanguagePanelObj});
  // The quit panel stands over the main menu, not over the credits.
  if (scroll) {
    hide({CreditsObj});
    scroll = false;
    show({GUI_Sprite_Menu});
    AnimateGUI(GUI_Sprite_Menu);
  }
}

void MainScript::BtnNO2() {
  hide({Exit2PanelObj});
}

void MainScript::BtnOK2() {
  Exit();
}

void MainScript::Exit() {
  hide({GUI_Sprite_LevelSelect, GUI_Sprite_Menu});
  show({GUI_Sprite_Wait});
  hide({CreditsObj, Exit2PanelObj, EndingCreditsObj});
  sys.quit();
}

void MainScript::BtnLevelExit() {
  // Leaving keeps the level for Continue; the panel says so, or says what
  // is lost where nothing can be kept.
  if (ExitPanelLabel != nullptr) {
    // levelSaves is turned off once a cell that ends the level is entered, so that case is tested
    // first. Otherwise the wording depends on whether there is a document store to save into.
    const char* key = !levelSaves                  ? "EXIT_LEVEL_QUESTION_DONE"
                      : sys.documents() != nullptr ? "EXIT_LEVEL_QUESTION"
                                                   : "EXIT_LEVEL_QUESTION_LOST";
    ExitPanelLabel->setKey(key);
  }
  show({ExitPanelObj});
  restart({ExitPanelTweenAlpha, ExitPanelTweenScale});
  hide({Exit2PanelObj, RatePanelObj, SharePanelObj, ShareBannerPanel, HelpPanelObj, HelpPanelObj2_Share});
  if (ShowEndCredits) PauseEndingCredits();
}

void MainScript::BtnOK() {
  // Saved even before the first move, so that Continue offers what the
  // panel promised.
  SaveLevelInProgress();
  // Must follow the save: this sets CurrentLvl to 0, and SaveLevelInProgress returns at once for
  // level 0.
  ClearForMainMenu();
  show({GUI_Sprite_Menu});
  AnimateGUI(GUI_Sprite_Menu);
}

void MainScript::BtnNO() {
  hide({ExitPanelObj});
  if (ShowEndCredits) ResumeEndingCredits();
}

// While the rate prompt is armed, the first press opens it instead of leaving. The flag is cleared
// before BtnRate, so that a later press gets through to the menu.
void MainScript::BtnBackToMainMenuFromEndingCredits() {
  if (showRate) {
    showRate = false;
    BtnRate();
    return;
  }
  ClearForMainMenu();
  show({GUI_Sprite_Menu});
  AnimateGUI(GUI_Sprite_Menu);
}

void MainScript::PauseEndingCredits() {
  scroll2 = false;
  hide({screen_ops::elementOf(scrollViewPanel2)});
  endingCreditsPaused = true;
}

void MainScript::ResumeEndingCredits() {
  scroll2 = true;
  show({screen_ops::elementOf(scrollViewPanel2)});
  restart({scrollView2TweenAlpha});
  show({EndingCreditsFonObj});
  endingCreditsPaused = false;
}

// Returns the screen, level state, music and timers to what the menus expect. It shows neither the
// main menu nor level select, so each caller brings up its own screen afterwards.
void MainScript::ClearForMainMenu() {
  hide({ExitPanelObj, Exit2PanelObj, RatePanelObj, SharePanelObj, ShareBannerPanel, HelpPanelObj,
        HelpPanelObj2_Share, LanguagePanelObj});

  hide({BtnNext, BtnPickUp, BtnPickUp2, BtnPickUp3, BtnPickUp4, BtnThink, BtnActiveItems, ThinkObj1,
        ThinkObj2, LiftCloudObj, LiftOKBtns, LiftCloudImageObj, BtnLevelExitObj, BtnSoundObj, BtnSound2Obj});
  show({BtnSound3Obj, BtnSound4Obj});
  hide({BtnHelpObj, BtnRateObj, BtnShareObj});

  hide({GUI_Sprite_LevelSelect, GUI_Sprite_Wait, T1obj, T2obj});
  for (Element* e : FONobjs) hide({e});
  hide({BtnsObj, BtnsItemObj, LiftBtnsObj});
  lastLiftBtn = 0;
  hide({screen_ops::elementOf(TBoy)});
  for (std::size_t i = 0; i < 4 && i < Titems.size(); ++i) hide({Titems[i].trans});
  hide({screen_ops::elementOf(TActiveItem)});

  CurrentLvl = 0;
  LvlTexturesDic.clear();
  ItemsTexturesDic.clear();
  clearLevelProgress(*this);

  show({GUI_RightTop_Buttons});
  hide({CreditsObj, EndingCreditsObj});
  scroll = false;
  scroll2 = false;
  showRate = false;
  shareWaitCount = 0;
  endingCreditsPaused = false;
  show({GUI_TBIG_GUI, GUI_Sprite_Paper_512, ButtonFlag});

  LvlEnded = false;
  ShowEndCredits = false;
  hide({LevelCompleteSpriteObj, screen_ops::elementOf(LocalizedLevelItem),
        screen_ops::elementOf(LocalizedLevelItem2), screen_ops::elementOf(LocalizedLevelItem3), HelperTrans});

  if (BtnHelpObj) {
    if (platform::Tween* t = BtnHelpObj->tween(platform::TweenKind::Position)) t->setEnabled(false);
    BtnHelpObj->setLocalPosition({486.5901f, -3, 0});
  }

  emptyItemBar(*this);

  // Growing the list first keeps the fill within bounds: a list of 3 becomes 9 long, and all 9 are
  // cleared. Entries beyond the ninth are left as they are.
  if (liftStat.size() < 9) liftStat.resize(9);
  std::fill(liftStat.begin(), liftStat.begin() + 9, false);

  // Hands the music over by a fade: the menu track is queued if bound, and the fade starts from
  // the current volume, or from 0 without an audio source.
  if (mus0) musNext = mus0;
  fadeMusic = true;
  lastVolume = Audio ? Audio->volume() : 0;
  volumeStep = 0;
  fadeInMusic = false;

  if (soundLoop) soundLoop->stop();
  isHelping = false;
  if (BtnHelpUIButton) BtnHelpUIButton->setEnabled(false);
  dumbTimer = 0;

  // Such as a next button still on its way: it must not appear in the menus.
  sys.cancelInvokes();
}

// Erases the whole store, the level results included. Level select shows the change only at its
// next UpdateLevelSelectButtons.
void MainScript::ClearSettingsStore() {
  sys.store().deleteAll();
}

void MainScript::BtnFlag() {
  show({LanguagePanelObj});
  restart({LanguagePanelTweenAlpha, LanguagePanelTweenScale});
  hide({Exit2PanelObj, ExitPanelObj, RatePanelObj, SharePanelObj, HelpPanelObj, HelpPanelObj2_Share});
  const auto* at = std::find(kLanguages.begin(), kLanguages.end(), sys.languageName());
  // The place in kLanguages doubles as the index into LanguageBtns, so the layout must list the
  // buttons in the same order.
  const auto n = static_cast<std::size_t>(at - kLanguages.begin());
  // An unknown language (a table added without its place in the list) marks none.
  screen_ops::show(LanguageMarkObj, n < LanguageBtns.size() && LanguageBtns[n] != nullptr);
  if (n < LanguageBtns.size() && LanguageBtns[n] != nullptr && LanguageMarkObj != nullptr) {
    LanguageMarkObj->setLocalPosition(LanguageBtns[n]->localPosition());
  }
}

// The panel closes even when n is out of range; the language then stays as it was.
void MainScript::PickLanguage(int n) {
  hide({LanguagePanelObj});
  if (n >= 0 && n < static_cast<int>(kLanguages.size()))
    sys.setLanguage(kLanguages[static_cast<std::size_t>(n)]);
}

void MainScript::BtnLanguage0() {
  PickLanguage(0);
}
void MainScript::BtnLanguage1() {
  PickLanguage(1);
}
void MainScript::BtnLanguage2() {
  PickLanguage(2);
}
void MainScript::BtnLanguage3() {
  PickLanguage(3);
}
void MainScript::BtnLanguage4() {
  PickLanguage(4);
}
void MainScript::BtnLanguage5() {
  PickLanguage(5);
}
void MainScript::BtnLanguage6() {
  PickLanguage(6);
}

}  // namespace wobblix
