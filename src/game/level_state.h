// level_state.h -- a level being played, as plain values: taken from the controller,
// checked against the level's content and put back
//
// A state holds everything the next move depends on and everything the player
// sees of the level: the cell, the flags (and the flags the buttons were laid
// out under, which differ once the active object was toggled), the items in
// their slots, the picked-up names, the key points, the clockers' ticks, the
// bomb countdown, the lift, the costume, what is shown of the bubble, the
// active object, the scene objects and the next button, the pending
// next-button calls, the stuck timer and the hint being followed. Sounds,
// music and tweens in flight are left out: putting a state back replays the
// current cell's loop and leaves the music to whoever started the level.
//
// The solver explores a level by taking states and putting them back; the
// saved level in progress is one of these states on disk. Both go through
// the functions below, so a restore that a replay of the same moves confirms
// for the solver is the restore a continued game gets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/types.h"

namespace wobblix {

class MainScript;

// A dictionary of bools (flagsDic, keyPointsDic) in its order. States taken
// from dictionaries with the same keys share one list of names, so taking
// and comparing states costs no copies of them.
struct NamedBools {
  std::shared_ptr<const std::vector<std::string>> names;
  std::vector<bool> values;

  NamedBools() = default;
  NamedBools(std::vector<std::string> keys, std::vector<bool> v)
      : names(std::make_shared<const std::vector<std::string>>(std::move(keys))), values(std::move(v)) {}
  [[nodiscard]] std::size_t size() const { return values.size(); }
  [[nodiscard]] const std::string& name(std::size_t i) const { return (*names)[i]; }
  friend bool operator==(const NamedBools& a, const NamedBools& b) {
    if (a.values != b.values) return false;
    if (a.names == b.names || a.values.empty()) return true;
    return a.names && b.names && *a.names == *b.names;
  }
};

struct LevelState {
  std::int32_t level = 0;  // 1 to 4
  std::string cell;
  NamedBools flags;
  // The values of the first layoutFlags.size() flags when the buttons were
  // last laid out. Flags are only ever added while a level runs.
  std::vector<bool> layoutFlags;
  std::vector<std::string> items;   // in slot order
  std::vector<std::string> picked;  // pickUpedItems, in order
  NamedBools keyPoints;
  std::vector<std::pair<std::string, std::int32_t>> ticks;  // clocker ticks by cell key, in cell order
  std::int32_t bomb = -1;
  std::int32_t lastLiftBtn = 0;
  std::vector<bool> liftStat;  // floors 1 to 9 already seen from the lift
  std::string skin;
  bool lvlEnded = false;
  bool showEndCredits = false;
  bool showRate = false;
  bool showHelper = false;
  std::vector<std::int32_t> found;  // findedItemsStack
  float dumbTimer = 0;
  bool isHelping = false;
  std::vector<std::string> helpPath;

  // What is shown.
  std::vector<bool> slotsShown;    // inventory slots
  std::vector<bool> objectsShown;  // the four object slots
  bool think = false;              // BtnThink
  bool thinkBubble = false;        // ThinkObj1 and ThinkObj2
  bool activeButton = false;       // BtnActiveItems
  bool liftPanel = false;          // LiftBtnsObj
  bool liftOk = false;             // LiftOKBtns
  bool liftCloud = false;          // LiftCloudObj and LiftCloudImageObj
  bool nextShown = false;          // BtnNext, brought in by DelayNext since the last layout
  // The active object's picture ("" when hidden) and where it stands: the
  // countdown digits of level 3 take the same place.
  std::string activePicture;
  Vec3 activePos;
  Vec3 activeScale{1, 1, 1};
  float activeRotZ = 0;
  // Remaining milliseconds of the pending next-button calls, soonest first.
  std::vector<std::int32_t> pendingMs;

