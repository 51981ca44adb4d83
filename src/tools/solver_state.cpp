// solver_state.cpp -- reading and putting back the game state the solver explores
#include "tools/solver_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wobblix::tools::solve {

namespace {

// Lines at most this many; a search that logs more starts a new game.
constexpr std::size_t kLogLimit = 200000;

bool shown(const platform::Element* e) {
  return e != nullptr && e->shown();
}

void setShown(platform::Element* e, bool on) {
  if (e != nullptr) e->setShown(on);
}

std::int32_t toMs(float seconds) {
  return static_cast<std::int32_t>(std::lround(static_cast<double>(seconds) * 1000));
}

}  // namespace

std::unique_ptr<Session> Session::open(int level, const std::string& assetsDir, std::string* error) {
  std::unique_ptr<Session> s(new Session());
  s->level_ = level;
  s->winKey_ = "Lvl" + std::to_string(level);
  s->assetsDir_ = assetsDir;
  if (!s->start(error)) return nullptr;
  return s;
}

bool Session::start(std::string* error) {
  engine::GameOptions options;
  options.assetsDir = assetsDir_;
  headless_ = host::HeadlessGame::create(options, error);
  if (!headless_) return false;
  logSeen_ = 0;
  MainScript& g = game();

  taps_.clear();
  arrowTap_ = 0;
  for (std::size_t k = 0; k < g.Btns.size(); ++k) {
    taps_.push_back({"tap Btns[" + std::to_string(k) + "]", g.Btns[k].obj});
  }
  nextTap_ = static_cast<int>(taps_.size());
  taps_.push_back({"tap BtnNext", g.BtnNext});
  taps_.push_back({"tap BtnPickUp", g.BtnPickUp});
  taps_.push_back({"tap BtnPickUp2", g.BtnPickUp2});
  taps_.push_back({"tap BtnPickUp3", g.BtnPickUp3});
  taps_.push_back({"tap BtnPickUp4", g.BtnPickUp4});
  firstSlotTap_ = static_cast<int>(taps_.size());
  for (std::size_t k = 0; k < g.BtnItems.size(); ++k) {
    taps_.push_back({"tap BtnItems[" + std::to_string(k) + "]", g.BtnItems[k].obj});
  }
  taps_.push_back({"tap BtnThink", g.BtnThink});
  taps_.push_back({"tap BtnActiveItems", g.BtnActiveItems});
  for (std::size_t k = 0; k < g.LiftBtns.size(); ++k) {
    taps_.push_back({"tap LiftBtns[" + std::to_string(k) + "]", g.LiftBtns[k].obj});
  }

  restartLevel();

  // The OK button has no binding of its own: it is the touchable inside the
  // group, found while the group is shown for a moment.
  liftOkButton_ = nullptr;
  if (g.LiftOKBtns != nullptr) {
    const bool was = g.LiftOKBtns->shown();
    g.LiftOKBtns->setShown(true);
    for (platform::Element* e : g.LiftOKBtns->shownTouchablesInTree()) {
      if (e->button() != nullptr) {
        liftOkButton_ = e;
        break;
      }
    }
    g.LiftOKBtns->setShown(was);
  }
  if (liftOkButton_ != nullptr) taps_.push_back({"press LiftOK", liftOkButton_});

  clockerCells_.clear();
  for (const auto& [key, cell] : g.CellsDic) {
    if (cell.clocker) clockerCells_.push_back(key);
  }
  return true;
}

void Session::restartLevel() {
  MainScript& g = game();
  g.RunHandler("BtnOK");
  g.RunHandler("BtnPlay");
  g.RunHandler("BtnStartLvl" + std::to_string(level_));
  flagsNames_ = -1;
  layoutFlags_ = flagSet(g.flagsDic);
  pendingMs_.clear();
  if (headless_->pendingTimedCalls() == 1 && !g.showedLinks.empty()) {
    pendingMs_.push_back(toMs(g.showedLinks[0].delay));
  }
}

bool Session::recycleIfLogGrown(std::string* error) {
  if (headless_->log().size() < kLogLimit) return true;
  return start(error);
}

std::string Session::command(const Step& step) const {
  if (step.tap >= 0) return taps_[static_cast<std::size_t>(step.tap)].command;
  char buf[32];
  if (step.frameMs % 1000 == 0) {
    std::snprintf(buf, sizeof buf, "frame %d", step.frameMs / 1000);
  } else {
    std::snprintf(buf, sizeof buf, "frame %.3f", step.frameMs / 1000.0);
    std::string s = buf;
    while (s.back() == '0') s.pop_back();
    return s;
  }
  return buf;
}

FlagSet Session::flagSet(const OrderedDict<bool>& dict) {
  FlagSet f;
  // The game only ever adds flags while a level runs, so a flags dictionary
  // of the size last seen still holds the same keys.
  const bool flags = &dict == &game().flagsDic;
  if (flags && flagsNames_ >= 0 &&
      names_.sequenceNames(static_cast<std::uint32_t>(flagsNames_)).size() == dict.size()) {
    f.names = static_cast<std::uint32_t>(flagsNames_);
  } else {
    f.names = names_.sequence(dict);
    if (flags) flagsNames_ = f.names;
  }
  f.values.resize(dict.size());
  std::uint8_t* out = f.values.data();
  for (std::size_t i = 0, n = dict.size(); i < n; ++i) out[i] = dict.at(i).second ? 1 : 0;
  return f;
}

