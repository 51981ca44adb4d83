// solver_state.cpp -- reading, storing and putting back the game state the solver explores
#include "app/solver_state.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace wobblix::app::solve {

namespace {

// Lines at most this many; a search that logs more starts a new game.
constexpr std::size_t kLogLimit = 200000;

// Ends each name in a joined key, so that "ab", "c" and "a", "bc" do not give the same text.
constexpr char kSeparator = '\x1f';

// Builds a compact byte string of numbers with no field names or type marks. KeyReader has to ask
// for the same kinds of value in the same order.
class KeyWriter {
 public:
  // Seven bits to a byte, lowest first, with the top bit set while more follow. 300 becomes the
  // bytes AC 02.
  void num(std::uint64_t v) {
    while (v >= 0x80) {
      out.push_back(static_cast<char>((v & 0x7f) | 0x80));
      v >>= 7;
    }
    out.push_back(static_cast<char>(v));
  }
  // Folds the sign into the lowest bit so that small negatives stay short: 0, -1, 1, -2 become 0,
  // 1, 2, 3. Adding 1 before negating keeps the smallest value from overflowing.
  void signedNum(std::int64_t v) {
    num(v < 0 ? ((static_cast<std::uint64_t>(-(v + 1)) << 1) | 1) : (static_cast<std::uint64_t>(v) << 1));
  }
  // Writes the count, then the flags in words of 64, lowest bit first. 65 flags give the count and
  // two words; an empty list gives just a zero.
  void bits(const std::vector<bool>& b) {
    num(b.size());
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
      if (b[i]) word |= std::uint64_t{1} << (i % 64);
      if (i % 64 == 63 || i + 1 == b.size()) {
        num(word);
        word = 0;
      }
    }
  }
  std::string out;
};

// Reads back what KeyWriter wrote. It keeps a view, not a copy, so the bytes must outlive it. Past
// the end, numbers read as 0.
class KeyReader {
 public:
  explicit KeyReader(std::string_view in) : in_(in) {}
  std::uint64_t num() {
    std::uint64_t v = 0;
    for (int shift = 0; pos_ < in_.size(); shift += 7) {
      const auto c = static_cast<unsigned char>(in_[pos_++]);
      v |= std::uint64_t{c & 0x7fu} << shift;
      if ((c & 0x80) == 0) break;
    }
    return v;
  }
  // Undoes the folding: 3 has its low bit set and halves to 1, which gives -1 - 1 = -2.
  std::int64_t signedNum() {
    const std::uint64_t v = num();
    return (v & 1) ? -static_cast<std::int64_t>(v >> 1) - 1 : static_cast<std::int64_t>(v >> 1);
  }
  std::vector<bool> bits() {
    std::vector<bool> b(num());
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < b.size(); ++i) {
      // A new word is due at 0, 64, 128 and so on, which matches where the writer closes each one.
      if (i % 64 == 0) word = num();
      b[i] = (word >> (i % 64)) & 1;
    }
    return b;
  }

 private:
  std::string_view in_;
  std::size_t pos_ = 0;
};

// The names are stored as a sequence id, so the bytes mean something just together with the
// Interner that gave out that id.
void writeFlags(KeyWriter& w, const FlagSet& f) {
  w.num(f.names);
  w.bits(f.values);
}

FlagSet readFlags(KeyReader& r) {
  FlagSet f;
  f.names = static_cast<std::uint32_t>(r.num());
  f.values = r.bits();
  return f;
}

// The count goes first so that the reader knows where the list ends. Order is kept, so the same
// ids in another order give other bytes.
void writeIds(KeyWriter& w, const std::vector<std::uint32_t>& ids) {
  w.num(ids.size());
  for (std::uint32_t id : ids) w.num(id);
}

std::vector<std::uint32_t> readIds(KeyReader& r) {
  std::vector<std::uint32_t> ids(r.num());
  for (std::uint32_t& id : ids) id = static_cast<std::uint32_t>(r.num());
  return ids;
}

