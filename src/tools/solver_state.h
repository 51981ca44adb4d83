// solver_state.h -- one level running on the headless backend, whose game state
// the solver reads and puts back, and the steps a player can take in it
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/level_sections.h"
#include "game/level_state.h"
#include "game/main_script.h"
#include "host/headless_game.h"
#include "tools/solver_keys.h"

namespace wobblix::tools::solve {

// A tappable element of the level screen, with the console command that taps it.
struct TapTarget {
  std::string command;
  platform::Element* element = nullptr;
};

// What one step did, as the game shows it.
enum class Ending : std::uint8_t { None, Win, Death };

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
  // With `names`, its states are numbered as that interner's (a worker
  // beside the session that owns it).
  static std::unique_ptr<Session> open(int level, const std::string& assetsDir, std::string* error,
                                       const Interner* names = nullptr);

  MainScript& game() { return headless_->game(); }
  host::HeadlessGame& headless() { return *headless_; }
  [[nodiscard]] int level() const { return level_; }
  [[nodiscard]] const std::string& assetsDir() const { return assetsDir_; }
  [[nodiscard]] const std::vector<TapTarget>& taps() const { return taps_; }
  [[nodiscard]] std::string command(const Step& step) const;

  // Leaves the level and starts it again, as a player would through the menus.
  void restartLevel();

  // Names in states are interned here, for the life of the session.
  Interner& names() { return *names_; }

  State capture();
  // The same into a state taken before, whose memory it keeps.
  void capture(State* into);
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

  // What the press handlers are known to do, so that the search need not
  // take every step (the restore check takes them all the same): a tap on a
  // slot whose item no offered link uses does nothing, and the next button
  // takes the same link as the arrow shown under it.
  [[nodiscard]] bool doesNothing(const Step& step) const;
  // The tap known to do the same as this one, or -1.
  [[nodiscard]] int sameAs(const Step& step) const;

  // Content and layout faults logged since the last call.
  std::vector<std::string> takeFaults();
  // The headless log keeps every line; a long search has it forget the
  // lines now and then (keeping the faults among them for takeFaults()),
  // so that it does not grow without end.
  bool recycleIfLogGrown(std::string* error);
  // Forgets them now.
  void forgetHistory();

 private:
  Session() = default;
  bool start(std::string* error);
  void trackPending(std::size_t pendingBefore);
  // The first `count` entries, with their own values or `values`.
  void flagSet(const NamedBools& bools, std::size_t count, const std::vector<bool>* values, FlagSet* into);
  void namedBools(const FlagSet& flags, NamedBools* out);
  void names(const std::vector<std::uint32_t>& ids, std::vector<std::string>* out) const;

  int level_ = 0;
  std::string winKey_;  // the store key a win of levels 1 to 3 writes
  std::string assetsDir_;
  std::unique_ptr<host::HeadlessGame> headless_;
  std::vector<TapTarget> taps_;
  platform::Element* liftOkButton_ = nullptr;
  int arrowTap_ = -1;  // "tap Btns[0]"
  int nextTap_ = -1;   // "tap BtnNext"
  int firstSlotTap_ = -1;
  std::vector<std::string> clockerCells_;
  std::unique_ptr<Interner> names_;
  std::vector<std::shared_ptr<const std::vector<std::string>>> sharedNames_;  // by sequence id
  // What the game does not keep in fields of its own.
  std::vector<std::int32_t> pendingMs_;
  std::size_t logSeen_ = 0;
  std::vector<std::string> pendingFaults_;  // read from lines already forgotten
  std::size_t recycleCalls_ = 0;
  // Sequences of flag names met lately, by the game's list of them.
  struct KnownSequence {
    std::shared_ptr<const std::vector<std::string>> names;
    std::size_t count = 0;
    std::uint32_t id = 0;
  };
  static constexpr std::uint32_t kNoSequence = 0xFFFFFFFF;
  std::vector<KnownSequence> knownSequences_;
  LevelState restoring_;  // the last state put back, kept for its memory
  // Its names by number.
  bool restoredAny_ = false;
  std::uint32_t restoredCell_ = 0;
  std::vector<std::uint32_t> restoredItems_;
  std::vector<std::uint32_t> restoredPicked_;
  LevelState capturing_;  // the last state taken, likewise
  // The names last taken, and what the state made of them.
  std::string cellName_;
  std::uint32_t cellId_ = 0;
  bool cellTaken_ = false;
  std::vector<std::string> itemNames_;
  std::vector<std::uint32_t> itemIds_;
  std::vector<std::string> pickedNames_;
  std::vector<std::uint32_t> pickedIds_;
  std::vector<std::uint32_t> spentOneByOne_;  // of every level's section
};

}  // namespace wobblix::tools::solve
