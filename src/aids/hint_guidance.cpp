// hint_guidance.cpp -- hint guidance: the pointer along the route, the stuck test, the help button
#include <algorithm>
#include <cstddef>
#include <string>

#include "aids/aid_flags.h"
#include "aids/hint_pointer.h"
#include "game/main_script.h"

namespace wobblix {
namespace {

// The floor button that rides to a route cell; anything but an arrival cell
// falls back to floor 1.
int liftFloorOf(const std::string& cell) {
  if (cell.size() == 6 && cell.compare(0, 5, "096-L") == 0 && cell[5] >= '2' && cell[5] <= '9') {
    return cell[5] - '0';
  }
  return 1;
}

bool samePlace(Vec2 a, Vec2 b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy < 1e-10f;
}

// Index of the first route element naming `cell`, or -1.
int routeIndex(const std::vector<std::string>& route, const NString& cell) {
  for (std::size_t i = 0; i < route.size(); ++i) {
    if (cell == route[i]) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

bool MainScript::IsDumbPlayer() {
  return dumbTimer >= DUMB_TIMER_LIMIT;
}

void MainScript::ShowTutorialPointer() {
  hint::place(*this, hint::kTutorialSpot);
  hint::showPointer(*this);
}

void MainScript::Helping() {
  if (!isHelping || helpPath.empty()) return;

  if (CurrCell == helpPath.back()) {
    sys.log("Пришел куда надо");
    isHelping = false;
    helpPath.clear();
    hint::hidePointer(*this);
    return;
  }

  const bool* batTaken = flagsDic.find(aid_flags::kBatTaken);
  if (CurrCell == "043" && batTaken != nullptr && !*batTaken) {
    // The counter of this cell opens the way on the fourth visit, which no
    // route can express: point out of the cell and back in instead.
    if (showedLinks.size() >= 2) {
      hint::place(*this, hint::highButton(showedLinks[1].pos));
    } else if (!showedLinks.empty()) {
      hint::place(*this, hint::lowButton(showedLinks[0].pos));
    } else {
      hint::hidePointer(*this);
      return;
    }
    hint::showPointer(*this);
    return;
  }

  if (CurrCell == "096-N") {
    // The lift cell has no links, only floor buttons; its route step is the
    // floor whose arrival cell comes next.
    const int k = routeIndex(helpPath, CurrCell);
    sys.log("k = " + std::to_string(k));
    const std::size_t nextAt = static_cast<std::size_t>(k + 1);
    if (nextAt >= helpPath.size()) {
      hint::hidePointer(*this);
      return;
    }
    const std::string& next = helpPath[nextAt];
    sys.log("next = " + next);
    const std::size_t floor = static_cast<std::size_t>(liftFloorOf(next));
    platform::Element* button = floor <= LiftBtns.size() ? LiftBtns[floor - 1].trans : nullptr;
    if (button == nullptr) {
      hint::hidePointer(*this);
      return;
    }
    const Vec3 at = button->localPosition();
    hint::place(*this, hint::highButton({at.x, at.y}));
    hint::showPointer(*this);
    return;
  }

  const int k = routeIndex(helpPath, CurrCell);
  if (k < 0) {
    // Off the route: the hint waits for the player to come back onto it.
    if (showHelper) return;
    hint::hidePointer(*this);
    return;
  }
  sys.log("ok = true");
  const std::size_t nextAt = static_cast<std::size_t>(k) + 1;
  const Cell* cell = CellsDic.find(CurrCell);
  if (nextAt >= helpPath.size() || cell == nullptr || !cell->links) {
    hint::showPointer(*this);
    return;
  }
  const std::string& next = helpPath[nextAt];

  // The route ignores conditions, so the first link to the next cell is the
  // one to point at even if another, currently offered, leads there too.
  const Link* link = nullptr;
  for (const Link& l : *cell->links) {
    if (l.target == next) {
      link = &l;
      break;
    }
  }
  if (link == nullptr) {
    hint::showPointer(*this);
    return;
  }
  sys.log("l.target == helpPath[i+1]");

  bool onObject = false;
  if (!showedLinks.empty() && showedLinks[0].str == "0-next") {
    hint::place(*this, hint::kNextSpot);
  } else {
    const ShowedLink* shown = nullptr;
    for (const ShowedLink& s : showedLinks) {
      if (samePlace(s.pos, link->pos)) {
        shown = &s;
        break;
      }
    }
    if (shown != nullptr) {
      hint::place(*this, shown->pos.y < -0.4f ? hint::lowButton(shown->pos) : hint::highButton(shown->pos));
    } else if (link->action == "действие" && cell->items) {
      for (const ItemShowed& o : *cell->items) {
        if (o.name == link->itemNameUse) {
          sys.log("Ish!=null");
          hint::place(*this, hint::sceneObject({o.pos.x, o.pos.y}));
          onObject = true;
          break;
        }
      }
    }
  }

  if (!onObject) {
    for (const ShowedLink& usable : canBeUsedItems) {
      if (usable.str != link->action) continue;
      sys.log("sl != null!");
      for (const BtnItem& slot : BtnItems) {
        if (slot.name == usable.str) {
          if (slot.obj) hint::place(*this, hint::inventorySlot(slot.obj->localPosition().y));
          break;
        }
      }
      break;
    }
  }
  hint::showPointer(*this);
}

void MainScript::ShowStuckRing() {
  if (HelpRing == nullptr) return;
  const bool offered = BtnHelpUIButton != nullptr && BtnHelpUIButton->enabled();
  HelpRing->element().setShown(CurrentLvl != 0 && !offered && !isHelping);
  const int step =
      static_cast<int>(std::min(dumbTimer, DUMB_TIMER_LIMIT) / DUMB_TIMER_LIMIT * kStuckRingSteps);
  const std::string name = "help-ring-" + std::to_string(step * 100 / kStuckRingSteps);
  if (HelpRing->spriteName() != name) HelpRing->setSprite(name);
}

void MainScript::CheckHelpButton() {
  const Cell* cell = CellsDic.find(CurrCell);
  platform::Tween* drift = BtnHelpObj ? BtnHelpObj->tween(platform::TweenKind::Position) : nullptr;
  if (!isHelping && cell != nullptr && cell->help && IsDumbPlayer()) {
    if (BtnHelpUIButton) BtnHelpUIButton->setEnabled(true);
    if (drift) drift->setEnabled(true);
    ShowStuckRing();
    return;
  }
  ShowStuckRing();
  if (BtnHelpUIButton) BtnHelpUIButton->setEnabled(false);
  if (HelpPanelObj) HelpPanelObj->setShown(false);
  if (HelpPanelObj2_Share) HelpPanelObj2_Share->setShown(false);
  if (drift) drift->setEnabled(false);
  if (BtnHelpObj) BtnHelpObj->setLocalPosition(hint::kHelpButtonRest);
}

}  // namespace wobblix