  friend bool operator==(const LevelState&, const LevelState&) = default;
};

// One field of a level state, as the places that keep a state see it: the
// member, where the saved level keeps it (its keys in "resume.json", from
// the document down, joined by dots) and whether it tells the solver's
// states apart. The member's type is its kind.
struct LevelField {
  using Member = std::variant<std::int32_t LevelState::*, bool LevelState::*, float LevelState::*,
                              std::string LevelState::*, Vec3 LevelState::*, NamedBools LevelState::*,
                              std::vector<bool> LevelState::*, std::vector<std::int32_t> LevelState::*,
                              std::vector<std::string> LevelState::*,
                              std::vector<std::pair<std::string, std::int32_t>> LevelState::*>;
  Member member;
  std::string_view key;
  // The solver keeps a true/false field that tells states apart in its own
  // marks, in this table's order; the others it keeps it encodes its own way.
  bool solver;
};

// Every field of LevelState, in the order the saved level writes them; a
// new field is a new row (and a new member). The save's reading and
// writing and the solver's marks follow this table.
inline constexpr LevelField kLevelFields[] = {
    {&LevelState::level, "level", false},
    {&LevelState::cell, "cell", true},
    {&LevelState::flags, "flags", true},
    {&LevelState::layoutFlags, "layoutFlags", true},
    {&LevelState::items, "items", true},
    {&LevelState::picked, "picked", true},
    {&LevelState::keyPoints, "keyPoints", true},
    {&LevelState::ticks, "ticks", true},
    {&LevelState::bomb, "bomb", true},
    {&LevelState::lastLiftBtn, "lift.lastFloor", true},
    // Only the picture in the lift's thought cloud depends on them.
    {&LevelState::liftStat, "lift.floorsSeen", false},
    {&LevelState::skin, "skin", false},
    {&LevelState::lvlEnded, "ended.level", true},
    {&LevelState::showEndCredits, "ended.endCredits", true},
    {&LevelState::showRate, "ended.rate", true},
    {&LevelState::found, "found", true},
    {&LevelState::dumbTimer, "stuckSeconds", false},
    {&LevelState::isHelping, "hint.running", false},
    {&LevelState::helpPath, "hint.route", false},
    {&LevelState::showHelper, "hint.tutorialPointer", true},
    {&LevelState::slotsShown, "screen.slots", true},
    {&LevelState::objectsShown, "screen.objects", false},
    {&LevelState::think, "screen.think", true},
    {&LevelState::thinkBubble, "screen.thinkBubble", true},
    {&LevelState::activeButton, "screen.activeButton", true},
    {&LevelState::liftPanel, "screen.liftPanel", true},
    {&LevelState::liftOk, "screen.liftOk", true},
    {&LevelState::liftCloud, "screen.liftCloud", true},
    {&LevelState::nextShown, "screen.next", true},
    {&LevelState::pendingMs, "screen.pendingNextMs", true},
    {&LevelState::activePicture, "screen.active.picture", false},
    {&LevelState::activePos, "screen.active.pos", false},
    {&LevelState::activeScale, "screen.active.scale", false},
    {&LevelState::activeRotZ, "screen.active.rotZ", false},
};

namespace level_fields {

// How many members an aggregate has: the most braces of anything it takes.
struct AnyMember {
  template <class T>
  operator T() const;  // NOLINT: converts to every member's type, never called
};
template <class T, class... A>
constexpr std::size_t memberCount() {
  if constexpr (requires { T{A{}..., AnyMember{}}; }) {
    return memberCount<T, A..., AnyMember>();
  } else {
    return sizeof...(A);
  }
}

constexpr bool eachOnce() {
  for (std::size_t i = 0; i < std::size(kLevelFields); ++i) {
    for (std::size_t j = i + 1; j < std::size(kLevelFields); ++j) {
      if (kLevelFields[i].member == kLevelFields[j].member || kLevelFields[i].key == kLevelFields[j].key)
        return false;
    }
  }
  return true;
}

}  // namespace level_fields

static_assert(level_fields::memberCount<LevelState>() == std::size(kLevelFields) && level_fields::eachOnce(),
              "every field of LevelState has one row of its own in kLevelFields");

// The level the controller is playing (CurrentLvl 1 to 4). The pending calls
// are those the last layout asked for: a call still pending from a cell left
// before its arrow came does nothing in the current cell and is not kept.
LevelState captureLevel(const MainScript& g);
// The same into a state taken before, whose memory it keeps.
void captureLevel(const MainScript& g, LevelState* into);

// Puts a state back into a controller that is playing the same level (its
// cells built by a level start): the fields, the inventory bar, the buttons
// as UpdateBtns lays them out under the layout flags, then the current flags,
// the pending next-button calls asked again, the screen, the help button
// and the hint pointer. Panels that a press opens are closed.
void restoreLevel(MainScript& g, const LevelState& s);

}  // namespace wobblix