// Signed, unlike writeIds, so that a negative entry keeps its value and stays short.
void writeInts(KeyWriter& w, const std::vector<std::int32_t>& v) {
  w.num(v.size());
  for (std::int32_t x : v) w.signedNum(x);
}

std::vector<std::int32_t> readInts(KeyReader& r) {
  std::vector<std::int32_t> v(r.num());
  for (std::int32_t& x : v) x = static_cast<std::int32_t>(r.signedNum());
  return v;
}

// A missing element counts as hidden. This asks shown(), the counterpart of setShown, and not
// shownInTree(), so that restore can put the same value back.
bool shown(const platform::Element* e) {
  return e != nullptr && e->shown();
}

void setShown(platform::Element* e, bool on) {
  if (e != nullptr) e->setShown(on);
}

// Whole milliseconds let equal delays compare and encode alike. Rounding matters: 0.7f is slightly
// below 0.7 and would be cut to 699, where lround gives 700.
std::int32_t toMs(float seconds) {
  return static_cast<std::int32_t>(std::lround(static_cast<double>(seconds) * 1000));
}

// Order counts as well as content, because flag values are stored by position.
bool sameKeys(const OrderedDict<bool>& dict, const std::vector<std::string>& names) {
  if (dict.size() != names.size()) return false;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (dict.at(i).first != names[i]) return false;
  }
  return true;
}

// The part that encode and identity share. decode reads the same fields in the same order, so a
// field added here needs its read at the same place there.
void writeCommon(KeyWriter& w, const State& s) {
  w.num(s.cell);
  writeFlags(w, s.flags);
  writeFlags(w, s.layoutFlags);
  writeIds(w, s.picked);
  writeFlags(w, s.keyPoints);
  writeInts(w, s.ticks);
  w.signedNum(s.bomb);
  w.signedNum(s.lastLiftBtn);
  // The position in this list is the bit number decode uses, from lvlEnded at 0 to nextShown at
  // 10.
  w.bits({s.lvlEnded, s.showEndCredits, s.showRate, s.showHelper, s.think, s.thinkBubble, s.activeButton,
          s.liftPanel, s.liftOk, s.liftCloud, s.nextShown});
  writeInts(w, s.pendingMs);
}

}  // namespace

// Ids run from 0 in the order names are first seen and equal the position in names_, so they can
// serve as an index, as the table of help cells in hintCoverage does.
std::uint32_t Interner::id(std::string_view s) {
  if (auto found = ids_.find(s); found != ids_.end()) return found->second;
  auto [it, added] = ids_.try_emplace(std::string(s), static_cast<std::uint32_t>(names_.size()));
  if (added) names_.emplace_back(s);
  return it->second;
}

std::uint32_t Interner::sequence(const OrderedDict<bool>& dict) {
  // A level's flags keep their keys for its whole life, so the last few
  // sequences almost always match without building the joined key.
  for (auto it = recent_.rbegin(); it != recent_.rend(); ++it) {
    // Tries the newest first. Names and their order must both match, since flag values are matched
    // to them by position.
    if (sameKeys(dict, sequences_[*it])) return *it;
  }
  std::string joined;
  std::vector<std::string> names;
  for (const auto& [name, value] : dict) {
    joined += name;
    joined += kSeparator;
    names.push_back(name);
  }
  auto [it, added] =
      sequenceIds_.try_emplace(std::move(joined), static_cast<std::uint32_t>(sequences_.size()));
  if (added) sequences_.push_back(std::move(names));
  recent_.push_back(it->second);
  // Dropping the oldest loses nothing but time: the sequence stays in sequenceIds_ and is found
  // again through its joined key.
  if (recent_.size() > 8) recent_.erase(recent_.begin());
  return it->second;
}

