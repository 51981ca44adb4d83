// solver_keys.h -- a game state as the solver keeps it: names as numbers, the
// whole state as a short string, and what tells two states apart
//
// A state is everything that decides what the next tap can do: the current
// cell, the flags (and the flags the buttons were laid out under, which differ
// once the active object was toggled), the items in slot order, the picked-up
// names, the clockers' ticks, the bomb count, the key points, the pending
// pop-ins and next-button calls, and which of the tappable elements are
// shown. Pictures, costumes, sounds and tweens are left out: they change what
// the player sees, never what a tap does. So are the lift's known floors: they
// only choose the picture in the lift's thought cloud, and counting them
// would multiply level 3's states by the hundreds of orders in which floors
// can be discovered.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/level_state.h"
#include "game/ordered_dict.h"

namespace wobblix::tools::solve {

// Strings to small numbers and back, so that states stay small and quick to
// compare. Interners made with sharing() hand out the same numbers as the
// one they share with, from any thread: the solver's workers each hold one
// over a common table, and look names up in a cache of their own, so that
// only a name new to them takes the table's lock.
class Interner {
 public:
  Interner();
  // A new interner over this one's table, for another thread.
  [[nodiscard]] std::unique_ptr<Interner> sharing() const;

  std::uint32_t id(std::string_view s);
  [[nodiscard]] const std::string& name(std::uint32_t id) const;
  // The id of a dictionary's keys, in their order.
  std::uint32_t sequence(const OrderedDict<bool>& dict);
  // The same for the names of the first `count` entries.
  std::uint32_t sequence(const std::vector<std::string>& keys, std::size_t count);
  [[nodiscard]] const std::vector<std::string>& sequenceNames(std::uint32_t id) const;

 private:
  struct Table;
  explicit Interner(std::shared_ptr<Table> table);
  template <class KeyAt>
  std::uint32_t sequenceOf(std::size_t count, const KeyAt& keyAt);

  struct Hash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::shared_ptr<Table> table_;
  // What this interner has seen of the table (entries never change once
  // made, and their addresses stay).
  std::unordered_map<std::string, std::uint32_t, Hash, std::equal_to<>> ids_;
  mutable std::vector<const std::string*> names_;
  std::unordered_map<std::string, std::uint32_t> sequenceIds_;
  mutable std::vector<const std::vector<std::string>*> sequences_;
  std::vector<std::uint32_t> recent_;  // sequences matched lately, latest last
};

// A dictionary of bools: the sequence of its keys and their values.
struct FlagSet {
  std::uint32_t names = 0;
  std::vector<std::uint8_t> values;  // 0 or 1
  friend bool operator==(const FlagSet&, const FlagSet&) = default;
};

// The level state's true/false fields that tell the solver's states apart,
// in kLevelFields' order: a state keeps them as bits of one number.
inline constexpr auto kMarks = [] {
  constexpr std::size_t count = [] {
    std::size_t n = 0;
    for (const LevelField& f : kLevelFields)
      n += f.solver && std::holds_alternative<bool LevelState::*>(f.member);
    return n;
  }();
  std::array<bool LevelState::*, count> marks{};
  std::size_t i = 0;
  for (const LevelField& f : kLevelFields) {
    if (f.solver && std::holds_alternative<bool LevelState::*>(f.member))
      marks[i++] = std::get<bool LevelState::*>(f.member);
  }
  return marks;
}();
static_assert(kMarks.size() <= 16);

// The bit of a field in State::marks.
constexpr std::uint16_t markBit(bool LevelState::*field) {
  for (std::size_t i = 0; i < kMarks.size(); ++i) {
    if (kMarks[i] == field) return static_cast<std::uint16_t>(1u << i);
  }
  return 0;
}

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
  std::vector<std::int32_t> found;  // findedItemsStack
  std::uint16_t slotsShown = 0;     // bit k: inventory slot k
  // Bit i: the i-th of kMarks (the ended level, what is shown, ...).
  std::uint16_t marks = 0;
  std::vector<std::int32_t> pendingMs;  // remaining times of pending DelayNext calls, sorted
  friend bool operator==(const State&, const State&) = default;
};

// The whole state: decode(encode(s)) == s.
std::string encode(const State& s);
State decode(std::string_view encoded);
// The same over a string or a state taken before, whose memory they keep:
// the search writes and reads a state for every step it takes.
void encode(const State& s, std::string* out);
void decode(std::string_view encoded, State* into);
// What tells states apart: the state with the items taken in no particular
// order. Items are only ever asked for by name (a link's conditions, the
// think button, a tap on a slot uses whatever that slot holds), so two states
// that hold the same items in other slots go on alike, slot for slot. Left
// apart, the orders in which a level's items can be found multiply its
// states about tenfold.
std::string identity(const State& s);
void identity(const State& s, std::string* out);
// Both at once, over strings taken before: they begin alike.
void encodeWithIdentity(const State& s, std::string* encoded, std::string* key);
// The cell of an identity or an encoded state: both begin with it.
std::uint32_t cellOf(std::string_view bytes);
// Of what a granted hint's route and pointer depend on, what the state holds
// itself: the cell, the key point the hint leads to (not the others), the
// items in their slots and what is shown of them, the pending next-button
// calls, the lift and the tutorial pointer. The buttons as laid out come from
// the restored game.
std::string hintIdentity(const State& s, std::uint32_t target);

}  // namespace wobblix::tools::solve
