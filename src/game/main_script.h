// main_script.h -- the game's one controller: its state, its screen bindings
// and every operation and press handler. Defined across src/game (the quest
// runtime), src/content (level building), src/aids (hints, lift) and
// src/shell (start-up, frame loop, menus, store, prompts, sharing).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/level_state.h"
#include "game/ordered_dict.h"
#include "game/quest_model.h"
#include "platform/exports.h"
#include "platform/platform.h"

namespace wobblix {

class ResumeWriter;
class ShareApp;

class MainScript final : public platform::Game {
 public:
  // Records of the cell model, named as the game names them.
  using Cell = wobblix::Cell;
  using Link = wobblix::Link;
  using ItemShowed = wobblix::ItemShowed;
  using ActiveItem = wobblix::ActiveItem;
  using Event = wobblix::Event;
  using EventDic = wobblix::EventDic;
  using Clocker = wobblix::Clocker;
  using LocalizedItem = wobblix::LocalizedItem;
  using ShowedLink = wobblix::ShowedLink;

  // Slot bindings, filled by discovery at start-up.
  struct Btn {
    platform::Element* obj = nullptr;
    platform::Sprite* sprite = nullptr;
    platform::Element* trans = nullptr;
  };
  struct BtnItem {
    platform::Element* obj = nullptr;
    platform::Sprite* sprite = nullptr;
    std::string name;
    std::int32_t id = 0;
    platform::Tween* tweenScale = nullptr;
  };
  struct TItem {
    platform::Picture* texture = nullptr;
    platform::Element* trans = nullptr;
  };

  static constexpr float DUMB_TIMER_LIMIT = 180;

  // The services are owned by the engine and outlive the controller.
  MainScript(platform::System& system, platform::Screen& screen);
  ~MainScript() override;
  MainScript(const MainScript&) = delete;
  MainScript& operator=(const MainScript&) = delete;

  // Resolves every screen binding. Returns the faults found (empty: all bound).
  std::vector<std::string> BindScreen();
  // Every bound field that is or sits on an element, by field name, in
  // binding order (tweens excluded: they share their element's name).
  [[nodiscard]] std::vector<std::pair<std::string_view, platform::Element*>> BoundElements() const;

  // ---------------------------------------------------------------- life cycle
  void Awake();           // wake step
  void Start();           // start step
  void Update(float dt);  // frame step, dt seconds after the last one
  void AnimateGUI(platform::Element* panel);

  // Press handlers and timed calls by name, as the layout binds them.
  // Returns false when no handler has that name.
  bool RunHandler(std::string_view name);
  [[nodiscard]] static const std::vector<std::string_view>& HandlerNames();

  // ---------------------------------------------------------------- what a host drives
  std::vector<std::string> bind() override { return BindScreen(); }
  void wake() override { Awake(); }
  void start() override { Start(); }
  void frame(float seconds) override { Update(seconds); }
  void close() override { Exit(); }
  bool press(std::string_view handler) override { return RunHandler(handler); }
  [[nodiscard]] double idleSeconds() const override;
  [[nodiscard]] std::vector<platform::SlotList> slotLists() const override;
  [[nodiscard]] int level() const override { return CurrentLvl; }
  [[nodiscard]] std::string cell() const override { return CurrentLvl == 0 ? std::string() : CurrCell.str(); }
  [[nodiscard]] std::string cellPicture() const override;
  [[nodiscard]] bool holds(std::string_view name) const override;
  [[nodiscard]] LevelPictures levelPictures() const override;

  // ---------------------------------------------------------------- quest runtime
  void Action(std::int32_t b);
  void UpdateBtns(const std::string& c);
  void CheckActionButton(std::int32_t a);
  void b0();
  void b1();
  void b2();
  void b3();
  void b4();
  void b5();
  void b6();
  void bNext();
  void DelayNext();
  void LevelShowedItemsUpdate();
  void CheckItemButton(std::int32_t a);
  void c0();
  void c1();
  void c2();
  void c3();
  void c4();
  void c5();
  void c6();
  void c7();
  void c8();
  void c9();
  void BtnThinkOk();
  void ActiveItemUse();
  void BtnStartLvl1();
  void BtnStartLvl2();
  void BtnStartLvl3();
  void BtnStartLvl4();
  void StartLevel(int lvl);
  void StartFreshLevel(int lvl);
  void FillSpriteTable();
  // Effect sounds alternate between soundA and soundB.
  void PlayEffect(const NString& clipName);
  [[nodiscard]] const platform::Clip* FindClip(std::string_view name) const;
  void StartMusicFadeOut();