// The full form, from which decode rebuilds the state. It keeps the order of the held items;
// identity is the form for telling whether two states are the same.
std::string encode(const State& s) {
  KeyWriter w;
  writeCommon(w, s);
  writeIds(w, s.items);
  writeInts(w, s.found);
  w.num(s.slotsShown);
  return std::move(w.out);
}

// A key for comparing states, not for decoding. The order of the held items does not count: items
// 5, 3 with just slot 0 shown and items 3, 5 with just slot 1 shown both sort to 3 hidden, 5
// shown, and so give the same key.
std::string identity(const State& s) {
  // Each held item with what its slot shows: whether it is shown and how
  // many pop-ins wait for it. The slots beyond the items come last.
  struct Held {
    std::uint32_t item;
    bool shown;
    std::uint32_t waiting;
    // Compares item, then shown, then waiting. The sort below needs all three so that the same
    // item held twice still ends in one fixed order.
    auto operator<=>(const Held&) const = default;
  };
  std::vector<Held> held;
  for (std::size_t k = 0; k < s.items.size(); ++k) {
    // Entries of found are slot numbers, so this counts how many name slot k.
    const auto waiting = std::count(s.found.begin(), s.found.end(), static_cast<std::int32_t>(k));
    held.push_back(
        Held{s.items[k], k < 16 && ((s.slotsShown >> k) & 1u) != 0, static_cast<std::uint32_t>(waiting)});
  }
  std::sort(held.begin(), held.end());
  KeyWriter w;
  writeCommon(w, s);
  w.num(held.size());
  for (const Held& h : held) {
    w.num(h.item);
    w.num(h.shown ? 1 : 0);
    w.num(h.waiting);
  }
  // Moves the bits of the free slots down to 0. With 3 items, slotsShown 10111 in binary leaves
  // 10. From 16 items on there are no such bits, and the shift is avoided.
  w.num(s.items.size() < 16 ? s.slotsShown >> s.items.size() : 0);
  std::vector<std::int32_t> beyond;
  for (std::int32_t k : s.found) {
    // Entries that name no held item cannot be tied to one above, so they go into the key as they
    // are, in their order.
    if (k < 0 || static_cast<std::size_t>(k) >= s.items.size()) beyond.push_back(k);
  }
  writeInts(w, beyond);
  return std::move(w.out);
}

// The inverse of encode: the fields of writeCommon first, then items, found and slotsShown. Ids
// are not checked here, so the bytes must come from a session with the same names.
State decode(std::string_view encoded) {
  KeyReader r(encoded);
  State s;
  s.cell = static_cast<std::uint32_t>(r.num());
  s.flags = readFlags(r);
  s.layoutFlags = readFlags(r);
  s.picked = readIds(r);
  s.keyPoints = readFlags(r);
  s.ticks = readInts(r);
  s.bomb = static_cast<std::int32_t>(r.signedNum());
  s.lastLiftBtn = static_cast<std::int32_t>(r.signedNum());
  const std::vector<bool> b = r.bits();
  // A flag past the end of the list reads as false instead of reaching outside it.
  auto bit = [&b](std::size_t i) { return i < b.size() && b[i]; };
  s.lvlEnded = bit(0);
  s.showEndCredits = bit(1);
  s.showRate = bit(2);
  s.showHelper = bit(3);
  s.think = bit(4);
  s.thinkBubble = bit(5);
  s.activeButton = bit(6);
  s.liftPanel = bit(7);
  s.liftOk = bit(8);
  s.liftCloud = bit(9);
  s.nextShown = bit(10);
  s.pendingMs = readInts(r);
  s.items = readIds(r);
  s.found = readInts(r);
  s.slotsShown = static_cast<std::uint16_t>(r.num());
  return s;
}

// Gives back a session with the level already started, or null with the reason in error.
std::unique_ptr<Session> Session::open(int level, const std::string& assetsDir, std::string* error) {
  std::unique_ptr<Session> s(new Session());
  s->level_ = level;
  s->assetsDir_ = assetsDir;
  if (!s->start(error)) return nullptr;
  return s;
}

