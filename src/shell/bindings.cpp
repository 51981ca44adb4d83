// bindings.cpp -- binds every screen field of the controller to the layout
#include <string>

#include "game/main_script.h"

namespace wobblix {

using platform::TweenKind;

std::vector<std::string> MainScript::BindScreen() {
  platform::Screen& s = screen;
#define WB_ELEMENT(f) f = s.element(#f)
#define WB_PICTURE(f) f = s.picture(#f)
#define WB_SPRITE(f) f = s.sprite(#f)
#define WB_BUTTON(f) f = s.button(#f)
#define WB_LABEL(f) f = s.label(#f)
#define WB_AUDIO(f) f = s.audio(#f)
#define WB_CLIP(f) f = s.clip(#f)
#define WB_TWEEN(f, kind) f = s.tween(#f, TweenKind::kind)
#define WB_TEXTURES(f) f = s.textures(#f)

  // Main menu and chrome.
  WB_ELEMENT(GUI_Sprite_Menu);
  WB_TWEEN(GUI_Sprite_Menu_Pos, Position);
  WB_TWEEN(GUI_Sprite_Menu_Scale, Scale);
  WB_TWEEN(GUI_Sprite_Menu_1_Alpha, Alpha);
  WB_TWEEN(GUI_Sprite_Menu_2_Alpha, Alpha);
  WB_TWEEN(GUI_Sprite_Menu_3_Alpha, Alpha);
  WB_ELEMENT(GUI_RightTop_Buttons);
  WB_ELEMENT(GUI_Sprite_Paper_512);
  WB_ELEMENT(GUI_TBIG_GUI);
  WB_ELEMENT(ButtonFlag);
  WB_SPRITE(ButtonFlagSprite);
  WB_ELEMENT(GUI_Sprite_Wait);
  WB_ELEMENT(BtnSound3Obj);
  WB_SPRITE(BtnSound3Sprite);
  WB_ELEMENT(BtnSound4Obj);
  WB_SPRITE(BtnSound4Sprite);
  WB_ELEMENT(GUI_Sprite_GlowInner);

  // Level select.
  WB_ELEMENT(GUI_Sprite_LevelSelect);
  WB_TWEEN(GUI_Sprite_LevelSelect_Alpha, Alpha);
  WB_TWEEN(GUI_Sprite_LevelSelect_Pos, Position);
  WB_TWEEN(GUI_Sprite_LevelSelect_Scale, Scale);
  WB_ELEMENT(GUI_Level_Sprite_2);
  WB_ELEMENT(GUI_Level_Sprite_3);
  WB_ELEMENT(GUI_Level_Sprite_4);
  WB_ELEMENT(GUI_Level_Sprite_2lock);
  WB_ELEMENT(GUI_Level_Sprite_3lock);
  WB_ELEMENT(GUI_Level_Sprite_4lock);
  WB_ELEMENT(GUI_BtnLvl2Obj);
  WB_ELEMENT(GUI_BtnLvl3Obj);
  WB_ELEMENT(GUI_BtnLvl4Obj);
  WB_ELEMENT(GUI_Level_Sprite_1);
  WB_ELEMENT(GUI_Sprite_Levels);

  // Scene view.
  WB_PICTURE(T1);
  WB_PICTURE(T2);
  WB_ELEMENT(T1obj);
  WB_ELEMENT(T2obj);
  WB_TWEEN(T1TweenAlpha, Alpha);
  WB_PICTURE(TBoy);
  FONobjs = s.elements("FONobjs");
  Titems.clear();
  for (platform::Element* e : s.elements("Titems")) {
    Titems.push_back(TItem{e ? e->picture() : nullptr, e});
  }
  WB_PICTURE(TActiveItem);
  WB_ELEMENT(LevelCompleteSpriteObj);
  WB_LABEL(LocalizedLevelItem);
  WB_LABEL(LocalizedLevelItem2);
  WB_LABEL(LocalizedLevelItem3);

  // Action, next and pick-up buttons.
  WB_ELEMENT(BtnsObj);
  WB_ELEMENT(BtnNext);
  WB_ELEMENT(BtnPickUp);
  WB_ELEMENT(BtnPickUp2);
  WB_ELEMENT(BtnPickUp3);
  WB_ELEMENT(BtnPickUp4);
  WB_BUTTON(PickUp_UIButton);
  WB_BUTTON(PickUp_UIButton2);
  WB_BUTTON(PickUp_UIButton3);
  WB_BUTTON(PickUp_UIButton4);

  // Inventory bar, thought bubble, active object.
  WB_ELEMENT(BtnsItemObj);
  WB_ELEMENT(BtnThink);
  WB_ELEMENT(ThinkObj1);
  WB_ELEMENT(ThinkObj2);
  WB_SPRITE(ThinkSprite);
  WB_ELEMENT(BtnActiveItems);
  WB_BUTTON(Think_UIButton4);

  // Level top bar.
  WB_ELEMENT(BtnLevelExitObj);
  WB_ELEMENT(BtnSoundObj);
  WB_SPRITE(musicOffSprite);
  WB_ELEMENT(BtnSound2Obj);
  WB_SPRITE(BtnSound2Sprite);
  WB_SPRITE(BtnSoundSprite);
  WB_ELEMENT(BtnHelpObj);
  WB_BUTTON(BtnHelpUIButton);
  WB_ELEMENT(BtnHelp);
  WB_ELEMENT(BtnRateObj);
  WB_ELEMENT(BtnShareObj);

  // Panels.
  WB_ELEMENT(ExitPanelObj);
  WB_TWEEN(ExitPanelTweenAlpha, Alpha);
  WB_TWEEN(ExitPanelTweenScale, Scale);
  WB_ELEMENT(Exit2PanelObj);
  WB_TWEEN(Exit2PanelTweenAlpha, Alpha);
  WB_TWEEN(Exit2PanelTweenScale, Scale);
  WB_ELEMENT(RatePanelObj);
  WB_TWEEN(RatePanelTweenAlpha, Alpha);
  WB_TWEEN(RatePanelTweenScale, Scale);
  WB_ELEMENT(SharePanelObj);
  WB_TWEEN(SharePanelTweenAlpha, Alpha);
  WB_TWEEN(SharePanelTweenScale, Scale);
  WB_ELEMENT(SharePanel_BtnNo);
  WB_ELEMENT(SharePanel_BtnOk);
  WB_ELEMENT(SharePanel_Label);
  WB_ELEMENT(SharePanel_Wait);
  WB_ELEMENT(ShareBannerPanel);
  WB_ELEMENT(HelpPanelObj);
  WB_TWEEN(HelpPanelTweenScale, Scale);
  WB_TWEEN(HelpPanelTweenAlpha, Alpha);
  WB_PICTURE(HelpPlsTexture);
  WB_TEXTURES(HelpTextures);
  WB_ELEMENT(HelpNoWifi);
  WB_ELEMENT(HelpNoObj);
  WB_ELEMENT(HelpOkObj);
  WB_ELEMENT(HelpOk2Obj);
  WB_ELEMENT(HelpText);
  WB_ELEMENT(HelpPanelObj2_Share);
  WB_TWEEN(HelpPanel2_Share_TweenAlpha, Alpha);
  WB_TWEEN(HelpPanel2_Share_TweenScale, Scale);
  WB_PICTURE(HelpPls2_ShareTexture);
  WB_ELEMENT(Help2_Share_NoObj);
  WB_ELEMENT(Help2_Share_OkObj);

  // Hint pointer; its tweens are taken from it by the start step.
  WB_ELEMENT(HelperTrans);

  // Lift panel.
  WB_ELEMENT(LiftBtnsObj);
  WB_ELEMENT(LiftOKBtns);
  WB_ELEMENT(LiftCloudObj);
  WB_ELEMENT(LiftCloudImageObj);
  WB_PICTURE(LiftCloudTexture);
  WB_TEXTURES(LiftTextures);
  liftStat = s.bools("liftStat");

  // Credits and ending credits.
  WB_ELEMENT(CreditsObj);
  scrollView = s.scrollView("scrollView");
  scrollViewPanel = s.scrollPanel("scrollViewPanel");
  WB_ELEMENT(EndingCreditsObj);
  WB_TWEEN(EndingCreditsObjTweenAlpha, Alpha);
  WB_ELEMENT(EndingCreditsFonObj);
  scrollView2 = s.scrollView("scrollView2");
  scrollViewPanel2 = s.scrollPanel("scrollViewPanel2");
  WB_TWEEN(scrollView2TweenAlpha, Alpha);
  WB_ELEMENT(ButtonCreditsEndObj);

  // Audio. Audio may be left unbound: the wake step takes the controller's own.
  Audio = s.optionalAudio("Audio");
  WB_CLIP(mus0);
  WB_CLIP(mus1);
  WB_CLIP(mus2);
  WB_CLIP(mus3);
  WB_CLIP(mus4);
  WB_AUDIO(sound1);
  WB_AUDIO(sound2);
  WB_AUDIO(soundA);
  WB_AUDIO(soundB);
  WB_AUDIO(soundLoop);
  sounds = s.clips("sounds");
  soundsAll = s.clips("soundsAll");

  // Components that the layout names but the game does not drive.
  (void)s.value("shareAppScript");
  (void)s.value("atlas");

  // Textures.
  for (int n = 0; n < 4; ++n) {
    LvlTextures[n] = s.textures("Lvl" + std::to_string(n + 1) + "_textures");
    LvlItemTextures[n] = s.textures("Lvl" + std::to_string(n + 1) + "_item_textures");
  }

#undef WB_ELEMENT
#undef WB_PICTURE
#undef WB_SPRITE
#undef WB_BUTTON
#undef WB_LABEL
#undef WB_AUDIO
#undef WB_CLIP
#undef WB_TWEEN
#undef WB_TEXTURES
  return s.bindingErrors();
}

}  // namespace wobblix