  // ---------------------------------------------------------------- level content
  void SetupFlagsDic(int lvl);
  void SetupCells(int lvl);

  // ---------------------------------------------------------------- player aids
  std::vector<std::string> getPath(const std::string& current, const std::string& target);
  void HelpGeneratePath();
  void Helping();
  void CheckHelpButton();
  // The ring round the greyed help button fills with the stuck timer, so a
  // player sees that the hint will be offered; hidden once it is, and while
  // a hint is being followed. Its sprite is "help-ring-" and the percent
  // filled, in kStuckRingSteps steps.
  void ShowStuckRing();
  static constexpr int kStuckRingSteps = 24;
  bool IsDumbPlayer();
  void HelpPls();
  void Help2_ShareOk();
  void HelpNo();
  void HelpOk();
  void LiftBtn(int n);
  void l1();
  void l2();
  void l3();
  void l4();
  void l5();
  void l6();
  void l7();
  void l8();
  void l9();
  void LiftOK();
  // Step 14 of a cell entry: open or close the lift panel.
  void LiftCellEntry(const Cell& cell);
  // Step 6 of a cell entry, when the tutorial pointer is due: puts the hint
  // pointer at its tutorial spot and fades it in. The caller sets showHelper.
  void ShowTutorialPointer();

  // ---------------------------------------------------------------- game shell
  void BtnPlay();
  void UpdateLevelSelectButtons();
  void GoToLevelSelectMenu();
  void BtnCredits();
  void BtnBack();
  void BtnExit();
  void BtnNO2();
  void BtnOK2();
  void Exit();
  void BtnLevelExit();
  void BtnOK();
  void BtnNO();
  void BtnBackToMainMenuFromEndingCredits();
  void ClearForMainMenu();
  void ClearSettingsStore();
  void PauseEndingCredits();
  void ResumeEndingCredits();
  // The flag opens the list of the languages, each in its own name, the
  // one on marked; a tap on one picks it and closes the list.
  void BtnFlag();
  void PickLanguage(int n);  // n: the place in kLanguages
  void BtnLanguage0();
  void BtnLanguage1();
  void BtnLanguage2();
  void BtnLanguage3();
  void BtnLanguage4();
  void BtnLanguage5();
  void BtnLanguage6();
  // The languages of the localization tables, in the order of the list and
  // of the help pictures.
  static constexpr std::array<std::string_view, 7> kLanguages = {"English", "Russian", "Spain", "French",
                                                                 "China",   "Japan",   "Korean"};
  void MusicOff();
  void SoundsOff();
  void BtnRate();
  void RateOk();
  void RateNo();
  void BtnShare();
  void ShareOk();
  void ShareNo();
  void ShareToFacebook();
  void VKShare();
  // The level in progress, saved beside the settings after every move.
  void BtnContinue();          // resumes it
  void LoadLevelInProgress();  // start step: reads it, sets a bad one aside
  void SaveLevelInProgress();  // after a move; drops it once the level has ended
  void DropLevelInProgress();  // a fresh start or an ending
  void UpdateContinueButton();
  // "today" and "firstTime" in the store's 64-bit date form.
  [[nodiscard]] std::int64_t StoreDateNow() const;

  // ---------------------------------------------------------------- services
  platform::System& sys;
  platform::Screen& screen;