// Creates a new game and rebuilds everything that points into it. It also runs on a restart during
// a search, so taps_ must come out in the same order each time, because recorded steps hold
// indices into it. names_ is left alone, which keeps the ids in stored states valid.
bool Session::start(std::string* error) {
  engine::GameOptions options;
  options.assetsDir = assetsDir_;
  headless_ = engine::HeadlessGame::create(options, error);
  if (!headless_) return false;
  // The new game has its own log, so reading starts again at its first line.
  logSeen_ = 0;
  MainScript& g = game();

  taps_.clear();
  for (std::size_t k = 0; k < g.Btns.size(); ++k) {
    // Entries are added without a null test so that the indices stay put. available() passes over
    // the null ones.
    taps_.push_back({"tap Btns[" + std::to_string(k) + "]", g.Btns[k].obj});
  }
  taps_.push_back({"tap BtnNext", g.BtnNext});
  taps_.push_back({"tap BtnPickUp", g.BtnPickUp});
  taps_.push_back({"tap BtnPickUp2", g.BtnPickUp2});
  taps_.push_back({"tap BtnPickUp3", g.BtnPickUp3});
  taps_.push_back({"tap BtnPickUp4", g.BtnPickUp4});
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
    // Takes the first touchable that carries a button. The group is put back afterwards as it was
    // found.
    for (platform::Element* e : g.LiftOKBtns->shownTouchablesInTree()) {
      if (e->button() != nullptr) {
        liftOkButton_ = e;
        break;
      }
    }
    g.LiftOKBtns->setShown(was);
  }
  // Added last and just when found, so its absence moves no other index. Looking up its command
  // then gives kNoTap.
  if (liftOkButton_ != nullptr) taps_.push_back({"press LiftOK", liftOkButton_});

  // Fixes the order of the clocks once. State::ticks holds bare numbers that are matched to these
  // keys by position.
  clockerCells_.clear();
  for (const auto& [key, cell] : g.CellsDic) {
    if (cell.clocker) clockerCells_.push_back(key);
  }
  return true;
}

// Goes in through the menu handlers, so level 2 ends with BtnStartLvl2. The first layout has then
// been made, and its flags and any timed call are noted as the starting point for tracking.
void Session::restartLevel() {
  MainScript& g = game();
  g.RunHandler("BtnOK");
  g.RunHandler("BtnPlay");
  g.RunHandler("BtnStartLvl" + std::to_string(level_));
  layoutFlags_ = flagSet(g.flagsDic);
  pendingMs_.clear();
  // The delay is read from the first link, which can account for one call. With any other number
  // pending, nothing is recorded.
  if (headless_->pendingTimedCalls() == 1 && !g.showedLinks.empty()) {
    pendingMs_.push_back(toMs(g.showedLinks[0].delay));
  }
}

// A restart leaves the level at its beginning, so the caller must restore a state afterwards and
// fetch its game reference again. Log lines not yet taken by takeFaults go with the old game.
bool Session::recycleIfLogGrown(std::string* error) {
  if (headless_->log().size() < kLogLimit) return true;
  return start(error);
}

