// level_start.cpp -- starting a level
#include <array>
#include <string>

#include "game/level_reset.h"
#include "game/level_sections.h"
#include "game/main_script.h"
#include "game/quest_faults.h"
#include "game/screen_ops.h"

namespace wobblix {

using namespace screen_ops;

namespace {

// The game's tunes, as a level's section numbers them.
constexpr std::array<const platform::Clip * MainScript::*, 4> kTunes = {&MainScript::mus1, &MainScript::mus2,
                                                                        &MainScript::mus3, &MainScript::mus4};

// Indexes the level's pictures by their own names, the keys that cells, costumes and active
// objects are looked up with. Of two pictures with one name the first stays and the second is
// logged; null entries are skipped. The dictionary holds plain pointers, so the textures must
// outlive it.
void fillPictures(MainScript& g, OrderedDict<const platform::Texture*>& dict,
                  const std::vector<const platform::Texture*>& pictures, int lvl) {
  dict.clear();
  for (const platform::Texture* t : pictures) {
    if (t == nullptr) continue;
    if (dict.contains(t->name())) {
      g.LogFault("level " + std::to_string(lvl), "two pictures named " + quoted(t->name()));
      continue;
    }
    dict.set(t->name(), t);
  }
}

void leaveMenus(MainScript& g) {
  for (platform::Element* e :
       {g.ButtonFlag, g.GUI_Sprite_LevelSelect, g.GUI_Sprite_Menu, g.CreditsObj, g.EndingCreditsObj}) {
    show(e, false);
  }
  g.scroll = false;
  for (platform::Element* e :
       {g.GUI_TBIG_GUI, g.GUI_RightTop_Buttons, g.GUI_Sprite_Wait, g.GUI_Sprite_Paper_512,
        g.LevelCompleteSpriteObj, elementOf(g.LocalizedLevelItem), elementOf(g.LocalizedLevelItem2),
        elementOf(g.LocalizedLevelItem3)}) {
    show(e, false);
  }
}

void showLevelScreen(MainScript& g) {
  show(g.T1obj, true);
  show(g.T2obj, true);
  for (platform::Element* e : g.FONobjs) show(e, true);
  show(g.BtnsObj, true);
  show(g.LiftBtnsObj, false);
  // Floor 0 is no floor, as for the lift panel of a restored level.
  g.lastLiftBtn = 0;
  g.bomb = -1;
  for (platform::Element* e : {g.BtnsItemObj, g.BtnLevelExitObj, g.BtnSoundObj, g.BtnSound2Obj})
    show(e, true);
  show(g.BtnSound3Obj, false);
  show(g.BtnSound4Obj, false);
  for (platform::Element* e : {g.BtnHelpObj, g.BtnRateObj, g.BtnShareObj}) show(e, true);
  for (platform::Element* e : {g.SharePanelObj, g.HelpPanelObj, g.HelpPanelObj2_Share}) show(e, false);
}

// Held from the start: in the bar at once, popping in without a sound.
void holdFromStart(MainScript& g, const std::string& item) {
  // An item's name and its sprite's name differ: the items lists keep the first, the slot keeps
  // the second.
  const std::string* sprite = g.BtnSpriteNamesDic.find(item);
  if (sprite == nullptr || g.BtnItems.empty()) {
    g.LogFault("level " + std::to_string(g.CurrentLvl), "no sprite for starting item " + quoted(item));
    return;
  }
  // Slot 0 must match the first entry of items, because a restore fills slot k from items[k]. That
  // holds only while the list is still empty, as it is after clearLevelProgress.
  g.items.push_back(item);
  g.pickUpedItems.push_back(item);
  MainScript::BtnItem& slot = g.BtnItems[0];
  setSprite(slot.sprite, *sprite);
  // CheckItemButton compares this name with the usable links, and an empty one makes the tap do
  // nothing.
  slot.name = *sprite;
  slot.id = 0;
  show(slot.obj, true);
  restart(slot.tweenScale);
}

}  // namespace

// Builds the level from its section in a fixed order: pictures, cleared progress, flags, cells,
// buttons, then the screen, item bar and music. An unknown number returns before anything is
// changed, so the level already running stays as it was.
void MainScript::StartLevel(int lvl) {
  const LevelSection* section = levelSection(lvl);
  if (section == nullptr) {
    LogFault("level " + std::to_string(lvl), "no such level");
    return;
  }
  const LevelSection& start = *section;
  const std::string first = section->firstCell;
  // What was made ready for the other levels is let go; this one's is
  // still wanted, for the frame about to show it.
  sys.expectPictures({firstScreenOf(lvl, start)});

  CurrentLvl = lvl;
  // The section lookup above has already limited lvl to 1 to 4, so lvl - 1 cannot wrap below zero.
  // LvlTextures and LvlItemTextures must have an entry for each level started.
  fillPictures(*this, LvlTexturesDic, LvlTextures[static_cast<std::size_t>(lvl - 1)], lvl);
  fillPictures(*this, ItemsTexturesDic, LvlItemTextures[static_cast<std::size_t>(lvl - 1)], lvl);
  // This empties the flags and cells, so it has to come before the two setups that fill them.
  clearLevelProgress(*this);

  SetupFlagsDic(lvl);
  SetupCells(lvl);
  T1on = true;
  // The first cell is passed in because CurrCell is set only on the next line.
  UpdateBtns(first);
  CurrCell = first;

  // The skin is kept even if its picture is missing; the boy then keeps the picture he had.
  skin = start.costume;
  if (const platform::Texture* const* t = LvlTexturesDic.find(start.costume)) {
    setPicture(TBoy, *t);
  } else {
    LogFault(quest::cellWhere(first), "missing costume picture " + quoted(start.costume));
  }
  // Untouched leaves the boy as the steps before left him; the other two values force him shown or
  // hidden.
  if (start.boy != BoyAtStart::Untouched) show(elementOf(TBoy), start.boy == BoyAtStart::Shown);

  leaveMenus(*this);
  showLevelScreen(*this);
  emptyItemBar(*this);
  // The held item goes in after the bar is emptied, or it would be wiped from its slot again.
  if (!start.heldItem.empty()) holdFromStart(*this, start.heldItem);

  fadeMusic = true;
  // Tunes count from 1 and the table from 0, so tune 3 takes entry 2, mus3. Tune 0 or a number
  // above 4 gives no next tune.
  musNext = start.tune >= 1 && start.tune <= static_cast<int>(kTunes.size())
                ? this->*kTunes[static_cast<std::size_t>(start.tune - 1)]
                : nullptr;
  lastVolume = Audio != nullptr ? Audio->volume() : 0;
  volumeStep = 0;
  if (start.tuneFadesIn) {
    fadeInMusic = true;
    volumeStep2 = 0;
  }

  soundAOn = true;
  isHelping = false;
  shareWaitCount = 0;
  dumbTimer = 0;
  // Comes after the help state above is reset, the same order restoreLevel keeps.
  CheckHelpButton();
}

// From the level select: a fresh start, which no Continue can undo.
void MainScript::StartFreshLevel(int lvl) {
  // The saved level is dropped before the new one starts, and levelSaves goes on only after
  // StartLevel has returned.
  DropLevelInProgress();
  StartLevel(lvl);
  levelSaves = true;
}

void MainScript::BtnStartLvl1() {
  StartFreshLevel(1);
}
void MainScript::BtnStartLvl2() {
  StartFreshLevel(2);
}
void MainScript::BtnStartLvl3() {
  StartFreshLevel(3);
}
void MainScript::BtnStartLvl4() {
  StartFreshLevel(4);
}

}  // namespace wobblix
