// startup.cpp -- wake, start and frame steps, and the menu panels' entrance
#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "game/main_script.h"
#include "game/screen_ops.h"
#include "shell/audio_toggles.h"
#include "shell/resume_file.h"
#include "shell/share_app.h"

namespace wobblix {

// The controller is made here, with the shell, because it owns the shell's
// screenshot sharer; the game itself never reaches into the shell.
MainScript::MainScript(platform::System& system, platform::Screen& scr)
    : sys(system),
      screen(scr),
      levelWriter(std::make_unique<ResumeWriter>()),
      Btns(7),
      BtnItems(10),
      LiftBtns(9),
      shareAppScript(std::make_unique<ShareApp>(*this)) {}

MainScript::~MainScript() = default;

using platform::Element;
using platform::TweenKind;
using screen_ops::hide;
using screen_ops::show;

namespace {

// The slot a discovered element names, or -1 when its name is not a slot
// number below `size`.
int slotOf(const Element& e, std::size_t size) {
  const std::string& name = e.name();
  int slot = -1;
  const char* end = name.data() + name.size();
  auto [at, ec] = std::from_chars(name.data(), end, slot);
  if (ec != std::errc{} || at != end || name.empty() || slot < 0 || static_cast<std::size_t>(slot) >= size) {
    return -1;
  }
  return slot;
}

// Runs `fill` for every shown touchable element of the container that names
// a slot; a later element naming the same slot wins.
template <class Fill>
void discover(MainScript& game, Element* container, const char* field, std::size_t size, Fill fill) {
  if (!container) return;
  for (Element* e : container->shownTouchablesInTree()) {
    const int slot = slotOf(*e, size);
    if (slot < 0) {
      game.sys.warn(std::string("layout fault: ") + field + " holds \"" + e->name() + "\", not a slot 0 to " +
                    std::to_string(size - 1) + "; skipped");
      continue;
    }
    fill(slot, e);
  }
}

}  // namespace

void MainScript::Awake() {
  if (!Audio) Audio = screen.ownAudio();

  platform::Store& store = sys.store();
  if (store.hasKey(shell::kMusicKey)) {
    musicOff = store.getInt(shell::kMusicKey) == 1;
    shell::applyMusicOff(*this);
  }
  if (store.hasKey(shell::kEffectsKey)) {
    soundsOff = store.getInt(shell::kEffectsKey) == 1;
    shell::applySoundsOff(*this);
  }
  if (!store.hasKey("firstTime")) store.setString("firstTime", std::to_string(StoreDateNow()));

  // Read now so that a broken settings file is reported at start-up, not at
  // the first share.
  (void)shareAppScript->settings();
}

void MainScript::Start() {
  rewardedVideoFinished = false;
  sys.setNeverSleep();

  hide({ExitPanelObj, Exit2PanelObj, RatePanelObj, SharePanelObj, ShareBannerPanel, HelpPanelObj,
        HelpPanelObj2_Share, BtnNext, BtnPickUp, BtnPickUp2, BtnPickUp3, BtnPickUp4, BtnThink, BtnActiveItems,
        ThinkObj1, ThinkObj2, BtnLevelExitObj, BtnSoundObj, BtnSound2Obj});
  show({BtnSound3Obj, BtnSound4Obj});
  hide({BtnHelpObj, BtnRateObj, BtnShareObj, LevelCompleteSpriteObj,
        screen_ops::elementOf(LocalizedLevelItem), screen_ops::elementOf(LocalizedLevelItem2),
        screen_ops::elementOf(LocalizedLevelItem3), LiftCloudObj, LiftOKBtns, LiftCloudImageObj});

  // The containers are still shown here: discovery only sees shown elements.
  discover(*this, BtnsObj, "BtnsObj", Btns.size(), [this](int slot, Element* e) {
    Btns[slot] = Btn{e, e->firstSpriteInTree(), e};
  });
  discover(*this, BtnsItemObj, "BtnsItemObj", BtnItems.size(), [this](int slot, Element* e) {
    BtnItems[slot] = BtnItem{e, e->firstSpriteInTree(), "", slot, e->tween(TweenKind::Scale)};
  });
  discover(*this, LiftBtnsObj, "LiftBtnsObj", LiftBtns.size(), [this](int slot, Element* e) {
    LiftBtns[slot] = Btn{e, e->firstSpriteInTree(), e};
  });

  if (HelperTrans) {
    HelperTweenAlpha = HelperTrans->tween(TweenKind::Alpha);
    HelperTweenPosition = HelperTrans->tween(TweenKind::Position);
  }
  hide({HelperTrans});

  hide({GUI_Sprite_LevelSelect, GUI_Sprite_Wait, T1obj, T2obj});
  for (Element* e : FONobjs) hide({e});
  hide({BtnsObj, BtnsItemObj, LiftBtnsObj});

  lastLiftBtn = 0;
  bomb = -1;
  hide({screen_ops::elementOf(TBoy)});
  for (std::size_t i = 0; i < 4 && i < Titems.size(); ++i) hide({Titems[i].trans});
  hide({screen_ops::elementOf(TActiveItem)});

  show({GUI_Sprite_Menu});
  AnimateGUI(GUI_Sprite_Menu);

  hide({CreditsObj, EndingCreditsObj});
  scroll = false;
  scrollEnd = false;
  scroll2 = false;
  scrollEnd2 = false;
  showRate = false;
  shareWaitCount = 0;
  endingCreditsPaused = false;
  show({ButtonFlag});

  FillSpriteTable();

  if (liftStat.size() < 9) liftStat.resize(9);
  std::fill(liftStat.begin(), liftStat.begin() + 9, false);

  LvlEnded = false;
  ShowEndCredits = false;
  fadeMusic = false;
  volumeStep = 0;
  volumeStep2 = 0;
  musNext = mus0;
  fadeInMusic = false;
  if (Audio) {
    Audio->setClip(mus0);
    Audio->play();
  }

  updateLocalScaleLocalizedItems = false;
  showHelper = false;
  dumbTimer = 0;

  LoadLevelInProgress();
}

void MainScript::Update(float dt) {
  // Stuck timer: stops at its first value at or above the limit.
  if (CurrentLvl != 0 && dumbTimer < DUMB_TIMER_LIMIT) dumbTimer += dt;
  ShowStuckRing();

  if (rewardedVideoFinished) {
    rewardedVideoFinished = false;
    HelpGeneratePath();
  }

  if (sys.backKeyPressed()) {
    if (CurrentLvl != 0) {
      BtnLevelExit();
    } else {
      BtnExit();
    }
  }

  // Music fade-out over about half a second, then the next clip, if any.
  if (fadeMusic && Audio) {
    if (volumeStep <= 1) {
      volumeStep += 2 * dt;
      Audio->setVolume(lastVolume * (1 - std::min(volumeStep, 1.0f)));
    } else {
      volumeStep = 0;
      fadeMusic = false;
      Audio->stop();
      if (musNext) {
        Audio->setClip(musNext);
        Audio->setVolume(fadeInMusic ? 0.0f : 0.5f);
        Audio->play();
        musNext = nullptr;
      }
    }
  }

  // A fade-in waits for a running fade-out, then rises to 0.25 over about 8 s.
  if (fadeInMusic && !fadeMusic && Audio) {
    if (volumeStep2 <= 1) {
      volumeStep2 += 0.125f * dt;
      Audio->setVolume(0.25f * std::min(volumeStep2, 1.0f));
    } else {
      volumeStep2 = 0;
      fadeInMusic = false;
    }
  }

  if (updateLocalScaleLocalizedItems) {
    updateLocalScaleLocalizedItems = false;
    for (platform::Label* l : {LocalizedLevelItem, LocalizedLevelItem2, LocalizedLevelItem3}) {
      if (l) l->element().setLocalScale({1.3f, 1.3f, 1});
    }
  }

  if (scroll && !scrollEnd && scrollView && scrollViewPanel) {
    if (scrollViewPanel->clipOffsetY() >= -720) {
      scrollView->scroll(-0.5f * dt);
    } else {
      scrollEnd = true;
    }
  }

  if (scroll2 && !scrollEnd2 && scrollView2 && scrollViewPanel2) {
    if (scrollViewPanel2->clipOffsetY() >= -4340) {
      scrollView2->scroll(-0.5f * dt);
    } else {
      scrollEnd2 = true;
      show({ButtonCreditsEndObj});
    }
  }

  // The share runs in the second frame step after the press, so the panel
  // has closed and the banner is up in the frame the sharer captures.
  if (shareWaitCount >= 1) {
    ++shareWaitCount;
    if (shareWaitCount == 3) {
      shareWaitCount = 0;
      shareAppScript->shareImage(sys.languageName(), CurrentLvl > 0);
      ShareNo();
      if (CurrentLvl > 0) {
        show({ShareBannerPanel});
        if (ShowEndCredits) hide({EndingCreditsFonObj});
      }
    }
  }
}

// The stuck timer runs out without any input; the next frame step must see
// that, so a host that waits for input wakes a little after it.
double MainScript::idleSeconds() const {
  if (fadeMusic || fadeInMusic || (scroll && !scrollEnd) || (scroll2 && !scrollEnd2) || shareWaitCount > 0 ||
      rewardedVideoFinished || updateLocalScaleLocalizedItems) {
    return 0;
  }
  if (CurrentLvl != 0 && dumbTimer < DUMB_TIMER_LIMIT) {
    // The ring round the help button moves on at each of its steps.
    const float step = DUMB_TIMER_LIMIT / kStuckRingSteps;
    const float next = std::min(DUMB_TIMER_LIMIT, (std::floor(dumbTimer / step) + 1) * step);
    return next - dumbTimer + 0.05;
  }
  return kNoDeadline;
}

std::vector<platform::SlotList> MainScript::slotLists() const {
  return {{"BtnsObj", Btns.size()}, {"BtnsItemObj", BtnItems.size()}, {"LiftBtnsObj", LiftBtns.size()}};
}

std::string MainScript::cellPicture() const {
  if (CurrentLvl == 0) return {};
  const Cell* c = CellsDic.find(CurrCell.str());
  return c == nullptr ? std::string() : c->texture.str();
}

bool MainScript::holds(std::string_view name) const {
  if (CurrentLvl == 0) return false;
  if (const bool* f = flagsDic.find(std::string(name))) return *f;
  return std::find(pickUpedItems.begin(), pickUpedItems.end(), name) != pickUpedItems.end();
}

platform::Game::LevelPictures MainScript::levelPictures() const {
  if (CurrentLvl < 1 || CurrentLvl > 4) return {};
  const auto k = static_cast<std::size_t>(CurrentLvl - 1);
  return {LvlTextures[k], LvlItemTextures[k]};
}

void MainScript::AnimateGUI(Element* panel) {
  if (!panel) return;
  auto entrance = [](std::initializer_list<platform::Tween*> tweens) {
    for (platform::Tween* t : tweens) {
      if (t) t->resetToStart();
    }
    for (platform::Tween* t : tweens) {
      if (t) t->playForward();
    }
  };
  if (panel->name() == "Sprite_LevelSelect") {
    entrance({GUI_Sprite_LevelSelect_Alpha, GUI_Sprite_LevelSelect_Pos, GUI_Sprite_LevelSelect_Scale});
  } else if (panel->name() == "Sprite_Menu") {
    entrance({GUI_Sprite_Menu_Pos, GUI_Sprite_Menu_Scale, GUI_Sprite_Menu_1_Alpha, GUI_Sprite_Menu_2_Alpha,
              GUI_Sprite_Menu_3_Alpha});
  }
}

}  // namespace wobblix
