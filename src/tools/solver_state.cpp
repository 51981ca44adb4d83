// solver_state.cpp -- reading and putting back the game state the solver explores
#include "tools/solver_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iterator>

namespace wobblix::tools::solve {

namespace {

// The log and the sounds' records are forgotten at this many lines or states,
// whichever comes first: each of the workers' games holds that much between
// forgettings.
constexpr std::size_t kLogLimit = 1024;
constexpr std::size_t kForgetEvery = 64;  // states

std::int32_t toMs(float seconds) {
  return static_cast<std::int32_t>(std::lround(static_cast<double>(seconds) * 1000));
}

}  // namespace

std::unique_ptr<Session> Session::open(int level, const std::string& assetsDir, std::string* error,
                                       const Interner* names) {
  std::unique_ptr<Session> s(new Session());
  s->names_ = names != nullptr ? names->sharing() : std::make_unique<Interner>();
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

  spentOneByOne_.clear();
  levelSectionWhere([this](const LevelSection& section) {
    for (const std::string& name : section.spentOneByOne) spentOneByOne_.push_back(names_->id(name));
    return false;
  });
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
  // The search's games keep nothing for Continue: saving the level after
  // every move would cost more than the move, and changes no move.
  g.levelSaves = false;
  pendingMs_.clear();
  if (headless_->pendingTimedCalls() == 1 && !g.showedLinks.empty()) {
    pendingMs_.push_back(toMs(g.showedLinks[0].delay));
  }
}

bool Session::recycleIfLogGrown(std::string* error) {
  (void)error;
  // The audio sources' records grow with every tap as the log does.
  if (++recycleCalls_ % kForgetEvery != 0 && headless_->log().size() < kLogLimit) return true;
  forgetHistory();
  return true;
}

void Session::forgetHistory() {
  // The faults among the lines are kept for takeFaults(); the rest go.
  std::vector<std::string> faults = takeFaults();
  pendingFaults_.insert(pendingFaults_.end(), std::make_move_iterator(faults.begin()),
                        std::make_move_iterator(faults.end()));
  headless_->forgetHistory();
  logSeen_ = 0;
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

void Session::flagSet(const NamedBools& bools, std::size_t count, const std::vector<bool>* values,
                      FlagSet* into) {
  FlagSet& f = *into;
  // The game's state shares its list of names until a key is added, so the
  // list's address and the count tell the sequence without comparing names.
  f.names = kNoSequence;
  for (const KnownSequence& k : knownSequences_) {
    if (k.names == bools.names && k.count == count) f.names = k.id;
  }
  if (f.names == kNoSequence) {
    f.names = count == 0 ? names_->sequence({}, 0) : names_->sequence(*bools.names, count);
    if (knownSequences_.size() >= 8) knownSequences_.erase(knownSequences_.begin());
    knownSequences_.push_back(KnownSequence{bools.names, count, f.names});
  }
  const std::vector<bool>& from = values != nullptr ? *values : bools.values;
  f.values.resize(count);
  for (std::size_t i = 0; i < count; ++i) f.values[i] = from[i] ? 1 : 0;
}

void Session::namedBools(const FlagSet& flags, NamedBools* out) {
  if (flags.names >= sharedNames_.size()) sharedNames_.resize(flags.names + 1);
  auto& names = sharedNames_[flags.names];
  if (!names) names = std::make_shared<const std::vector<std::string>>(names_->sequenceNames(flags.names));
  out->names = names;
  out->values.assign(flags.values.begin(), flags.values.end());
}

State Session::capture() {
  State s;
  capture(&s);
  return s;
}

void Session::capture(State* into) {
  captureLevel(headless_->game(), &capturing_);
  const LevelState& l = capturing_;
  State& s = *into;
  // Most steps leave the cell, the items and the picked-up names as they
  // were: their names are then not looked up again.
  if (!cellTaken_ || l.cell != cellName_) {
    cellName_ = l.cell;
    cellId_ = names_->id(l.cell);
    cellTaken_ = true;
  }
  s.cell = cellId_;
  flagSet(l.flags, l.flags.size(), nullptr, &s.flags);
  flagSet(l.flags, l.layoutFlags.size(), &l.layoutFlags, &s.layoutFlags);
  if (l.items != itemNames_) {
    itemNames_ = l.items;
    itemIds_.clear();
    for (const std::string& item : l.items) itemIds_.push_back(names_->id(item));
  }
  s.items = itemIds_;
  // The picked-up names hide scene objects by membership alone; only the
  // items spent one at a time (the coin) also leave the list when spent, one
  // entry at a time, so only their count can matter. Names given again on
  // each visit would otherwise make a new state of every visit.
  if (l.picked != pickedNames_) {
    pickedNames_ = l.picked;
    pickedIds_.clear();
    for (const std::string& name : l.picked) pickedIds_.push_back(names_->id(name));
    std::sort(pickedIds_.begin(), pickedIds_.end());
    auto counted = [this](std::uint32_t id) {
      return std::find(spentOneByOne_.begin(), spentOneByOne_.end(), id) != spentOneByOne_.end();
    };
    pickedIds_.erase(
        std::unique(pickedIds_.begin(), pickedIds_.end(),
                    [&counted](std::uint32_t a, std::uint32_t b) { return a == b && !counted(a); }),
        pickedIds_.end());
  }
  s.picked = pickedIds_;
  flagSet(l.keyPoints, l.keyPoints.size(), nullptr, &s.keyPoints);
  s.ticks.clear();
  for (const auto& [cell, tick] : l.ticks) s.ticks.push_back(tick);
  s.bomb = l.bomb;
  s.lastLiftBtn = l.lastLiftBtn;
  s.found = l.found;
  s.slotsShown = 0;
  for (std::size_t k = 0; k < l.slotsShown.size() && k < 16; ++k) {
    if (l.slotsShown[k]) s.slotsShown |= static_cast<std::uint16_t>(1u << k);
  }
  s.marks = 0;
  for (std::size_t i = 0; i < kMarks.size(); ++i) {
    if (l.*kMarks[i]) s.marks |= static_cast<std::uint16_t>(1u << i);
  }
  // The game keeps only the call its last layout asked for; the solver
  // follows every call, stale ones included, to the millisecond.
  s.pendingMs = pendingMs_;
}

void Session::restore(const State& s) {
  MainScript& g = game();
  // One state is put back for every step the search takes: its fields are
  // written over the last one's, which keeps their memory.
  LevelState& l = restoring_;
  l.level = level_;
  // Names as the last state put back left them stay: most states are put
  // back over one in the same cell with the same items.
  if (!restoredAny_ || s.cell != restoredCell_) l.cell = names_->name(s.cell);
  restoredCell_ = s.cell;
  namedBools(s.flags, &l.flags);
  l.layoutFlags.assign(s.layoutFlags.values.begin(), s.layoutFlags.values.end());
  if (!restoredAny_ || s.items != restoredItems_) names(s.items, &l.items);
  restoredItems_ = s.items;
  if (!restoredAny_ || s.picked != restoredPicked_) names(s.picked, &l.picked);
  restoredPicked_ = s.picked;
  restoredAny_ = true;
  namedBools(s.keyPoints, &l.keyPoints);
  if (const std::size_t n = std::min(clockerCells_.size(), s.ticks.size()); l.ticks.size() != n) {
    l.ticks.resize(n);
    for (std::size_t i = 0; i < n; ++i) l.ticks[i].first = clockerCells_[i];
  }
  for (std::size_t i = 0; i < l.ticks.size(); ++i) l.ticks[i].second = s.ticks[i];
  l.bomb = s.bomb;
  l.lastLiftBtn = s.lastLiftBtn;
  l.liftStat = g.liftStat;  // only the cloud's picture depends on them
  l.skin = g.skin.str();    // only what the player sees depends on it
  l.found = s.found;
  l.slotsShown.resize(g.BtnItems.size());
  for (std::size_t k = 0; k < g.BtnItems.size(); ++k)
    l.slotsShown[k] = k < 16 && ((s.slotsShown >> k) & 1u) != 0;
  for (std::size_t i = 0; i < kMarks.size(); ++i) l.*kMarks[i] = ((s.marks >> i) & 1u) != 0;
  l.pendingMs = s.pendingMs;
  // A hint probe's route, the stuck timer and the scene objects' pictures
  // are none of the solver's states: they start over.
  restoreLevel(g, l);
  pendingMs_ = s.pendingMs;
}

void Session::names(const std::vector<std::uint32_t>& ids, std::vector<std::string>* out) const {
  out->resize(ids.size());
  for (std::size_t i = 0; i < ids.size(); ++i) (*out)[i] = names_->name(ids[i]);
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
    if (!headless_->tap(taps_[static_cast<std::size_t>(step.tap)].element)) return false;
    trackPending(before);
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

void Session::trackPending(std::size_t pendingBefore) {
  MainScript& g = game();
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
  std::vector<std::string> faults = std::move(pendingFaults_);
  pendingFaults_.clear();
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
