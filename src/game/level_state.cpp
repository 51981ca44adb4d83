// level_state.cpp -- taking a level's state from the controller, checking it and putting it back
#include "game/level_state.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "game/cell_entry.h"
#include "game/main_script.h"
#include "game/screen_ops.h"

namespace wobblix {

using namespace screen_ops;

namespace {

bool shown(const platform::Element* e) {
  return e != nullptr && e->shown();
}

// The names of the last dictionaries taken, kept for the next state to share.
struct NameMemo {
  std::shared_ptr<const std::vector<std::string>> names;
  const void* dict = nullptr;  // the dictionary they were last taken from
  std::uint64_t stamp = 0;     // and its keys' stamp then
};

bool sameKeys(const OrderedDict<bool>& dict, const std::vector<std::string>& names, std::size_t count) {
  if (dict.size() < count || names.size() < count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (dict.at(i).first != names[i]) return false;
  }
  return true;
}

void namedBools(const OrderedDict<bool>& dict, NameMemo& memo, NamedBools* into) {
  NamedBools& out = *into;
  const bool unchanged = memo.names && memo.dict == &dict && memo.stamp == dict.keysStamp();
  if (!unchanged &&
      (!memo.names || memo.names->size() != dict.size() || !sameKeys(dict, *memo.names, dict.size()))) {
    std::vector<std::string> keys;
    keys.reserve(dict.size());
    for (const auto& [key, value] : dict) keys.push_back(key);
    memo.names = std::make_shared<const std::vector<std::string>>(std::move(keys));
  }
  memo.dict = &dict;
  memo.stamp = dict.keysStamp();
  out.names = memo.names;
  out.values.clear();
  out.values.reserve(dict.size());
  for (const auto& [key, value] : dict) out.values.push_back(value);
}

// The first `count` names with `values`. Keeps the dictionary's entries when
// it already holds those keys in that order (the usual case: a restore after
// a restore), so that putting a state back costs no lookups.
// Which names a dictionary was last found or made to hold, so that a
// dictionary whose keys have not changed since is not compared name by name
// again: the solver puts back hundreds of thousands of states.
struct KeysMemo {
  std::shared_ptr<const std::vector<std::string>>
      names;  // keeps them alive, so the address says they are those
  std::size_t count = 0;
  const void* dict = nullptr;
  std::uint64_t stamp = 0;
  [[nodiscard]] bool holds(const OrderedDict<bool>& d, const NamedBools& from, std::size_t n) const {
    return dict == &d && stamp == d.keysStamp() && count == n && names == from.names;
  }
};

void putBools(OrderedDict<bool>& dict, const NamedBools& from, std::size_t count,
              const std::vector<bool>& values) {
  count = std::min({count, from.size(), values.size()});
  // A restore puts back the flags under two counts, then the key points.
  thread_local KeysMemo memos[4];
  thread_local std::size_t nextMemo = 0;
  KeysMemo* memo = nullptr;
  for (KeysMemo& m : memos) {
    if (m.holds(dict, from, count)) memo = &m;
  }
  if (dict.size() == count && (count == 0 || memo != nullptr || sameKeys(dict, *from.names, count))) {
    for (std::size_t i = 0; i < count; ++i) dict.at(i).second = values[i];
  } else {
    dict.clear();
    for (std::size_t i = 0; i < count; ++i) dict.set(from.name(i), values[i]);
  }
  if (memo == nullptr && count > 0) {
    memo = &memos[nextMemo];
    nextMemo = (nextMemo + 1) % std::size(memos);
    *memo = KeysMemo{from.names, count, &dict, dict.keysStamp()};
  }
}

void putBools(OrderedDict<bool>& dict, const NamedBools& from) {
  putBools(dict, from, from.size(), from.values);
}

std::int32_t toMs(float seconds) {
  return static_cast<std::int32_t>(std::lround(static_cast<double>(seconds) * 1000));
}

}  // namespace

LevelState captureLevel(const MainScript& g) {
  LevelState s;
  captureLevel(g, &s);
  return s;
}

void captureLevel(const MainScript& g, LevelState* into) {
  LevelState& s = *into;
  s.level = g.CurrentLvl;
  s.cell = g.CurrCell.str();
  thread_local NameMemo flagNames;
  thread_local NameMemo keyPointNames;
  namedBools(g.flagsDic, flagNames, &s.flags);
  s.layoutFlags = g.layoutFlagValues;
  if (s.layoutFlags.size() > s.flags.size()) s.layoutFlags.resize(s.flags.size());
  s.items = g.items;
  s.picked = g.pickUpedItems;
  namedBools(g.keyPointsDic, keyPointNames, &s.keyPoints);
  s.ticks.clear();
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

  s.slotsShown.clear();
  for (const MainScript::BtnItem& slot : g.BtnItems) s.slotsShown.push_back(shown(slot.obj));
  s.objectsShown.clear();
  for (const MainScript::TItem& slot : g.Titems) s.objectsShown.push_back(shown(slot.trans));
  s.think = shown(g.BtnThink);
  s.thinkBubble = shown(g.ThinkObj1);
  s.activeButton = shown(g.BtnActiveItems);
  s.liftPanel = shown(g.LiftBtnsObj);
  s.liftOk = shown(g.LiftOKBtns);
  s.liftCloud = shown(g.LiftCloudObj);
  s.nextShown = shown(g.BtnNext);
  s.activePicture.clear();
  s.activePos = Vec3{};
  s.activeScale = Vec3{1, 1, 1};
  s.activeRotZ = 0;
  if (g.TActiveItem != nullptr && g.TActiveItem->element().shown() && g.TActiveItem->texture() != nullptr) {
    platform::Element& e = g.TActiveItem->element();
    s.activePicture = g.TActiveItem->texture()->name();
    s.activePos = e.localPosition();
    s.activeScale = e.localScale();
    s.activeRotZ = e.rotation().z;
  }
  s.pendingMs.clear();
  if (!s.nextShown && !g.showedLinks.empty() && g.showedLinks[0].str == "0-next") {
    s.pendingMs.push_back(toMs(g.showedLinks[0].delay));
  }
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

}  // namespace wobblix
