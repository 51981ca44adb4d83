// scene_objects.cpp -- scene objects drawn over the cell picture
#include <algorithm>
#include <string>

#include "game/cell_entry.h"
#include "game/main_script.h"
#include "game/quest_faults.h"
#include "game/screen_ops.h"

namespace wobblix {

using namespace screen_ops;

namespace {

bool visible(const MainScript& g, const ItemShowed& o) {
  const auto& picked = g.pickUpedItems;
  if (std::find(picked.begin(), picked.end(), o.name.str()) != picked.end()) return false;
  // An object named after a flag stands for "not yet": it goes when the flag
  // turns true. Its own flag, when the level has it, decides alone.
  bool drawn = !quest::flagIfAny(g, o.name);
  if (!o.flag.empty()) {
    if (const bool* f = g.flagsDic.find(o.flag)) drawn = *f;
  }
  return drawn;
}

void hideSlot(MainScript::TItem& slot) {
  show(slot.trans, false);
}

void draw(MainScript& g, MainScript::TItem& slot, const ItemShowed& o) {
  const platform::Texture* const* t = g.ItemsTexturesDic.find(o.name);
  if (t == nullptr) {
    g.LogFault(quest::cellWhere(g.CurrCell), "missing object picture " + quoted(o.name));
    hideSlot(slot);
    return;
  }
  show(slot.trans, true);
  setPicture(slot.texture, *t);
  setLocal(slot.trans, o.pos);
  setZRot(slot.trans, o.Zrot);
  setScale(slot.trans, o.scale);
}

}  // namespace

void MainScript::LevelShowedItemsUpdate() {
  const Cell* cell = CellsDic.find(CurrCell);
  if (cell == nullptr) LogFault(quest::cellWhere(CurrCell), "cell is missing");
  const std::size_t n = cell != nullptr && cell->items ? cell->items->size() : 0;
  const std::size_t slots = std::min<std::size_t>(Titems.size(), 4);
  for (std::size_t k = 0; k < slots; ++k) {
    // The fourth slot serves only a cell of exactly four objects.
    const bool used = k < 3 ? k < n : n == 4;
    if (used && visible(*this, (*cell->items)[k])) {
      draw(*this, Titems[k], (*cell->items)[k]);
    } else {
      hideSlot(Titems[k]);
    }
  }
}

void cell_entry::object(MainScript& g, std::size_t slot, const ItemShowed& o) {
  if (slot < g.Titems.size()) draw(g, g.Titems[slot], o);
}

}  // namespace wobblix