  // ---------------------------------------------------------------- game state
  std::int32_t CurrentLvl = 0;
  NString CurrCell;
  OrderedDict<Cell> CellsDic;
  OrderedDict<bool> flagsDic;
  std::vector<std::string> items;
  std::vector<std::string> pickUpedItems;
  std::vector<ShowedLink> showedLinks;
  std::vector<ShowedLink> canBeUsedItems;
  std::vector<std::int32_t> findedItemsStack;
  OrderedDict<bool> keyPointsDic;
  std::vector<std::string> helpPath;
  bool isHelping = false;
  OrderedDict<const platform::Texture*> LvlTexturesDic;
  OrderedDict<const platform::Texture*> ItemsTexturesDic;
  OrderedDict<std::string> BtnSpriteNamesDic;
  NString skin;
  bool T1on = false;
  bool soundAOn = false;
  std::int32_t bomb = 0;
  bool LvlEnded = false;
  bool ShowEndCredits = false;
  bool showRate = false;
  bool updateLocalScaleLocalizedItems = false;
  std::vector<bool> liftStat;
  std::int32_t lastLiftBtn = 0;
  float dumbTimer = 0;
  bool showHelper = false;
  std::int32_t testS4et4ik = 0;  // route finder's debug counter
  // The flags' values when UpdateBtns last laid out the buttons (flagsDic
  // order). A toggled active object changes a flag without a new layout.
  std::vector<bool> layoutFlagValues;

  // Music fades, run by the frame step.
  bool fadeMusic = false;
  float volumeStep = 0;
  float lastVolume = 0;
  bool fadeInMusic = false;
  float volumeStep2 = 0;
  const platform::Clip* musNext = nullptr;

  // The level in progress as last saved (what Continue resumes), and
  // whether the running level still saves its moves.
  std::optional<LevelState> levelInProgress;
  std::unique_ptr<ResumeWriter> levelWriter;  // what was last written of it
  bool levelSaves = false;
  bool levelSaveFailed = false;  // logged once a run

  // Shell state.
  bool musicOff = false;
  bool soundsOff = false;
  bool rewardedVideoFinished = false;
  bool scroll = false;
  bool scrollEnd = false;
  bool scroll2 = false;
  bool scrollEnd2 = false;
  std::int32_t shareWaitCount = 0;
  bool endingCreditsPaused = false;

  // Slot arrays, allocated by the constructor and filled by discovery.
  std::vector<Btn> Btns;
  std::vector<BtnItem> BtnItems;
  std::vector<Btn> LiftBtns;
  std::vector<TItem> Titems;

  // ---------------------------------------------------------------- screen bindings
  // Main menu and chrome.
  platform::Element* GUI_Sprite_Menu = nullptr;
  platform::Tween* GUI_Sprite_Menu_Pos = nullptr;
  platform::Tween* GUI_Sprite_Menu_Scale = nullptr;
  platform::Tween* GUI_Sprite_Menu_1_Alpha = nullptr;
  platform::Tween* GUI_Sprite_Menu_2_Alpha = nullptr;
  platform::Tween* GUI_Sprite_Menu_3_Alpha = nullptr;
  platform::Element* GUI_RightTop_Buttons = nullptr;
  platform::Element* GUI_Sprite_Paper_512 = nullptr;
  platform::Element* GUI_TBIG_GUI = nullptr;
  platform::Element* ButtonFlag = nullptr;
  platform::Sprite* ButtonFlagSprite = nullptr;
  platform::Element* GUI_Sprite_Wait = nullptr;
  platform::Element* BtnSound3Obj = nullptr;
  platform::Sprite* BtnSound3Sprite = nullptr;
  platform::Element* BtnSound4Obj = nullptr;
  platform::Sprite* BtnSound4Sprite = nullptr;
  platform::Element* GUI_Sprite_GlowInner = nullptr;
  platform::Element* BtnContinueObj = nullptr;