void Session::putFlags(OrderedDict<bool>& dict, const FlagSet& flags) {
  const std::vector<std::string>& keys = names_.sequenceNames(flags.names);
  const bool isFlags = &dict == &game().flagsDic;
  const bool known =
      isFlags && flagsNames_ == static_cast<std::int64_t>(flags.names) && dict.size() == keys.size();
  if (known || names_.sequence(dict) == flags.names) {
    for (std::size_t i = 0; i < keys.size(); ++i) dict.at(i).second = flags.values[i] != 0;
  } else {
    dict.clear();
    for (std::size_t i = 0; i < keys.size(); ++i) dict.set(keys[i], flags.values[i] != 0);
  }
  if (isFlags) flagsNames_ = flags.names;
}

State Session::capture() {
  const MainScript& g = headless_->game();
  State s;
  s.cell = names_.id(g.CurrCell.str());
  s.flags = flagSet(g.flagsDic);
  s.layoutFlags = layoutFlags_;
  for (const std::string& item : g.items) s.items.push_back(names_.id(item));
  // The picked-up names hide scene objects by membership alone; only the
  // coin also leaves the list when it is spent, one entry at a time, so only
  // its count can matter. Names given again on each visit would otherwise
  // make a new state of every visit.
  const std::uint32_t coin = names_.id("3-монетка");
  for (const std::string& name : g.pickUpedItems) s.picked.push_back(names_.id(name));
  std::sort(s.picked.begin(), s.picked.end());
  s.picked.erase(std::unique(s.picked.begin(), s.picked.end(),
                             [coin](std::uint32_t a, std::uint32_t b) { return a == b && a != coin; }),
                 s.picked.end());
  s.keyPoints = flagSet(g.keyPointsDic);
  for (const std::string& key : clockerCells_) {
    const Cell* c = g.CellsDic.find(key);
    s.ticks.push_back(c != nullptr && c->clocker ? c->clocker->tick : 0);
  }
  s.bomb = g.bomb;
  s.lastLiftBtn = g.lastLiftBtn;
  s.lvlEnded = g.LvlEnded;
  s.showEndCredits = g.ShowEndCredits;
  s.showRate = g.showRate;
  s.showHelper = g.showHelper;
  s.found = g.findedItemsStack;
  for (std::size_t k = 0; k < g.BtnItems.size() && k < 16; ++k) {
    if (shown(g.BtnItems[k].obj)) s.slotsShown |= static_cast<std::uint16_t>(1u << k);
  }
  s.think = shown(g.BtnThink);
  s.thinkBubble = shown(g.ThinkObj1);
  s.activeButton = shown(g.BtnActiveItems);
  s.liftPanel = shown(g.LiftBtnsObj);
  s.liftOk = shown(g.LiftOKBtns);
  s.liftCloud = shown(g.LiftCloudObj);
  s.nextShown = shown(g.BtnNext);
  s.pendingMs = pendingMs_;
  return s;
}

void Session::restore(const State& s) {
  MainScript& g = game();
  const std::string& cell = names_.name(s.cell);
  g.CurrCell = cell;
  putFlags(g.flagsDic, s.layoutFlags);
  g.items.resize(s.items.size());
  for (std::size_t k = 0; k < s.items.size(); ++k) g.items[k] = names_.name(s.items[k]);
  g.pickUpedItems.resize(s.picked.size());
  for (std::size_t k = 0; k < s.picked.size(); ++k) g.pickUpedItems[k] = names_.name(s.picked[k]);
  putFlags(g.keyPointsDic, s.keyPoints);
  for (std::size_t i = 0; i < clockerCells_.size() && i < s.ticks.size(); ++i) {
    if (Cell* c = g.CellsDic.find(clockerCells_[i]); c != nullptr && c->clocker)
      c->clocker->tick = s.ticks[i];
  }
  g.bomb = s.bomb;
  g.lastLiftBtn = s.lastLiftBtn;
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
    if (sprite != nullptr && slot.sprite != nullptr) slot.sprite->setSprite(*sprite);
    setShown(slot.obj, k < 16 && ((s.slotsShown >> k) & 1u) != 0);
  }

  // The buttons as the last layout left them, then the flags an active
  // object changed since.
  g.UpdateBtns(cell);
  putFlags(g.flagsDic, s.flags);
  layoutFlags_ = s.layoutFlags;
  g.sys.cancelInvokes();
  for (std::int32_t ms : s.pendingMs) g.sys.invoke("DelayNext", static_cast<float>(ms) / 1000.0f);
  pendingMs_ = s.pendingMs;
  if (s.nextShown && !s.showEndCredits) g.DelayNext();

  setShown(g.BtnThink, s.think);
  setShown(g.ThinkObj1, s.thinkBubble);
  setShown(g.ThinkObj2, s.thinkBubble);
  setShown(g.BtnActiveItems, s.activeButton);
  setShown(g.LiftBtnsObj, s.liftPanel);
  setShown(g.LiftOKBtns, s.liftOk);
  setShown(g.LiftCloudObj, s.liftCloud);
  setShown(g.LiftCloudImageObj, s.liftCloud);
  if (s.showHelper) {
    g.ShowTutorialPointer();
  } else {
    setShown(g.HelperTrans, false);
  }

  // What a hint probe or an ending left behind.
  g.isHelping = false;
  g.helpPath.clear();
  g.rewardedVideoFinished = false;
  g.shareWaitCount = 0;
  g.dumbTimer = 0;
  g.scroll2 = false;
  g.scrollEnd2 = false;
  g.endingCreditsPaused = false;
  for (platform::Element* e : {g.ExitPanelObj, g.Exit2PanelObj, g.RatePanelObj, g.SharePanelObj,
                               g.ShareBannerPanel, g.EndingCreditsObj, g.EndingCreditsFonObj}) {
    setShown(e, false);
  }
  g.CheckHelpButton();
}

