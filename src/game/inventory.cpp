// inventory.cpp -- inventory bar, think button and active object
#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "game/level_sections.h"
#include "game/main_script.h"
#include "game/quest_faults.h"
#include "game/screen_ops.h"

namespace wobblix {

using namespace screen_ops;
using quest::cellWhere;

namespace {

// A thought that stands for several items: any one of them answers it.
bool answersCombinedThought(const NString& think, const std::string& sprite) {
  // An empty thought must match nothing, even if a section lists an empty name.
  if (think.empty()) return false;
  bool answers = false;
  levelSectionWhere([&](const LevelSection& s) {
    for (const auto& [thought, items] : s.thoughts) {
      if (think != thought) continue;
      // Returning true ends the search at the first section that names this thought, whether or
      // not the item is in its list. A later section with the same thought is not consulted.
      answers = std::find(items.begin(), items.end(), sprite) != items.end();
      return true;
    }
    return false;
  });
  return answers;
}

// The link's action runs first and does not depend on sound: without sound2 or the clip, the item
// is still used, silently.
void useItemLink(MainScript& g, std::int32_t id) {
  g.Action(id);
  if (g.sound2 == nullptr) return;
  if (const platform::Clip* c = quest::fixedClip(g, 4)) {
    g.sound2->setClip(c);
    g.sound2->play();
  }
}

}  // namespace

// Slots hold sprite names, and the usable links are matched by that same name. The first match
// wins and ends the loop, so one tap runs one action even when several links name the item.
void MainScript::CheckItemButton(std::int32_t a) {
  if (a < 0 || a >= static_cast<std::int32_t>(BtnItems.size())) {
    LogFault(cellWhere(CurrCell), "no inventory slot " + std::to_string(a));
    return;
  }
  const std::string& name = BtnItems[a].name;
  if (name.empty()) return;
  for (const ShowedLink& e : canBeUsedItems) {
    if (e.str == name) {
      useItemLink(*this, e.id);
      return;
    }
  }
  // No use here: the item shakes, so the tap is seen to have been taken.
  if (BtnItems[a].obj != nullptr) BtnItems[a].obj->shake();
}

// Here the player picks no slot: the first usable item that answers the cell's thought, its second
// thought string or a combined thought is used. With none, the bubble shakes.
void MainScript::BtnThinkOk() {
  const Cell* cell = CellsDic.find(CurrCell);
  if (cell == nullptr) {
    LogFault(cellWhere(CurrCell), "cell is missing");
    return;
  }
  for (const ShowedLink& e : canBeUsedItems) {
    const bool answers = (!cell->think.empty() && cell->think == e.str) ||
                         (!cell->thinkPosStr.empty() && cell->thinkPosStr == e.str) ||
                         answersCombinedThought(cell->think, e.str);
    if (answers) {
      useItemLink(*this, e.id);
      return;
    }
  }
  if (ThinkObj2 != nullptr) ThinkObj2->shake();
}

// Each call flips the object's flag, and the picture follows it. The buttons are not laid out
// again here, so flagsDic can differ from the flags of the last layout; restoreLevel puts the two
// sets back separately for this reason.
void MainScript::ActiveItemUse() {
  const Cell* cell = CellsDic.find(CurrCell);
  if (cell == nullptr || !cell->activeItem) return;
  const ActiveItem& a = *cell->activeItem;
  platform::Element* pic = elementOf(TActiveItem);
  if (quest::flag(*this, CurrCell, a.flag)) {
    flagsDic.set(a.flag.str(), false);
    show(pic, false);
  } else {
    // The flag goes on before the picture is looked up, so a missing picture is logged but does
    // not stop the toggle.
    flagsDic.set(a.flag.str(), true);
    if (const platform::Texture* const* t = ItemsTexturesDic.find(a.name)) {
      setPicture(TActiveItem, *t);
      setLocal(pic, {a.pos.x, a.pos.y, 0});
      setScale(pic, a.scale);
      setZRot(pic, a.Zrot);
      show(pic, true);
    } else {
      LogFault(cellWhere(CurrCell), "missing object picture " + quoted(a.name));
    }
  }
  // Saved after the flag has changed and before the early returns below, so a toggle without a
  // sound is saved too.
  SaveLevelInProgress();
  // Zero means no clip, so an entry numbered 0 does not stop the search. Within one section the
  // last entry for the flag wins.
  std::size_t clip = 0;
  levelSectionWhere([&](const LevelSection& s) {
    for (const auto& [flag, number] : s.toggleSounds) {
      if (a.flag == flag) clip = number;
    }
    return clip != 0;
  });
  if (clip == 0) return;
  if (sound1 == nullptr) return;
  if (const platform::Clip* c = quest::fixedClip(*this, clip)) {
    sound1->setClip(c);
    sound1->setVolume(1);
    sound1->play();
  }
}

void MainScript::c0() {
  CheckItemButton(0);
}
void MainScript::c1() {
  CheckItemButton(1);
}
void MainScript::c2() {
  CheckItemButton(2);
}
void MainScript::c3() {
  CheckItemButton(3);
}
void MainScript::c4() {
  CheckItemButton(4);
}
void MainScript::c5() {
  CheckItemButton(5);
}
void MainScript::c6() {
  CheckItemButton(6);
}
void MainScript::c7() {
  CheckItemButton(7);
}
void MainScript::c8() {
  CheckItemButton(8);
}
void MainScript::c9() {
  CheckItemButton(9);
}

}  // namespace wobblix