  // Level select.
  platform::Element* GUI_Sprite_LevelSelect = nullptr;
  platform::Tween* GUI_Sprite_LevelSelect_Alpha = nullptr;
  platform::Tween* GUI_Sprite_LevelSelect_Pos = nullptr;
  platform::Tween* GUI_Sprite_LevelSelect_Scale = nullptr;
  platform::Element* GUI_Level_Sprite_2 = nullptr;
  platform::Element* GUI_Level_Sprite_3 = nullptr;
  platform::Element* GUI_Level_Sprite_4 = nullptr;
  platform::Element* GUI_Level_Sprite_2lock = nullptr;
  platform::Element* GUI_Level_Sprite_3lock = nullptr;
  platform::Element* GUI_Level_Sprite_4lock = nullptr;
  platform::Element* GUI_BtnLvl2Obj = nullptr;
  platform::Element* GUI_BtnLvl3Obj = nullptr;
  platform::Element* GUI_BtnLvl4Obj = nullptr;
  platform::Element* GUI_Level_Sprite_1 = nullptr;
  platform::Element* GUI_Sprite_Levels = nullptr;

  // Scene view.
  platform::Picture* T1 = nullptr;
  platform::Picture* T2 = nullptr;
  platform::Element* T1obj = nullptr;
  platform::Element* T2obj = nullptr;
  platform::Tween* T1TweenAlpha = nullptr;
  platform::Picture* TBoy = nullptr;
  std::vector<platform::Element*> FONobjs;
  platform::Picture* TActiveItem = nullptr;
  platform::Element* LevelCompleteSpriteObj = nullptr;
  platform::Label* LocalizedLevelItem = nullptr;
  platform::Label* LocalizedLevelItem2 = nullptr;
  platform::Label* LocalizedLevelItem3 = nullptr;

  // Action, next and pick-up buttons.
  platform::Element* BtnsObj = nullptr;
  platform::Element* BtnNext = nullptr;
  platform::Element* BtnPickUp = nullptr;
  platform::Element* BtnPickUp2 = nullptr;
  platform::Element* BtnPickUp3 = nullptr;
  platform::Element* BtnPickUp4 = nullptr;
  platform::Button* PickUp_UIButton = nullptr;
  platform::Button* PickUp_UIButton2 = nullptr;
  platform::Button* PickUp_UIButton3 = nullptr;
  platform::Button* PickUp_UIButton4 = nullptr;

  // Inventory bar, thought bubble, active object.
  platform::Element* BtnsItemObj = nullptr;
  platform::Element* BtnThink = nullptr;
  platform::Element* ThinkObj1 = nullptr;
  platform::Element* ThinkObj2 = nullptr;
  platform::Sprite* ThinkSprite = nullptr;
  platform::Sprite* HelpRing = nullptr;
  platform::Element* BtnActiveItems = nullptr;
  platform::Button* Think_UIButton4 = nullptr;

  // Level top bar.
  platform::Element* BtnLevelExitObj = nullptr;
  platform::Element* BtnSoundObj = nullptr;
  platform::Sprite* musicOffSprite = nullptr;
  platform::Element* BtnSound2Obj = nullptr;
  platform::Sprite* BtnSound2Sprite = nullptr;
  platform::Sprite* BtnSoundSprite = nullptr;
  platform::Element* BtnHelpObj = nullptr;
  platform::Button* BtnHelpUIButton = nullptr;
  platform::Element* BtnHelp = nullptr;
  platform::Element* BtnRateObj = nullptr;
  platform::Element* BtnShareObj = nullptr;

