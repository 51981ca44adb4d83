// level_state.cpp -- taking a level's state from the controller, checking it and putting it back
#include "game/level_state.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string_view>

#include "content/level_writer.h"
#include "content/setup.h"
#include "game/cell_entry.h"
#include "game/main_script.h"
#include "game/screen_ops.h"

namespace wobblix {

using namespace screen_ops;

namespace {

// Longer than any next link's delay; a pending call beyond it is no state of ours.
constexpr std::int32_t kLongestPendingMs = 600000;

bool shown(const platform::Element* e) {
  return e != nullptr && e->shown();
}

// The names of the last dictionaries taken, kept for the next state to share.
struct NameMemo {
  std::shared_ptr<const std::vector<std::string>> names;
};

bool sameKeys(const OrderedDict<bool>& dict, const std::vector<std::string>& names, std::size_t count) {
  if (dict.size() < count || names.size() < count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (dict.at(i).first != names[i]) return false;
  }
  return true;
}

NamedBools namedBools(const OrderedDict<bool>& dict, NameMemo& memo) {
  NamedBools out;
  if (!memo.names || memo.names->size() != dict.size() || !sameKeys(dict, *memo.names, dict.size())) {
    std::vector<std::string> keys;
    keys.reserve(dict.size());
    for (const auto& [key, value] : dict) keys.push_back(key);
    memo.names = std::make_shared<const std::vector<std::string>>(std::move(keys));
  }
  out.names = memo.names;
  out.values.reserve(dict.size());
  for (const auto& [key, value] : dict) out.values.push_back(value);
  return out;
}

// The first `count` names with `values`. Keeps the dictionary's entries when
// it already holds those keys in that order (the usual case: a restore after
// a restore), so that putting a state back costs no lookups.
void putBools(OrderedDict<bool>& dict, const NamedBools& from, std::size_t count,
              const std::vector<bool>& values) {
  count = std::min({count, from.size(), values.size()});
  if (dict.size() == count && (count == 0 || sameKeys(dict, *from.names, count))) {
    for (std::size_t i = 0; i < count; ++i) dict.at(i).second = values[i];
    return;
  }
  dict.clear();
  for (std::size_t i = 0; i < count; ++i) dict.set(from.name(i), values[i]);
}

void putBools(OrderedDict<bool>& dict, const NamedBools& from) {
  putBools(dict, from, from.size(), from.values);
}

std::int32_t toMs(float seconds) {
  return static_cast<std::int32_t>(std::lround(static_cast<double>(seconds) * 1000));
}

std::vector<bool> shownSlots(const std::vector<MainScript::BtnItem>& slots) {
  std::vector<bool> out;
  out.reserve(slots.size());
  for (const MainScript::BtnItem& slot : slots) out.push_back(shown(slot.obj));
  return out;
}

}  // namespace

LevelState captureLevel(const MainScript& g) {
  LevelState s;
  s.level = g.CurrentLvl;
  s.cell = g.CurrCell.str();
  thread_local NameMemo flagNames;
  thread_local NameMemo keyPointNames;
  s.flags = namedBools(g.flagsDic, flagNames);
  s.layoutFlags = g.layoutFlagValues;
  if (s.layoutFlags.size() > s.flags.size()) s.layoutFlags.resize(s.flags.size());
  s.items = g.items;
  s.picked = g.pickUpedItems;
  s.keyPoints = namedBools(g.keyPointsDic, keyPointNames);
  for (const auto& [key, cell] : g.CellsDic) {
    if (cell.clocker) s.ticks.emplace_back(key, cell.clocker->tick);
  }
  s.bomb = g.bomb;
  s.lastLiftBtn = g.lastLiftBtn;
  s.liftStat = g.liftStat;
  s.skin = g.skin.str();
  s.lvlEnded = g.LvlEnded;
  s.showEndCredits = g.ShowEndCredits;
  s.showRate = g.showRate;
  s.showHelper = g.showHelper;
  s.found = g.findedItemsStack;
  s.dumbTimer = g.dumbTimer;
  s.isHelping = g.isHelping;
  s.helpPath = g.helpPath;

  s.slotsShown = shownSlots(g.BtnItems);
  for (const MainScript::TItem& slot : g.Titems) s.objectsShown.push_back(shown(slot.trans));
  s.think = shown(g.BtnThink);
  s.thinkBubble = shown(g.ThinkObj1);
  s.activeButton = shown(g.BtnActiveItems);
  s.liftPanel = shown(g.LiftBtnsObj);
  s.liftOk = shown(g.LiftOKBtns);
  s.liftCloud = shown(g.LiftCloudObj);
  s.nextShown = shown(g.BtnNext);
  if (g.TActiveItem != nullptr && g.TActiveItem->element().shown() && g.TActiveItem->texture() != nullptr) {
    platform::Element& e = g.TActiveItem->element();
    s.activePicture = g.TActiveItem->texture()->name();
    s.activePos = e.localPosition();
    s.activeScale = e.localScale();
    s.activeRotZ = e.rotation().z;
  }
  if (!s.nextShown && !g.showedLinks.empty() && g.showedLinks[0].str == "0-next") {
    s.pendingMs.push_back(toMs(g.showedLinks[0].delay));
  }
  return s;
}

void restoreLevel(MainScript& g, const LevelState& s) {
  const std::string& key = s.cell;
  g.CurrCell = key;
  const Cell* cell = g.CellsDic.find(key);

  g.items = s.items;
  g.pickUpedItems = s.picked;
  putBools(g.keyPointsDic, s.keyPoints);
  for (const auto& [at, tick] : s.ticks) {
    if (Cell* c = g.CellsDic.find(at); c != nullptr && c->clocker) c->clocker->tick = tick;
  }
  g.bomb = s.bomb;
  g.lastLiftBtn = s.lastLiftBtn;
  g.liftStat = s.liftStat;
  if (g.liftStat.size() < 9) g.liftStat.resize(9, false);
  g.skin = s.skin;
  g.LvlEnded = s.lvlEnded;
  g.ShowEndCredits = s.showEndCredits;
  g.showRate = s.showRate;
  g.showHelper = s.showHelper;
  g.findedItemsStack = s.found;
  for (std::size_t k = 0; k < g.BtnItems.size(); ++k) {
    MainScript::BtnItem& slot = g.BtnItems[k];
    const std::string* sprite = k < g.items.size() ? g.BtnSpriteNamesDic.find(g.items[k]) : nullptr;
    slot.name = sprite != nullptr ? *sprite : std::string();
    slot.id = static_cast<std::int32_t>(k);
    if (sprite != nullptr) setSprite(slot.sprite, *sprite);
    show(slot.obj, k < s.slotsShown.size() && s.slotsShown[k]);
  }

  // The buttons as the last layout left them, then the flags an active
  // object changed since.
  putBools(g.flagsDic, s.flags, s.layoutFlags.size(), s.layoutFlags);
  g.UpdateBtns(key);
  putBools(g.flagsDic, s.flags);
  g.layoutFlagValues = s.layoutFlags;
  g.sys.cancelInvokes();
  for (std::int32_t ms : s.pendingMs) g.sys.invoke("DelayNext", static_cast<float>(ms) / 1000.0f);
  if (s.nextShown && !s.showEndCredits) g.DelayNext();

  // The picture, the boy, the objects, the bubble, the labels and the loop.
  if (cell != nullptr) {
    if (const platform::Texture* const* pic = g.LvlTexturesDic.find(cell->texture)) {
      setPicture(g.T1, *pic);
      setPicture(g.T2, *pic);
    }
    if (const platform::Texture* const* boy = g.LvlTexturesDic.find(s.skin)) setPicture(g.TBoy, *boy);
    show(elementOf(g.TBoy), cell->showSkin);
    for (std::size_t k = 0; k < g.Titems.size(); ++k) {
      const bool on =
          k < s.objectsShown.size() && s.objectsShown[k] && cell->items && k < cell->items->size();
      if (on) {
        cell_entry::object(g, k, (*cell->items)[k]);
      } else {
        show(g.Titems[k].trans, false);
      }
    }
    cell_entry::thought(g, *cell);
    cell_entry::labels(g, *cell);
    cell_entry::loop(g, *cell);
  }
  show(g.BtnThink, s.think);
  show(g.ThinkObj1, s.thinkBubble);
  show(g.ThinkObj2, s.thinkBubble);
  show(g.BtnActiveItems, s.activeButton);
  platform::Element* active = elementOf(g.TActiveItem);
  const platform::Texture* const* activePic =
      s.activePicture.empty() ? nullptr : g.ItemsTexturesDic.find(s.activePicture);
  if (activePic != nullptr) {
    setPicture(g.TActiveItem, *activePic);
    setLocal(active, s.activePos);
    setScale(active, s.activeScale);
    setZRot(active, s.activeRotZ);
  }
  show(active, activePic != nullptr);
  cell_entry::liftPanel(g, s.liftPanel, s.liftOk, s.liftCloud, s.liftCloud ? s.lastLiftBtn : 0);
  show(g.LevelCompleteSpriteObj, false);

  // What a hint probe, a press or an ending left behind.
  g.rewardedVideoFinished = false;
  g.shareWaitCount = 0;
  g.scroll2 = false;
  g.scrollEnd2 = false;
  g.endingCreditsPaused = false;
  hide({g.ExitPanelObj, g.Exit2PanelObj, g.RatePanelObj, g.SharePanelObj, g.ShareBannerPanel, g.HelpPanelObj,
        g.HelpPanelObj2_Share, g.EndingCreditsObj, g.EndingCreditsFonObj});

  g.dumbTimer = s.dumbTimer;
  g.isHelping = s.isHelping;
  g.helpPath = s.helpPath;
  g.CheckHelpButton();
  if (g.isHelping) {
    g.Helping();
  } else if (s.showHelper) {
    g.ShowTutorialPointer();
  } else {
    show(g.HelperTrans, false);
  }
}

namespace {

// The level's content as a level start builds it, kept apart from the game.
struct Content {
  OrderedDict<bool> flags;
  OrderedDict<Cell> cells;
  OrderedDict<bool> keyPoints;
  std::set<std::string, std::less<>> flagNames;      // flags the content can set
  std::set<std::string, std::less<>> givenNames;     // names item events give
  std::set<std::string, std::less<>> keyPointNames;  // key points, renamed ones included
};

bool buildContent(int level, Content* c) {
  LevelSection* section = levelSection(level);
  if (section == nullptr || !section->flags || !section->cells) return false;
  FlagsWriter f(c->flags);
  section->flags(f);
  LevelWriter w(c->cells, c->keyPoints);
  section->cells(w);
  for (const auto& [name, value] : c->flags) c->flagNames.insert(name);
  for (const auto& [name, reached] : c->keyPoints) c->keyPointNames.insert(name);
  for (const auto& [key, cell] : c->cells) {
    if (cell.events) {
      for (const Event& e : *cell.events) (e.flag ? c->flagNames : c->givenNames).insert(e.name.str());
    }
    if (cell.clocker) c->flagNames.insert(cell.clocker->flagName.str());
    if (cell.activeItem) c->flagNames.insert(cell.activeItem->flag.str());
    if (cell.eventsDic) c->keyPointNames.insert(cell.eventsDic->changeTo.str());
  }
  return true;
}

bool hasPicture(const std::vector<const platform::Texture*>& pictures, std::string_view name) {
  return std::any_of(pictures.begin(), pictures.end(),
                     [name](const platform::Texture* t) { return t != nullptr && t->name() == name; });
}

std::string named(std::string_view what, std::string_view name) {
  return std::string(what) + " " + quoted(name) + " that this level does not have";
}

}  // namespace

std::string levelStateFault(const MainScript& g, const LevelState& s) {
  if (s.level < 1 || s.level > 4) return "no level " + std::to_string(s.level);
  Content c;
  if (!buildContent(s.level, &c)) return "level " + std::to_string(s.level) + " is not built";
  const auto lvl = static_cast<std::size_t>(s.level - 1);

  if (!c.cells.contains(s.cell)) return named("a cell", s.cell);
  // Flags are only ever added: the level's own come first, in their order.
  if (s.flags.size() < c.flags.size()) return "fewer flags than the level has";
  for (std::size_t i = 0; i < s.flags.size(); ++i) {
    const std::string& name = s.flags.name(i);
    if (i < c.flags.size() ? name != c.flags.at(i).first : c.flagNames.count(name) == 0)
      return named("a flag", name);
  }
  if (s.layoutFlags.size() > s.flags.size()) return "more layout flags than flags";
  if (s.items.size() > g.BtnItems.size())
    return std::to_string(s.items.size()) + " items, more than the bar holds";
  for (const std::string& item : s.items) {
    if (!g.BtnSpriteNamesDic.contains(item)) return named("an item", item);
  }
  for (const std::string& name : s.picked) {
    if (c.givenNames.count(name) == 0 && !g.BtnSpriteNamesDic.contains(name)) return named("an item", name);
  }
  if (s.keyPoints.size() != c.keyPoints.size()) return "another number of key points than the level has";
  for (std::size_t i = 0; i < s.keyPoints.size(); ++i) {
    if (c.keyPointNames.count(s.keyPoints.name(i)) == 0) return named("a key point", s.keyPoints.name(i));
  }
  std::vector<std::string> clockers;
  for (const auto& [key, cell] : c.cells) {
    if (cell.clocker) clockers.push_back(key);
  }
  if (s.ticks.size() != clockers.size()) return "another number of clockers than the level has";
  for (std::size_t i = 0; i < clockers.size(); ++i) {
    if (s.ticks[i].first != clockers[i]) return named("a clocker in cell", s.ticks[i].first);
    if (s.ticks[i].second < 0) return "a negative clocker count";
  }
  if (s.bomb < -1 || s.bomb > 9) return "bomb countdown " + std::to_string(s.bomb) + " out of range";
  if (s.lastLiftBtn < 0 || s.lastLiftBtn > 9)
    return "lift floor " + std::to_string(s.lastLiftBtn) + " out of range";
  if (s.liftStat.size() > 9) return "more than nine lift floors";
  if (!s.skin.empty() && !hasPicture(g.LvlTextures[lvl], s.skin)) return named("a costume", s.skin);
  for (std::int32_t k : s.found) {
    if (k < 0 || static_cast<std::size_t>(k) >= s.items.size()) return "a pop-in of an empty slot";
  }
  if (!std::isfinite(s.dumbTimer) || s.dumbTimer < 0) return "a stuck timer out of range";
  for (const std::string& at : s.helpPath) {
    if (!c.cells.contains(at)) return named("a hint through cell", at);
  }
  if (s.slotsShown.size() > g.BtnItems.size()) return "more inventory slots than the bar has";
  if (s.objectsShown.size() > g.Titems.size()) return "more object slots than the screen has";
  if (!s.activePicture.empty() && !hasPicture(g.LvlItemTextures[lvl], s.activePicture))
    return named("an object picture", s.activePicture);
  for (const float v : {s.activePos.x, s.activePos.y, s.activePos.z, s.activeScale.x, s.activeScale.y,
                        s.activeScale.z, s.activeRotZ}) {
    if (!std::isfinite(v)) return "an active object placed out of range";
  }
  for (std::int32_t ms : s.pendingMs) {
    if (ms < 0 || ms > kLongestPendingMs) return "a next-button call out of range";
  }
  return {};
}

}  // namespace wobblix
