// link_buttons.cpp -- link buttons: the offered links, their layout and presses
#include <algorithm>
#include <array>
#include <string>

#include "game/level_sections.h"
#include "game/main_script.h"
#include "game/quest_faults.h"
#include "game/screen_ops.h"

namespace wobblix {

using namespace screen_ops;
using quest::cellWhere;

namespace {

// Turns the links of a cell into things the player can press, and a press back into the link it
// stands for. UpdateBtns keeps the links whose conditions hold and splits them between showedLinks
// (buttons, pick-ups, the next arrow) and canBeUsedItems. CheckActionButton takes a place in
// showedLinks and hands Action the id stored there. The next arrow comes in two steps: the layout
// prepares it hidden, and the timed DelayNext shows it if the current layout still starts with it.
// FillSpriteTable has to run before a layout, since a link whose action has no sprite is dropped.
constexpr std::size_t kMaxLinks = 8;

bool held(const MainScript& g, const std::string& item) {
  return std::find(g.items.begin(), g.items.end(), item) != g.items.end();
}

// Every list is tested to its end, even after one failed, so that each
// missing flag of the link is reported.
bool offered(MainScript& g, const std::string& cell, const Link& l) {
  bool ok = true;
  if (l.flags) {
    // The call stands left of && so that it runs even when ok is already false; with the operands
    // swapped, a second missing flag would go unreported.
    for (const std::string& f : *l.flags) ok = quest::flag(g, cell, f) && ok;
  }
  if (l.noflags) {
    for (const std::string& f : *l.noflags) ok = !quest::flag(g, cell, f) && ok;
  }
  if (l.noitems) {
    for (const std::string& i : *l.noitems) ok = !held(g, i) && ok;
  }
  if (l.items) {
    for (const std::string& i : *l.items) ok = held(g, i) && ok;
  }
  return ok;
}

// Tells items from actions by the first character: the action sprites set in FillSpriteTable all
// start with 0, so "0-Left" gives false, as does an empty name.
bool isItemSprite(const std::string& s) {
  return !s.empty() && s[0] >= '1' && s[0] <= '4';
}

// Returns the first scene object of that name, or null. The pointer goes into the cell's own list,
// so it holds only while that list is unchanged.
const ItemShowed* anchorOf(const Cell& c, const NString& name) {
  if (!c.items) return nullptr;
  for (const ItemShowed& o : *c.items) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

void hideActionButtons(MainScript& g) {
  for (MainScript::Btn& btn : g.Btns) show(btn.obj, false);
}

}  // namespace

void MainScript::UpdateBtns(const std::string& c) {
  // Remembers the flags this layout was made under, in flagsDic order, so that restoring a state
  // can lay out the same buttons again.
  layoutFlagValues.resize(flagsDic.size());
  for (std::size_t i = 0; i < flagsDic.size(); ++i) layoutFlagValues[i] = flagsDic.at(i).second;
  showedLinks.clear();
  canBeUsedItems.clear();
  const Cell* cell = CellsDic.find(c);
  if (cell == nullptr) LogFault(cellWhere(c), "cell is missing");

  if (cell != nullptr && cell->links) {
    const std::size_t n = std::min(cell->links->size(), kMaxLinks);
    for (std::size_t i = 0; i < n; ++i) {
      const Link& l = (*cell->links)[i];
      if (!offered(*this, c, l)) continue;
      const std::string* sprite = BtnSpriteNamesDic.find(l.action);
      if (sprite == nullptr) {
        LogFault(cellWhere(c), "link " + std::to_string(i) + ": no sprite for " + quoted(l.action));
        continue;
      }
      ShowedLink s;
      s.str = *sprite;
      // The id is the place in the cell's whole link list, not in showedLinks: if link 0 is
      // refused and link 1 gets a button, showedLinks[0].id is 1 and button 0 runs Action(1).
      s.id = static_cast<std::int32_t>(i);
      s.delay = l.delay == 0 ? 0.5f : l.delay;
      // Links that use an item get no button and no position; kept apart, they do not shift the
      // numbers of the action buttons.
      if (isItemSprite(s.str)) {
        canBeUsedItems.push_back(std::move(s));
      } else if (s.str != "0-use") {
        s.pos = l.pos;
        showedLinks.push_back(std::move(s));
      } else if (const ItemShowed* anchor = anchorOf(*cell, l.itemNameUse)) {
        s.pos = {anchor->pos.x, anchor->pos.y};
        showedLinks.push_back(std::move(s));
      } else {
        LogFault(cellWhere(c), "link " + std::to_string(i) + ": no scene object " + quoted(l.itemNameUse));
      }
    }
  }

  const std::array<platform::Element*, 4> pickUps = {BtnPickUp, BtnPickUp2, BtnPickUp3, BtnPickUp4};
  const std::array<platform::Button*, 4> pickUpButtons = {PickUp_UIButton, PickUp_UIButton2, PickUp_UIButton3,
                                                          PickUp_UIButton4};
  // All four are hidden first because the loop below reads shown() as "taken"; a pick-up left over
  // from the last layout would block its slot.
  for (platform::Element* p : pickUps) show(p, false);

  if (showedLinks.empty()) {
    hideActionButtons(*this);
    show(BtnNext, false);
    return;
  }
  show(BtnNext, false);

  // Only the first shown link decides this. When it is the arrow, the links after it get no
  // button.
  if (showedLinks[0].str == "0-next") {
    // The arrow waits for the next link's delay; DelayNext brings it in.
    if (!Btns.empty()) {
      show(Btns[0].obj, false);
      setSprite(Btns[0].sprite, "0-next");
      setWorld(Btns[0].obj, {0, -0.68f, 0});
    }
    hideActionButtons(*this);
    sys.invoke("DelayNext", showedLinks[0].delay);
    return;
  }

  const bool hasObjects = cell != nullptr && cell->items && !cell->items->empty();
  // Button k stands for showedLinks[k]. A "0-use" link leaves its button hidden and is pressed
  // through a pick-up carrying the same k: with "0-Left", "0-use", "0-Right", buttons 0 and 2 show
  // and the first pick-up calls CheckActionButton(1).
  for (std::size_t k = 0; k < Btns.size(); ++k) {
    Btn& btn = Btns[k];
    if (k >= showedLinks.size()) {
      show(btn.obj, false);
      continue;
    }
    const ShowedLink& s = showedLinks[k];
    if (s.str != "0-use") {
      show(btn.obj, true);
      setSprite(btn.sprite, s.str);
      setWorld(btn.obj, {s.pos.x, s.pos.y, 0});
      continue;
    }
    show(btn.obj, false);
    if (!hasObjects) continue;
    for (std::size_t p = 0; p < pickUps.size(); ++p) {
      if (pickUps[p] == nullptr || pickUps[p]->shown()) continue;
      pickUps[p]->setShown(true);
      if (pickUpButtons[p] != nullptr) {
        const auto a = static_cast<std::int32_t>(k);
        pickUpButtons[p]->setOnPress([this, a] { CheckActionButton(a); });
      }
      pickUps[p]->setLocalPosition({s.pos.x, s.pos.y, 0});
      break;
    }
  }
}

void MainScript::CheckActionButton(std::int32_t a) {
  if (!LvlEnded) {
    // Handlers can be run by name whatever is on screen, so b4 may arrive with only two links
    // shown.
    if (a < 0 || a >= static_cast<std::int32_t>(showedLinks.size())) {
      LogFault(cellWhere(CurrCell), "button " + std::to_string(a) + " has no offered link");
      return;
    }
    Action(showedLinks[a].id);
  } else if (!showRate) {
    GoToLevelSelectMenu();
  } else {
    // Cleared before the prompt opens, so the rating is offered once and the next press goes to
    // the level select menu.
    showRate = false;
    BtnRate();
  }
}

// Passes link 0 itself rather than showedLinks[0].id, so it relies on the next link being the
// first in its cell.
void MainScript::bNext() {
  if (!LvlEnded) {
    Action(0);
  } else if (!showRate) {
    GoToLevelSelectMenu();
  } else {
    showRate = false;
    BtnRate();
  }
}

void MainScript::DelayNext() {
  // When the end credits are due, this call opens them in place of the arrow, whatever links are
  // shown.
  if (ShowEndCredits) {
    show(EndingCreditsObj, true);
    show(EndingCreditsFonObj, true);
    restart(EndingCreditsObjTweenAlpha);
    show(ButtonCreditsEndObj, false);
    restart(scrollView2TweenAlpha);
    show(elementOf(scrollViewPanel2), true);
    scroll2 = true;
    scrollEnd2 = false;
    if (scrollView2 != nullptr) {
      scrollView2->scroll(0);
      scrollView2->resetPosition();
    }
    restart(scrollView2TweenAlpha);
    return;
  }
  // A call asked for by a cell the player has already left (an item used
  // before the arrow came) must not put an arrow into a cell without a next
  // link: there it would take link 0 whatever its conditions, or nothing.
  if (showedLinks.empty() || showedLinks[0].str != "0-next") return;
  show(BtnNext, true);
  if (Btns.empty()) return;
  // The layout has already given this button its arrow sprite and place, so showing it is enough.
  show(Btns[0].obj, true);
  restart(tweenOf(Btns[0].obj, platform::TweenKind::Alpha));
}

void MainScript::FillSpriteTable() {
  static constexpr std::array<std::array<const char*, 2>, 8> kWords = {{
      {"далее", "0-next"},
      {"вперед", "0-Up"},
      {"налево", "0-Left"},
      {"направо", "0-Right"},
      {"назад", "0-Back"},
      {"действие", "0-use"},
      {"вперед-направо", "0-UpRight"},
      {"вперед-налево", "0-UpLeft"},
  }};
  for (const auto& [word, sprite] : kWords) BtnSpriteNamesDic.set(word, sprite);
  // Each item of every level is drawn by the sprite of its own name.
  for (int lvl = 1; lvl <= 4; ++lvl) {
    // Mapping an item to itself lets UpdateBtns look up items and action words in the same way.
    for (const std::string& item : levelSection(lvl)->items) BtnSpriteNamesDic.set(item, item);
  }
}

// Handlers take no arguments, so each button has its own method, whose number is the place in
// showedLinks.
void MainScript::b0() {
  CheckActionButton(0);
}
void MainScript::b1() {
  CheckActionButton(1);
}
void MainScript::b2() {
  CheckActionButton(2);
}
void MainScript::b3() {
  CheckActionButton(3);
}
void MainScript::b4() {
  CheckActionButton(4);
}
void MainScript::b5() {
  CheckActionButton(5);
}
void MainScript::b6() {
  CheckActionButton(6);
}

}  // namespace wobblix
