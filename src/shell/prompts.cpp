// prompts.cpp -- the rate prompt and the share prompt
#include "game/main_script.h"
#include "game/screen_ops.h"
#include "shell/game_settings.h"
#include "shell/share_app.h"

namespace wobblix {

using screen_ops::hide;
using screen_ops::restart;
using screen_ops::show;

void MainScript::BtnRate() {
  hide({ExitPanelObj, Exit2PanelObj});
  show({RatePanelObj});
  hide({SharePanelObj, ShareBannerPanel, HelpPanelObj, HelpPanelObj2_Share});
  restart({RatePanelTweenAlpha, RatePanelTweenScale});
  if (ShowEndCredits) PauseEndingCredits();
}

void MainScript::RateOk() {
  if (const GameSettings* settings = shareAppScript->settings()) {
    sys.openUrl(settings->storePageLink);
  } else {
    sys.log("rate: no store page link, the settings were refused");
  }
  RateNo();
}

void MainScript::RateNo() {
  hide({RatePanelObj});
  if (ShowEndCredits) {
    ResumeEndingCredits();
    // Still scrolling: the prompt stays armed for the credits' end button.
    if (!scrollEnd2) return;
  }
  showRate = false;
}

void MainScript::BtnShare() {
  if (shareAppScript->isProcessing) return;
  hide({ExitPanelObj, Exit2PanelObj, RatePanelObj, HelpPanelObj, HelpPanelObj2_Share});
  show({SharePanelObj, SharePanel_BtnNo, SharePanel_BtnOk, SharePanel_Label});
  hide({SharePanel_Wait});
  restart({SharePanelTweenAlpha, SharePanelTweenScale});
  if (ShowEndCredits) PauseEndingCredits();
  // The share panel stands over the main menu, not over the credits.
  if (scroll) {
    hide({CreditsObj});
    scroll = false;
    show({GUI_Sprite_Menu});
    AnimateGUI(GUI_Sprite_Menu);
  }
}

void MainScript::ShareOk() {
  shareWaitCount = 1;
  hide({SharePanel_BtnNo, SharePanel_BtnOk, SharePanel_Label});
  show({SharePanel_Wait});
}

void MainScript::ShareNo() {
  hide({SharePanelObj});
  if (ShowEndCredits) ResumeEndingCredits();
}

}  // namespace wobblix