  // Panels.
  platform::Element* ExitPanelObj = nullptr;
  platform::Tween* ExitPanelTweenAlpha = nullptr;
  platform::Tween* ExitPanelTweenScale = nullptr;
  platform::Label* ExitPanelLabel = nullptr;
  platform::Element* Exit2PanelObj = nullptr;
  platform::Tween* Exit2PanelTweenAlpha = nullptr;
  platform::Tween* Exit2PanelTweenScale = nullptr;
  platform::Element* LanguagePanelObj = nullptr;
  platform::Tween* LanguagePanelTweenAlpha = nullptr;
  platform::Tween* LanguagePanelTweenScale = nullptr;
  platform::Element* LanguageMarkObj = nullptr;  // stands behind the language that is on
  std::vector<platform::Element*> LanguageBtns;  // in the order of kLanguages
  platform::Element* RatePanelObj = nullptr;
  platform::Tween* RatePanelTweenAlpha = nullptr;
  platform::Tween* RatePanelTweenScale = nullptr;
  platform::Element* SharePanelObj = nullptr;
  platform::Tween* SharePanelTweenAlpha = nullptr;
  platform::Tween* SharePanelTweenScale = nullptr;
  platform::Element* SharePanel_BtnNo = nullptr;
  platform::Element* SharePanel_BtnOk = nullptr;
  platform::Element* SharePanel_Label = nullptr;
  platform::Element* SharePanel_Wait = nullptr;
  platform::Element* ShareBannerPanel = nullptr;
  platform::Element* HelpPanelObj = nullptr;
  platform::Tween* HelpPanelTweenScale = nullptr;
  platform::Tween* HelpPanelTweenAlpha = nullptr;
  platform::Picture* HelpPlsTexture = nullptr;
  std::vector<const platform::Texture*> HelpTextures;
  platform::Element* HelpNoWifi = nullptr;
  platform::Element* HelpNoObj = nullptr;
  platform::Element* HelpOkObj = nullptr;
  platform::Element* HelpOk2Obj = nullptr;
  platform::Element* HelpText = nullptr;
  platform::Element* HelpPanelObj2_Share = nullptr;
  platform::Tween* HelpPanel2_Share_TweenAlpha = nullptr;
  platform::Tween* HelpPanel2_Share_TweenScale = nullptr;
  platform::Picture* HelpPls2_ShareTexture = nullptr;
  platform::Element* Help2_Share_NoObj = nullptr;
  platform::Element* Help2_Share_OkObj = nullptr;

  // Hint pointer.
  platform::Element* HelperTrans = nullptr;
  platform::Tween* HelperTweenAlpha = nullptr;
  platform::Tween* HelperTweenPosition = nullptr;

  // Lift panel.
  platform::Element* LiftBtnsObj = nullptr;
  platform::Element* LiftOKBtns = nullptr;
  platform::Element* LiftCloudObj = nullptr;
  platform::Element* LiftCloudImageObj = nullptr;
  platform::Picture* LiftCloudTexture = nullptr;
  std::vector<const platform::Texture*> LiftTextures;

  // Credits and ending credits.
  platform::Element* CreditsObj = nullptr;
  platform::ScrollView* scrollView = nullptr;
  platform::ScrollPanel* scrollViewPanel = nullptr;
  platform::Element* EndingCreditsObj = nullptr;
  platform::Tween* EndingCreditsObjTweenAlpha = nullptr;
  platform::Element* EndingCreditsFonObj = nullptr;
  platform::ScrollView* scrollView2 = nullptr;
  platform::ScrollPanel* scrollViewPanel2 = nullptr;
  platform::Tween* scrollView2TweenAlpha = nullptr;
  platform::Element* ButtonCreditsEndObj = nullptr;

  // Audio.
  platform::AudioSource* Audio = nullptr;
  const platform::Clip* mus0 = nullptr;
  const platform::Clip* mus1 = nullptr;
  const platform::Clip* mus2 = nullptr;
  const platform::Clip* mus3 = nullptr;
  const platform::Clip* mus4 = nullptr;
  platform::AudioSource* sound1 = nullptr;
  platform::AudioSource* sound2 = nullptr;
  platform::AudioSource* soundA = nullptr;
  platform::AudioSource* soundB = nullptr;
  platform::AudioSource* soundLoop = nullptr;
  std::vector<const platform::Clip*> sounds;
  std::vector<const platform::Clip*> soundsAll;

  // Textures.
  std::array<std::vector<const platform::Texture*>, 4> LvlTextures;      // Lvl1_textures ...
  std::array<std::vector<const platform::Texture*>, 4> LvlItemTextures;  // Lvl1_item_textures ...

  // The screenshot sharer.
  std::unique_ptr<ShareApp> shareAppScript;

  // Reports one content or layout fault, naming where it was met.
  void LogFault(std::string_view where, std::string_view fault);
};

}  // namespace wobblix
