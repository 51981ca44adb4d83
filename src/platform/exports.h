// exports.h -- what the game hands a host: the other half of platform.h. The
// engine and its backends know the game only through these two types, so any
// host (the desktop loop, a browser's animation frames, the tests) can drive
// it one step at a time.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace wobblix::platform {

// A container of the layout whose children the game takes as numbered slots:
// the layout must name exactly `slots` of them.
struct SlotList {
  std::string field;
  std::size_t slots = 0;
};

// A running game, as its host sees it. The host calls bind, wake and start
// once, in that order, then frame once per frame; press, close and the
// questions may come between frames.
class Game {
 public:
  static constexpr double kNoDeadline = std::numeric_limits<double>::infinity();

  virtual ~Game() = default;

  // ---------------------------------------------------------------- life cycle
  // Resolves every screen binding; the faults found (empty: all bound).
  virtual std::vector<std::string> bind() = 0;
  virtual void wake() = 0;
  virtual void start() = 0;
  // One frame step, `seconds` after the previous one. The host moves its
  // own clocks (tweens, timed calls) first.
  virtual void frame(float seconds) = 0;
  // The player closed the window: leave as the game's own quit does.
  virtual void close() = 0;

  // ---------------------------------------------------------------- input
  // Runs the named handler, as a button press or a timed call does. False
  // when the game has no handler of that name.
  virtual bool press(std::string_view handler) = 0;

  // ---------------------------------------------------------------- questions
  // How long the host may wait for input before the game needs its next
  // frame step: 0 while the game itself animates, kNoDeadline when only
  // input can change anything. The host's own animations are its business.
  [[nodiscard]] virtual double idleSeconds() const = 0;
  // The slot containers the layout must fill (checked after bind).
  [[nodiscard]] virtual std::vector<SlotList> slotLists() const = 0;
  // The level being played, 1 to 4, or 0 in the menus.
  [[nodiscard]] virtual int level() const = 0;
  // The key of the cell the player is in, "" in the menus; the host names
  // the scene with it (a cell picture may be shared by several cells).
  [[nodiscard]] virtual std::string cell() const { return {}; }
  // The name of that cell's picture, "" in the menus.
  [[nodiscard]] virtual std::string cellPicture() const { return {}; }
  // Whether the level being played holds the name: a flag of that name is
  // set, or the boy has picked up an item of that name. False in the menus.
  // The host chooses the words it shows over a scene by it.
  [[nodiscard]] virtual bool holds(std::string_view name) const {
    (void)name;
    return false;
  }
  // Every picture the current level may show: its cell pictures and costumes,
  // and its item pictures (entries may be nullptr). Empty in the menus.
  struct LevelPictures {
    std::vector<const Texture*> scene;
    std::vector<const Texture*> items;
  };
  [[nodiscard]] virtual LevelPictures levelPictures() const = 0;
};

// How a host makes the game: what a layout may name before there is a game,
// and the game itself on the host's services.
struct GameModule {
  // The names a press handler may have; they live as long as the program.
  std::vector<std::string_view> handlerNames;
  std::function<std::unique_ptr<Game>(System& system, Screen& screen)> create;
};

}  // namespace wobblix::platform