std::string Session::command(const Step& step) const {
  if (step.tap >= 0) return taps_[static_cast<std::size_t>(step.tap)].command;
  char buf[32];
  // Writes the step as a console command: 2000 gives "frame 2" and 1500 gives "frame 1.5".
  // Trimming zeros cannot reach the point, because a time that is not a whole second has a nonzero
  // decimal.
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

// Not const, since a set of names met for the first time is added to names_.
FlagSet Session::flagSet(const OrderedDict<bool>& dict) {
  FlagSet f;
  f.names = names_.sequence(dict);
  f.values.reserve(dict.size());
  for (const auto& [name, value] : dict) f.values.push_back(value);
  return f;
}

void Session::putFlags(OrderedDict<bool>& dict, const FlagSet& flags) {
  const std::vector<std::string>& keys = names_.sequenceNames(flags.names);
  // With the same keys in the same order the values are overwritten in place. Otherwise the
  // dictionary is refilled in the stored order, so that a later capture finds the same sequence
  // id.
  if (sameKeys(dict, keys)) {
    for (std::size_t i = 0; i < keys.size(); ++i) dict.at(i).second = flags.values[i];
    return;
  }
  dict.clear();
  for (std::size_t i = 0; i < keys.size(); ++i) dict.set(keys[i], flags.values[i]);
}

// Reads the state out of the game, except for the layout flags and pending times, which the
// session tracks itself. A move made past apply() would leave those two out of date.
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
  // Drops neighbours that are equal, which the sort has brought together, but keeps each coin.
  // With the coin as 7, the list 2, 2, 7, 7 becomes 2, 7, 7.
  s.picked.erase(std::unique(s.picked.begin(), s.picked.end(),
                             [coin](std::uint32_t a, std::uint32_t b) { return a == b && a != coin; }),
                 s.picked.end());
  s.keyPoints = flagSet(g.keyPointsDic);
  for (const std::string& key : clockerCells_) {
    const Cell* c = g.CellsDic.find(key);
    // A clock that is missing still gets an entry, 0, so that the ones after it keep their
    // positions.
    s.ticks.push_back(c != nullptr && c->clocker ? c->clocker->tick : 0);
  }
  s.bomb = g.bomb;
  s.lastLiftBtn = g.lastLiftBtn;
  s.lvlEnded = g.LvlEnded;
  s.showEndCredits = g.ShowEndCredits;
  s.showRate = g.showRate;
  s.showHelper = g.showHelper;
  s.found = g.findedItemsStack;
  // slotsShown has 16 bits, so slots from 16 on are not recorded, and restore hides them.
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

// Writes a state into the running game without starting the level again. The order matters: data
// first, then the layout, then the values the layout would have overwritten, and last the panels
// and hint fields that are not part of State.
void Session::restore(const State& s) {
  MainScript& g = game();
  const std::string& cell = names_.name(s.cell);
  g.CurrCell = cell;
  // The flags from the time of the last layout, not the present ones. UpdateBtns runs on these
  // further down, and s.flags goes in after it.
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
    // Null for a slot without an item and for an item with no sprite name. The slot's name is then
    // emptied, and its old picture stays.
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
  // Comes after UpdateBtns, since a layout may set a timed call of its own. The recorded ones then
  // replace it with the time they had left.
  g.sys.cancelInvokes();
  for (std::int32_t ms : s.pendingMs) g.sys.invoke("DelayNext", static_cast<float>(ms) / 1000.0f);
  pendingMs_ = s.pendingMs;
  // The next button was already out, so its call is made at once instead of being timed again. It
  // is skipped while showEndCredits is set.
  if (s.nextShown && !s.showEndCredits) g.DelayNext();

  // Set after UpdateBtns and DelayNext so that the recorded visibility has the last word.
  // ThinkObj2 and LiftCloudImageObj have no entry in State and follow their partners.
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
  // EndingCreditsObj must not stay open: on levels above 3 apply() takes it as a win, so the next
  // step from any restored state would seem to finish the level.
  for (platform::Element* e : {g.ExitPanelObj, g.Exit2PanelObj, g.RatePanelObj, g.SharePanelObj,
                               g.ShareBannerPanel, g.EndingCreditsObj, g.EndingCreditsFonObj}) {
    setShown(e, false);
  }
  g.CheckHelpButton();
}

// Lists what can be done now: the buttons that can be seen and are enabled, in the order of taps_,
// and then at most one wait.
std::vector<Step> Session::available() const {
  std::vector<Step> steps;
  for (std::size_t i = 0; i < taps_.size(); ++i) {
    platform::Element* e = taps_[i].element;
    if (e == nullptr || !e->shownInTree()) continue;
    platform::Button* b = e->button();
    if (b == nullptr || !b->enabled()) continue;
    steps.push_back(Step{static_cast<int>(i), 0});
  }
  // The list is kept sorted, so the front is the call due soonest. Waiting just that long means no
  // timed call is jumped over.
  if (!pendingMs_.empty()) steps.push_back(Step{Step::kFrame, pendingMs_.front()});
  return steps;
}

// Carries out one step and reports in ending whether it finished the level. False means the tap
// was not accepted; the tracked layout and times are then unchanged.
bool Session::apply(const Step& step, Ending* ending) {
  MainScript& g = game();
  *ending = Ending::None;
  if (step.tap == Step::kFrame) {
    headless_->frame(static_cast<float>(step.frameMs) / 1000.0f);
    std::vector<std::int32_t> left;
    // Calls that came due drop out and the rest move closer: 300 and 800 after a frame of 300
    // leave 500.
    for (std::int32_t ms : pendingMs_) {
      if (ms > step.frameMs) left.push_back(ms - step.frameMs);
    }
    pendingMs_ = std::move(left);
  } else {
    // Both values are read before the tap, because trackLayout works from the difference the tap
    // makes.
    const std::size_t before = headless_->pendingTimedCalls();
    const bool t1on = g.T1on;
    if (!headless_->tap(taps_[static_cast<std::size_t>(step.tap)].element)) return false;
    // Every move cross-fades, so T1on flips exactly when the player moved
    // and UpdateBtns laid out the new cell.
    trackLayout(g.T1on != t1on, before);
  }

  // Levels 1 to 3 show a win as a stored 1, for example under Lvl2, and later levels by the ending
  // credits. Either is tested before LvlEnded, so a step that sets both counts as a win.
  if (level_ <= 3) {
    const std::string key = "Lvl" + std::to_string(level_);
    platform::Store& store = g.sys.store();
    if (store.hasKey(key) && store.getInt(key) == 1) {
      *ending = Ending::Win;
      // Clears the stored win. Left there, it would make the next step tried in this game look
      // like a win too.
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

// Keeps layoutFlags_ and pendingMs_ in step with the game after a tap. The flags are taken anew
// just when the player moved, since State needs them as they were at the last layout.
void Session::trackLayout(bool moved, std::size_t pendingBefore) {
  MainScript& g = game();
  if (moved) layoutFlags_ = flagSet(g.flagsDic);
  const std::size_t now = headless_->pendingTimedCalls();
  if (now == pendingBefore + 1 && !g.showedLinks.empty()) {
    pendingMs_.push_back(toMs(g.showedLinks[0].delay));
    // available() offers the front entry as the next wait, so the shortest time has to stay first.
    std::sort(pendingMs_.begin(), pendingMs_.end());
  } else if (now != pendingBefore) {
    // Any other change in the number of calls cannot be followed, and pendingMs_ stays as it was.
    // The "solver:" at the start of the line is what lets takeFaults find it.
    g.sys.log("solver: " + std::to_string(now) + " timed calls pending in cell " + g.CurrCell.str() +
              ", expected " + std::to_string(pendingBefore) + " or one more");
  }
}

// Returns the fault lines logged since the last call. logSeen_ moves past the other lines as well,
// so none is looked at twice.
std::vector<std::string> Session::takeFaults() {
  std::vector<std::string> faults;
  const std::vector<std::string>& log = headless_->log();
  for (; logSeen_ < log.size(); ++logSeen_) {
    const std::string& line = log[logSeen_];
    // rfind with position 0 matches at the very start of the line and nowhere else, so a fault's
    // wording in the middle of a line does not count.
    if (line.rfind("content fault", 0) == 0 || line.rfind("layout fault", 0) == 0 ||
        line.rfind("timed call", 0) == 0 || line.rfind("solver:", 0) == 0) {
      faults.push_back(line);
    }
  }
  return faults;
}

}  // namespace wobblix::app::solve
