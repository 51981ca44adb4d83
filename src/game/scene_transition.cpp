// scene_transition.cpp -- scene transition: Action and the effect sounds
#include <algorithm>
#include <array>
#include <string>

#include "game/cell_entry.h"
#include "game/level_sections.h"
#include "game/main_script.h"
#include "game/quest_faults.h"
#include "game/screen_ops.h"

namespace wobblix {

using namespace screen_ops;
using quest::cellWhere;

namespace {

// The costume rules, tried in order. A column holds when it is "any" or the
// flag has that value.
enum class Need { Any, False, True };

// A row applies only when all four columns hold at once; dressBoy walks the rows from the top and
// stops at the first one it takes.
struct CostumeRule {
  Need shirt;
  Need trousers;
  Need running;
  Need running2;
  const char* picture;
};

// The first three rows ignore both running flags, so a missing garment decides before running is
// looked at. With both garments on, running=false and running2=false gives "Boy", and exactly one
// of them true gives "Boy-D" or "Boy-E". With all four true no row holds, and the boy keeps the
// picture he has.
constexpr std::array<CostumeRule, 6> kCostumes = {{
    {Need::False, Need::False, Need::Any, Need::Any, "Boy-C"},
    {Need::False, Need::True, Need::Any, Need::Any, "Boy-B"},
    {Need::True, Need::False, Need::Any, Need::Any, "Boy-A"},
    {Need::True, Need::True, Need::False, Need::False, "Boy"},
    {Need::Any, Need::Any, Need::True, Need::False, "Boy-D"},
    {Need::Any, Need::Any, Need::False, Need::True, "Boy-E"},
}};

// For False the left side is false, so it holds when value is false too; for True both sides must
// be true.
bool holds(Need n, bool value) {
  return n == Need::Any || (n == Need::True) == value;
}

// Pending pop-ins of slots filled by the previous cell's events.
void popInFoundItems(MainScript& g) {
  // Leaving here also keeps the sound below from playing on moves that have nothing to reveal.
  if (g.findedItemsStack.empty()) return;
  for (std::int32_t k : g.findedItemsStack) {
    // A slot that a later take emptied again has nothing to pop in.
    if (k < 0 || k >= static_cast<std::int32_t>(g.BtnItems.size()) || g.BtnItems[k].name.empty()) continue;
    show(g.BtnItems[k].obj, true);
    restart(g.BtnItems[k].tweenScale);
  }
  // Played once per move, however many slots popped in.
  playOnce(g.sound2, quest::fixedClip(g, 3));
  g.findedItemsStack.clear();
}

// T1on tells which of the two elements holds the current cell, so the new picture goes to the
// other one and the flag flips. A single tween on T1 serves both directions: forward when T2 takes
// over, backward when T1 does. The target is passed in for the fault text because CurrCell still
// names the cell being left.
void crossFade(MainScript& g, const std::string& target, const Cell& to) {
  const platform::Texture* const* pic = g.LvlTexturesDic.find(to.texture);
  if (pic == nullptr) g.LogFault(cellWhere(target), "missing picture " + quoted(to.texture));
  // The fade still runs without the picture so that T1on keeps matching the
  // element that holds the current cell.
  if (g.T1on) {
    if (pic != nullptr) setPicture(g.T2, *pic);
    g.T1on = false;
    if (g.T1TweenAlpha != nullptr) {
      g.T1TweenAlpha->setEnabled(true);
      g.T1TweenAlpha->playForward();
    }
  } else {
    if (pic != nullptr) setPicture(g.T1, *pic);
    g.T1on = true;
    if (g.T1TweenAlpha != nullptr) {
      g.T1TweenAlpha->setEnabled(true);
      g.T1TweenAlpha->playBackward();
    }
  }
}

// The pointer shows only in a section's tutorial cell, while its item is in the inventory and its
// flag exists and is still false. This runs before applyEvents, so an item or flag changed by the
// entered cell does not count until a later entry.
void tutorialPointer(MainScript& g) {
  g.showHelper = false;
  const LevelSection* section =
      levelSectionWhere([&g](const LevelSection& s) { return s.tutorial && g.CurrCell == s.tutorial->cell; });
  const LevelSection::Tutorial* t = section != nullptr ? &*section->tutorial : nullptr;
  // The contains test is needed because flagIfAny returns false both for an absent flag and for a
  // false one, and an absent flag must not bring up the pointer.
  if (t && g.CurrCell == t->cell && g.flagsDic.contains(t->flag) &&
      std::find(g.items.begin(), g.items.end(), t->item) != g.items.end() && !quest::flagIfAny(g, t->flag)) {
    g.showHelper = true;
    g.ShowTutorialPointer();
  } else {
    show(g.HelperTrans, false);
  }
}

// Flags are read before applyEvents runs, so a garment put on by this cell's events is seen at the
// next entry.
void dressBoy(MainScript& g, const Cell& cell) {
  platform::Element* boy = elementOf(g.TBoy);
  if (!cell.showSkin) {
    show(boy, false);
    return;
  }
  const std::string& where = g.CurrCell.str();
  const bool shirt = quest::flag(g, where, "одел рубашку");
  const bool trousers = quest::flag(g, where, "одел штаны");
  const bool running = quest::flag(g, where, "бежит");
  const bool running2 = quest::flag(g, where, "бежит2");
  for (const CostumeRule& r : kCostumes) {
    if (holds(r.shirt, shirt) && holds(r.trousers, trousers) && holds(r.running, running) &&
        holds(r.running2, running2) && !(g.skin == r.picture)) {
      // Stored even when the texture turns out to be missing: skin records the costume chosen, not
      // the picture that was loaded.
      g.skin = r.picture;
      if (const platform::Texture* const* t = g.LvlTexturesDic.find(r.picture)) {
        setPicture(g.TBoy, *t);
      } else {
        g.LogFault(cellWhere(where), "missing costume picture " + quoted(r.picture));
      }
      break;
    }
  }
  show(boy, true);
}

void thoughtBubble(MainScript& g, const Cell& cell) {
  bool bubble = !cell.think.empty();
  // The flag is looked up only when the cell has a thought and names a blocking flag, so other
  // cells cannot raise a missing-flag fault here.
  if (bubble && !cell.thinkNoFlag.empty() && quest::flag(g, g.CurrCell, cell.thinkNoFlag)) bubble = false;
  const std::string* sprite = bubble ? g.BtnSpriteNamesDic.find(cell.think) : nullptr;
  if (bubble && sprite == nullptr) {
    g.LogFault(cellWhere(g.CurrCell), "missing sprite for thought " + quoted(cell.think));
    bubble = false;
  }
  show(g.ThinkObj1, bubble);
  show(g.ThinkObj2, bubble);
  show(g.BtnThink, bubble);
  if (bubble) {
    setSprite(g.ThinkSprite, *sprite);
    if (g.BtnThink != nullptr && g.ThinkObj2 != nullptr)
      g.BtnThink->setLocalPosition(g.ThinkObj2->localPosition());
  }
  // This comes last on purpose: it turns the button on even when the bubble is hidden, and
  // replaces the position copied from ThinkObj2. The string serves only as a switch; the
  // coordinates come from thinkPos.
  if (!cell.thinkPosStr.empty()) {
    show(g.BtnThink, true);
    setLocal(g.BtnThink, {cell.thinkPos.x, cell.thinkPos.y, 0});
  }
}

// Every item given is recorded in pickUpedItems, which hides its scene object, but only one with a
// sprite and a free slot enters items and the bar. The slot is filled here and left for
// popInFoundItems to show on the next move.
void giveItem(MainScript& g, const std::string& name) {
  const std::string* sprite = g.BtnSpriteNamesDic.find(name);
  // Slots are indexed by position in items, so this bound keeps k below within BtnItems.
  if (sprite != nullptr && g.items.size() >= g.BtnItems.size()) {
    g.LogFault(cellWhere(g.CurrCell), "inventory full, " + quoted(name) + " not added to the bar");
    sprite = nullptr;
  }
  if (sprite != nullptr) g.items.push_back(name);
  g.pickUpedItems.push_back(name);
  if (sprite == nullptr) return;
  const auto k = static_cast<std::int32_t>(g.items.size() - 1);
  MainScript::BtnItem& slot = g.BtnItems[k];
  setSprite(slot.sprite, *sprite);
  // The slot keeps the sprite name, not the item name; takeItem depends on that when it searches
  // the bar.
  slot.name = *sprite;
  slot.id = k;
  g.findedItemsStack.push_back(k);
}

// An item without a sprite never entered the bar, so there is nothing to take. Otherwise the first
// match leaves items and the later slots close the gap, keeping the occupied slots contiguous from
// index 0.
void takeItem(MainScript& g, const std::string& name) {
  const std::string* sprite = g.BtnSpriteNamesDic.find(name);
  if (sprite == nullptr) return;
  auto held = std::find(g.items.begin(), g.items.end(), name);
  if (held == g.items.end()) return;
  // Counted before the erase, because the bar still shows the old number of slots until the shift
  // below.
  const std::size_t occupied = g.items.size();
  g.items.erase(held);
  const bool spentOneByOne =
      levelSectionWhere([&name](const LevelSection& s) {
        return std::find(s.spentOneByOne.begin(), s.spentOneByOne.end(), name) != s.spentOneByOne.end();
      }) != nullptr;
  // Only one record is dropped, so an item picked up twice stays listed once and its scene object
  // stays hidden until the last record goes. Items not listed in spentOneByOne keep their record
  // after use.
  if (spentOneByOne) {
    auto picked = std::find(g.pickUpedItems.begin(), g.pickUpedItems.end(), name);
    if (picked != g.pickUpedItems.end()) g.pickUpedItems.erase(picked);
  }
  std::size_t j = 0;
  while (j < occupied && g.BtnItems[j].name != *sprite) ++j;
  if (j == occupied) {
    g.LogFault(cellWhere(g.CurrCell), "no inventory slot shows " + quoted(name));
    return;
  }
  // With four occupied slots and j = 1, slots 2 and 3 move to 1 and 2, then slot 3 is hidden and
  // its name cleared. Ids are not moved, since giveItem sets each to the slot's own index.
  for (std::size_t k = j + 1; k < occupied; ++k) {
    MainScript::BtnItem& below = g.BtnItems[k - 1];
    below.name = g.BtnItems[k].name;
    setSprite(below.sprite, below.name);
    show(below.obj, true);
  }
  MainScript::BtnItem& last = g.BtnItems[occupied - 1];
  show(last.obj, false);
  last.name.clear();
  // Pending pop-ins follow their items down; the taken one has none left.
  auto& stack = g.findedItemsStack;
  const auto taken = static_cast<std::int32_t>(j);
  // Erase first, renumber second. With taken = 1 and a stack of {1, 2}, this leaves {2} and then
  // {1}; renumbering first would give {1, 1} and lose both.
  stack.erase(std::remove(stack.begin(), stack.end(), taken), stack.end());
  for (std::int32_t& s : stack) {
    if (s > taken) --s;
  }
}

// Events run in list order, so a later one sees the result of an earlier one. For a flag event inc
// is the value to store, and a flag not yet in flagsDic is added; for an item event inc chooses
// between giving and taking.
void applyEvents(MainScript& g, const Cell& cell) {
  if (!cell.events) return;
  for (const Event& e : *cell.events) {
    if (e.flag) {
      g.flagsDic.set(e.name.str(), e.inc);
    } else if (e.inc) {
      giveItem(g, e.name.str());
    } else {
      takeItem(g, e.name.str());
    }
  }
}

void renameKeyPoint(MainScript& g, const Cell& cell) {
  if (!cell.eventsDic) return;
  const EventDic& d = *cell.eventsDic;
  if (!g.keyPointsDic.contains(d.key)) return;  // already renamed on an earlier entry
  // The old key is known to be present here, so rename can fail only because the new key is
  // already taken. On success the key point keeps its place and value, and so its turn in the hint
  // order.
  if (!g.keyPointsDic.rename(d.key, d.changeTo.str())) {
    g.LogFault(cellWhere(g.CurrCell), "key point " + quoted(d.changeTo) + " already exists");
  }
}

// The count lives in the cell itself, which is why the cell is not const. The comparison is
// strict: with tickMax = 2 starting from 0, the first two entries leave the flag alone and the
// third sets it. Once the flag is true, entries are no longer counted.
void countEntry(MainScript& g, Cell& cell) {
  if (!cell.clocker) return;
  Clocker& c = *cell.clocker;
  if (quest::flag(g, g.CurrCell, c.flagName)) return;
  c.tick += 1;
  if (c.tick > c.tickMax) g.flagsDic.set(c.flagName.str(), true);
}

// The button depends only on the cell having an active item, while the picture also needs the flag
// to be true. It runs after applyEvents, so a flag set on this entry already counts.
void showActiveObject(MainScript& g, const Cell& cell) {
  platform::Element* pic = elementOf(g.TActiveItem);
  if (!cell.activeItem) {
    show(pic, false);
    show(g.BtnActiveItems, false);
    return;
  }
  const ActiveItem& a = *cell.activeItem;
  show(g.BtnActiveItems, true);
  setLocal(g.BtnActiveItems, {a.activeItemsButtonPos.x, a.activeItemsButtonPos.y, 0});
  if (!quest::flag(g, g.CurrCell, a.flag)) {
    show(pic, false);
    return;
  }
  const platform::Texture* const* t = g.ItemsTexturesDic.find(a.name);
  if (t == nullptr) {
    g.LogFault(cellWhere(g.CurrCell), "missing object picture " + quoted(a.name));
    show(pic, false);
    return;
  }
  setPicture(g.TActiveItem, *t);
  setLocal(pic, {a.pos.x, a.pos.y, 0});
  setScale(pic, a.scale);
  setZRot(pic, a.Zrot);
  show(pic, true);
}

void showLabels(MainScript& g, const Cell& cell) {
  platform::Label* labels[3] = {g.LocalizedLevelItem, g.LocalizedLevelItem2, g.LocalizedLevelItem3};
  const std::size_t n = cell.localizedItems ? cell.localizedItems->size() : 0;
  if (n == 0) {
    for (platform::Label* l : labels) show(elementOf(l), false);
    return;
  }
  // One label stands alone at scale 1; three keep their own scales. Any
  // other count is a content fault: two show as one, more than three as three.
  const bool three = n >= 3;
  if (n != 1 && n != 3) {
    g.LogFault(cellWhere(g.CurrCell), std::to_string(n) + " labels, expected one or three");
  }
  // The count n is at least 1 here, and at least 3 when three is set, so the index stays inside
  // the list even for the faulty counts.
  for (std::size_t i = 0; i < (three ? 3U : 1U); ++i) {
    const LocalizedItem& item = (*cell.localizedItems)[i];
    platform::Label* l = labels[i];
    if (l == nullptr) continue;
    l->setKey(item.key);
    l->element().setLocalPosition({item.pos.x, item.pos.y, 0});
    l->element().setLocalScale(three ? Vec3{item.scale.x, item.scale.y, 1} : Vec3{1, 1, 1});
    l->element().setShown(true);
  }
  if (three) g.updateLocalScaleLocalizedItems = true;
}

// "end", "die" and "gameover" set LvlEnded; the "end4" markers do not, and split the last level's
// ending over several cells.
void applyEnding(MainScript& g, const Cell& cell) {
  const NString& end = cell.end;
  if (end.empty()) return;
  platform::Store& store = g.sys.store();
  if (end == "end") {
    g.LvlEnded = true;
    // Level 4 is left out of this range because "end4" writes its own key.
    if (g.CurrentLvl >= 1 && g.CurrentLvl <= 3) store.setInt("Lvl" + std::to_string(g.CurrentLvl), 1);
    show(g.LevelCompleteSpriteObj, true);
    g.StartMusicFadeOut();
    playOnce(g.sound1, quest::fixedClip(g, 0));
    if (g.sound2 != nullptr) g.sound2->setVolume(1);
    if (g.CurrentLvl == 2 || g.CurrentLvl == 3) g.showRate = true;
  } else if (end == "end4") {
    store.setInt("Lvl4", 1);
    show(g.LevelCompleteSpriteObj, true);
  } else if (end == "end4-b") {
    show(g.LevelCompleteSpriteObj, false);
  } else if (end == "end4-c") {
    g.ShowEndCredits = true;
    g.showRate = true;
  } else if (end == "end4-d") {
    // The other endings only fade the music out; this one also names the track to follow.
    g.StartMusicFadeOut();
    g.fadeInMusic = true;
    g.musNext = g.mus0;
  } else if (end == "die") {
    g.LvlEnded = true;
    g.StartMusicFadeOut();
    playOnce(g.sound1, quest::fixedClip(g, 1));
    playOnce(g.sound2, quest::fixedClip(g, 2));
  } else if (end == "gameover") {
    g.LvlEnded = true;
    g.StartMusicFadeOut();
    playOnce(g.sound2, quest::fixedClip(g, 2));
  } else {
    g.LogFault(cellWhere(g.CurrCell), "unknown ending marker " + quoted(end));
  }
}

// Level 3's countdown: each entry after the start shows what is left.
void bombCountdown(MainScript& g) {
  // A value of -1 means no count is loaded. When "bomb_09" loads 9, that entry shows nothing; the
  // next shows "3-09" and leaves 8. The entry with 1 shows "3-01" and settles the outcome, and the
  // one with 0 draws nothing and returns to -1.
  if (g.CurrentLvl != 3 || !quest::flagIfAny(g, "bomb")) return;
  const std::string& cell = g.CurrCell.str();
  if (g.bomb >= 0) {
    if (cell != "093" && cell != "105" && g.bomb != 0) {
      const std::string digits = "3-0" + std::to_string(g.bomb);
      // This borrows the active object's picture, so it must run after showActiveObject, which
      // would otherwise hide or replace the digits.
      platform::Element* pic = elementOf(g.TActiveItem);
      if (const platform::Texture* const* t = g.ItemsTexturesDic.find(digits)) {
        setPicture(g.TActiveItem, *t);
        setLocal(pic, cell == "148" ? Vec3{238.68f, 152, 0} : Vec3{151.1f, 141.9f, 0});
        setScale(pic, {1.1f, 0.53f, 1});
        setZRot(pic, 0);
        show(pic, true);
      } else {
        g.LogFault(cellWhere(cell), "missing countdown picture " + quoted(digits));
      }
    }
    // The side scenes hide the count, not the bang: hiding in one when the
    // time runs out is no way out.
    if (g.bomb == 1) {
      // "148" is the way out: the countdown ends there instead of going off.
      if (cell == "148") {
        g.flagsDic.set("bomb", false);
      } else {
        g.flagsDic.set("BOOM", true);
      }
    }
    // dressBoy has already run for this entry, so the changed running flags reach the costume on
    // the next one.
    if (g.bomb <= 4 && !quest::flag(g, cell, "бежит2")) {
      g.flagsDic.set("бежит2", true);
      g.flagsDic.set("бежит", false);
    }
    g.bomb -= 1;
  }
  // Tested after the decrement, so a count that has just run out can be reloaded on the same
  // entry. If both flags are set, "bomb_04" wins and "bomb_09" stays set for the next reload.
  if (g.bomb == -1) {
    if (quest::flag(g, cell, "bomb_04")) {
      g.bomb = 4;
      g.flagsDic.set("bomb_04", false);
    } else if (quest::flag(g, cell, "bomb_09")) {
      g.bomb = 9;
      g.flagsDic.set("bomb_09", false);
    }
  }
}

// A cell whose clip is already loaded leaves the source alone, so the loop runs on unbroken
// between cells that share it. A clip that cannot be found is logged and then treated like no
// loop.
void loopSound(MainScript& g, const Cell& cell) {
  platform::AudioSource* loop = g.soundLoop;
  const platform::Clip* clip = cell.soundLoop.empty() ? nullptr : g.FindClip(cell.soundLoop);
  if (!cell.soundLoop.empty() && clip == nullptr) {
    g.LogFault(cellWhere(g.CurrCell), "missing clip " + quoted(cell.soundLoop));
  }
  if (loop == nullptr) return;
  if (clip == nullptr) {
    loop->stop();
    // Clearing the clip matters: otherwise returning to a cell with the same loop would find the
    // clips equal and never start it again.
    loop->setClip(nullptr);
  } else if (clip != loop->clip()) {
    loop->setClip(clip);
    loop->play();
  }
}

}  // namespace

// Takes link b, an index into the current cell's links, and enters its target. The steps depend on
// their order: each reads flags, items and CurrCell as the earlier ones left them.
void MainScript::Action(std::int32_t b) {
  // Everything the move needs is checked before anything changes, so a broken
  // link leaves the player where they were.
  Cell* from = CellsDic.find(CurrCell);
  if (from == nullptr) {
    LogFault(cellWhere(CurrCell), "current cell is missing");
    return;
  }
  if (!from->links || b < 0 || b >= static_cast<std::int32_t>(from->links->size())) {
    LogFault(cellWhere(CurrCell), "no link " + std::to_string(b));
    return;
  }
  const std::string target = (*from->links)[b].target.str();
  const NString linkSound = (*from->links)[b].sound;
  if (!CellsDic.contains(target)) {
    LogFault(cellWhere(CurrCell), "link " + std::to_string(b) + " leads to missing cell " + quoted(target));
    return;
  }

  // Runs before this cell's events, so it shows what the previous move gave; applyEvents refills
  // the stack for the next move.
  popInFoundItems(*this);  // 1
  PlayEffect(linkSound);   // 2
  // This reference points into the vector inside CellsDic, so no later step may add a cell while
  // it is in use; growth could move the entries.
  Cell& cell = *CellsDic.find(target);
  crossFade(*this, target, cell);                                      // 3
  // The steps below read CurrCell as the entered cell, while a fault in the link sound above still
  // names the cell being left.
  CurrCell = target;                                                   // 4
  if (CurrCell == "116-d" && liftStat.size() > 6) liftStat[6] = true;  // 5
  tutorialPointer(*this);                                              // 6
  dressBoy(*this, cell);                                               // 7
  // Objects are drawn from the flags and pickups as they stood before this cell's events.
  LevelShowedItemsUpdate();                                            // 8
  thoughtBubble(*this, cell);                                          // 9, 10
  applyEvents(*this, cell);                                            // 11
  renameKeyPoint(*this, cell);                                         // 12
  countEntry(*this, cell);                                             // 13
  LiftCellEntry(cell);                                                 // 14
  showActiveObject(*this, cell);                                       // 15
  showLabels(*this, cell);                                             // 16
  applyEnding(*this, cell);                                            // 17
  bombCountdown(*this);                                                // 18
  PlayEffect(cell.sound);                                              // 19
  loopSound(*this, cell);                                              // 20
  const bool isKey = cell.key;
  CheckHelpButton();  // 21
  if (isKey) {        // 22
    // Marked after CheckHelpButton and before Helping, so only the latter sees this entry's key
    // point as reached.
    keyPointsDic.set(CurrCell.str(), true);
    dumbTimer = 0;
  }
  UpdateBtns(CurrCell.str());  // 23
  Helping();                   // 24
  // Saving comes last, after the events, countdown and key point have all been applied.
  SaveLevelInProgress();
}

// Effects alternate between two sources, so one does not cut off the one before it. In a move with
// both a link sound and a cell sound, the two go to different sources. The turn passes even when
// the clip is missing.
void MainScript::PlayEffect(const NString& clipName) {
  if (clipName.empty()) return;
  platform::AudioSource* source = nullptr;
  if (soundAOn) {
    soundAOn = false;
    source = soundB;
  } else {
    soundAOn = true;
    source = soundA;
  }
  const platform::Clip* clip = FindClip(clipName);
  if (clip == nullptr) {
    LogFault(cellWhere(CurrCell), "missing clip " + quoted(clipName));
    return;
  }
  if (source == nullptr) return;
  source->setClip(clip);
  source->play();
}

// The first clip with the name wins and null entries are skipped; a null result is left to the
// caller to report.
const platform::Clip* MainScript::FindClip(std::string_view name) const {
  for (const platform::Clip* c : soundsAll) {
    if (c != nullptr && c->name() == name) return c;
  }
  return nullptr;
}

// Only records the starting state and changes no volume itself. Calling it again restarts the fade
// from the volume at that moment.
void MainScript::StartMusicFadeOut() {
  fadeMusic = true;
  lastVolume = Audio != nullptr ? Audio->volume() : 0;
  volumeStep = 0;
}

namespace cell_entry {

// These wrappers let code outside this file run single entry steps without a full Action, so no
// events, counters or saving are triggered.
void labels(MainScript& g, const Cell& cell) {
  showLabels(g, cell);
}

void thought(MainScript& g, const Cell& cell) {
  thoughtBubble(g, cell);
}

void loop(MainScript& g, const Cell& cell) {
  loopSound(g, cell);
}

}  // namespace cell_entry

}  // namespace wobblix
