// level_reset.cpp -- forgetting a level
#include "game/level_reset.h"

#include "game/main_script.h"
#include "game/screen_ops.h"

namespace wobblix {

// Empties the level's records and the inventory bar; the bar's slots themselves stay, hidden and
// with empty names, which CheckItemButton takes as nothing to use.
void clearLevelProgress(MainScript& g) {
  g.pickUpedItems.clear();
  g.showedLinks.clear();
  g.canBeUsedItems.clear();
  g.items.clear();
  g.keyPointsDic.clear();
  g.helpPath.clear();
  g.flagsDic.clear();
  g.CellsDic.clear();
}

void emptyItemBar(MainScript& g) {
  for (MainScript::BtnItem& slot : g.BtnItems) {
    screen_ops::hide(slot.obj);
    slot.name.clear();
  }
  g.findedItemsStack.clear();
}

}  // namespace wobblix
