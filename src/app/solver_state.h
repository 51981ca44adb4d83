// solver_state.h -- one level running on the headless backend, whose game state
// the solver reads, stores compactly and puts back
//
// A state is everything that decides what the next tap can do: the current
// cell, the flags (and the flags the buttons were laid out under, which differ
// once the active object was toggled), the items in slot order, the picked-up
// names, the clockers' ticks, the bomb count, the known floors, the key points,
// the pending pop-ins and next-button calls, and which of the tappable
// elements are shown. Pictures, costumes, sounds and tweens are left out: they
// change what the player sees, never what a tap does. So are the lift's known
// floors: they only choose the picture in the lift's thought cloud, and
// counting them would multiply level 3's states by the hundreds of orders in
// which floors can be discovered.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/headless/headless_game.h"
#include "game/main_script.h"

namespace wobblix::app::solve {

// Strings to small numbers and back, so that states stay small and quick to
// compare.
class Interner {
 public:
  std::uint32_t id(std::string_view s);
  [[nodiscard]] const std::string& name(std::uint32_t id) const { return names_[id]; }
  // The id of a dictionary's keys, in their order.
  std::uint32_t sequence(const OrderedDict<bool>& dict);
  [[nodiscard]] const std::vector<std::string>& sequenceNames(std::uint32_t id) const {
    return sequences_[id];
  }

 private:
  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> ids_;
  std::vector<std::string> names_;
  std::unordered_map<std::string, std::uint32_t> sequenceIds_;
  std::vector<std::vector<std::string>> sequences_;
  std::vector<std::uint32_t> recent_;  // sequences matched lately, latest last
};

// A dictionary of bools: the sequence of its keys and their values.
struct FlagSet {
  std::uint32_t names = 0;
  std::vector<bool> values;
  friend bool operator==(const FlagSet&, const FlagSet&) = default;
};

// Names are interned (Interner ids).
struct State {
  std::uint32_t cell = 0;
  FlagSet flags;
  FlagSet layoutFlags;  // the flags UpdateBtns last ran under
  std::vector<std::uint32_t> items;
  std::vector<std::uint32_t> picked;  // sorted, each name once but the coin
  FlagSet keyPoints;
  std::vector<std::int32_t> ticks;  // one per clocker, in cell order
  std::int32_t bomb = -1;
  std::int32_t lastLiftBtn = 0;
  bool lvlEnded = false;
  bool showEndCredits = false;
  bool showRate = false;
  bool showHelper = false;
  std::vector<std::int32_t> found;      // findedItemsStack
  std::uint16_t slotsShown = 0;         // bit k: inventory slot k
  bool think = false;                   // BtnThink
  bool thinkBubble = false;             // ThinkObj1 and ThinkObj2
  bool activeButton = false;            // BtnActiveItems
  bool liftPanel = false;               // LiftBtnsObj
  bool liftOk = false;                  // LiftOKBtns
  bool liftCloud = false;               // LiftCloudObj and LiftCloudImageObj
  bool nextShown = false;               // BtnNext, shown by a DelayNext since the last layout
  std::vector<std::int32_t> pendingMs;  // remaining times of pending DelayNext calls, sorted
};

// The whole state: decode(encode(s)) == s.
std::string encode(const State& s);
State decode(std::string_view encoded);
// What tells states apart: the state with the items taken in no particular
// order. Items are only ever asked for by name (a link's conditions, the
// think button, a tap on a slot uses whatever that slot holds), so two states
// that hold the same items in other slots go on alike, slot for slot. Left
// apart, the orders in which a level's items can be found multiply its
// states about tenfold.
std::string identity(const State& s);

// A tappable element of the level screen, with the console command that taps it.
struct TapTarget {
  std::string command;
  platform::Element* element = nullptr;
};

// What one step did, as the game shows it.
enum class Ending { None, Win, Death };

// A step: a tap (index into taps()) or, with tap == kFrame, a frame step of
// frameMs milliseconds that lets the earliest pending next-button call fire.
struct Step {
  static constexpr int kFrame = -1;
  int tap = kFrame;
  std::int32_t frameMs = 0;
};

class Session {
 public:
  // A fresh headless game with level `level` started through the menus.
  static std::unique_ptr<Session> open(int level, const std::string& assetsDir, std::string* error);

  MainScript& game() { return headless_->game(); }
  engine::HeadlessGame& headless() { return *headless_; }
  [[nodiscard]] int level() const { return level_; }
  [[nodiscard]] const std::vector<TapTarget>& taps() const { return taps_; }
  [[nodiscard]] std::string command(const Step& step) const;

  // Leaves the level and starts it again, as a player would through the menus.
  void restartLevel();

  // Names in states are interned here, for the life of the session.
  Interner& names() { return names_; }

  State capture();
  // Puts the state back through the game's own operations: the fields, then
  // the buttons laid out by UpdateBtns under the layout flags, the pending
  // next-button calls asked of the scheduler again, a fired one replayed
  // through DelayNext.
  void restore(const State& s);

  // The steps a player can take now: every shown, enabled tappable element,
  // and the wait for the next pending call.
  [[nodiscard]] std::vector<Step> available() const;
  // Takes the step; false when the element refused the tap.
  bool apply(const Step& step, Ending* ending);

  // Content and layout faults logged since the last call.
  std::vector<std::string> takeFaults();
  // The headless log keeps every line; a long search starts a new game now
  // and then so that it does not grow without end. Any state restores into
  // the new game as into the old.
  bool recycleIfLogGrown(std::string* error);

 private:
  Session() = default;
  bool start(std::string* error);
  void trackLayout(bool moved, std::size_t pendingBefore);
  FlagSet flagSet(const OrderedDict<bool>& dict);
  void putFlags(OrderedDict<bool>& dict, const FlagSet& flags);

  int level_ = 0;
  std::string assetsDir_;
  std::unique_ptr<engine::HeadlessGame> headless_;
  std::vector<TapTarget> taps_;
  platform::Element* liftOkButton_ = nullptr;
  std::vector<std::string> clockerCells_;
  Interner names_;
  // What the game does not keep in fields of its own.
  FlagSet layoutFlags_;
  std::vector<std::int32_t> pendingMs_;
  std::size_t logSeen_ = 0;
};

}  // namespace wobblix::app::solve