std::vector<Step> Session::available() const {
  std::vector<Step> steps;
  for (std::size_t i = 0; i < taps_.size(); ++i) {
    platform::Element* e = taps_[i].element;
    if (e == nullptr || !e->shownInTree()) continue;
    platform::Button* b = e->button();
    if (b == nullptr || !b->enabled()) continue;
    steps.push_back(Step{static_cast<int>(i), 0});
  }
  if (!pendingMs_.empty()) steps.push_back(Step{Step::kFrame, pendingMs_.front()});
  return steps;
}

bool Session::apply(const Step& step, Ending* ending) {
  MainScript& g = game();
  *ending = Ending::None;
  if (step.tap == Step::kFrame) {
    headless_->frame(static_cast<float>(step.frameMs) / 1000.0f);
    std::vector<std::int32_t> left;
    for (std::int32_t ms : pendingMs_) {
      if (ms > step.frameMs) left.push_back(ms - step.frameMs);
    }
    pendingMs_ = std::move(left);
  } else {
    const std::size_t before = headless_->pendingTimedCalls();
    const bool t1on = g.T1on;
    if (!headless_->tap(taps_[static_cast<std::size_t>(step.tap)].element)) return false;
    // Every move cross-fades, so T1on flips exactly when the player moved
    // and UpdateBtns laid out the new cell.
    trackLayout(g.T1on != t1on, before);
  }

  if (level_ <= 3) {
    platform::Store& store = g.sys.store();
    if (store.hasKey(winKey_) && store.getInt(winKey_) == 1) {
      *ending = Ending::Win;
      store.deleteAll();
      return true;
    }
  } else if (g.EndingCreditsObj != nullptr && g.EndingCreditsObj->shownInTree()) {
    *ending = Ending::Win;
    return true;
  }
  if (g.LvlEnded) *ending = Ending::Death;
  return true;
}

bool Session::doesNothing(const Step& step) const {
  const MainScript& g = headless_->game();
  const int k = step.tap - firstSlotTap_;
  if (k < 0 || k >= static_cast<int>(g.BtnItems.size())) return false;
  const std::string& name = g.BtnItems[static_cast<std::size_t>(k)].name;
  if (name.empty()) return true;
  for (const ShowedLink& l : g.canBeUsedItems) {
    if (l.str == name) return false;
  }
  return true;
}

int Session::sameAs(const Step& step) const {
  const MainScript& g = headless_->game();
  if (step.tap != nextTap_ || g.LvlEnded || g.showedLinks.empty()) return -1;
  const ShowedLink& first = g.showedLinks[0];
  return first.str == "0-next" && first.id == 0 ? arrowTap_ : -1;
}

void Session::trackLayout(bool moved, std::size_t pendingBefore) {
  MainScript& g = game();
  if (moved) layoutFlags_ = flagSet(g.flagsDic);
  const std::size_t now = headless_->pendingTimedCalls();
  if (now == pendingBefore + 1 && !g.showedLinks.empty()) {
    pendingMs_.push_back(toMs(g.showedLinks[0].delay));
    std::sort(pendingMs_.begin(), pendingMs_.end());
  } else if (now != pendingBefore) {
    g.sys.log("solver: " + std::to_string(now) + " timed calls pending in cell " + g.CurrCell.str() +
              ", expected " + std::to_string(pendingBefore) + " or one more");
  }
}

std::vector<std::string> Session::takeFaults() {
  std::vector<std::string> faults;
  const std::vector<std::string>& log = headless_->log();
  for (; logSeen_ < log.size(); ++logSeen_) {
    const std::string& line = log[logSeen_];
    if (line.rfind("content fault", 0) == 0 || line.rfind("layout fault", 0) == 0 ||
        line.rfind("timed call", 0) == 0 || line.rfind("solver:", 0) == 0) {
      faults.push_back(line);
    }
  }
  return faults;
}

}  // namespace wobblix::tools::solve
