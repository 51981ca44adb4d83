// console.h -- `wobblix console`: the game in text, one command per line
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>

#include "engine/game_host.h"
#include "game/main_script.h"
#include "host/screen_look.h"

namespace wobblix::tools {

// What the console drives: a running game on some backend.
class ConsoleHost {
 public:
  virtual ~ConsoleHost() = default;
  virtual MainScript& game() = 0;
  virtual void frame(float seconds) = 0;  // one frame step of that length
  virtual void pressBack() = 0;           // the back key, seen by the next frame step
  // Saves the current frame as a PNG, as a player sees it. Only a rendering
  // backend can; others answer false with a reason.
  virtual bool shot(const std::string& path, std::string* error) {
    (void)path;
    *error = "shot needs a rendering backend (console --render)";
    return false;
  }
  // The saves of the run that failed so far (each was warned of).
  virtual int failedSaves() { return 0; }
  // What the screen tells the player in its notice band now ("" for none).
  virtual std::string notice() { return {}; }
  // The engine's host of the game, whose keys `key` presses; nullptr where
  // the game is not the engine's (then `key` is refused).
  virtual engine::GameHost* gameHost() { return nullptr; }
};

// The longest command line read; a longer one is skipped to its end, never
// kept whole, and answered with an error that does not repeat it.
inline constexpr std::size_t kLongestConsoleLine = 4096;
// The longest span one `frame` command steps through: a day of game time
// would be millions of frame steps, minutes of work.
inline constexpr double kLongestFrameSpan = 600;

// Reads commands from `in` until "quit" or the end, answering each with one
// line on `out`. Returns 0, or 1 when any command answered an error or a save
// of the game failed.
int runConsole(ConsoleHost& host, std::istream& in, std::ostream& out);

// One command; the answer without its line feed. Sets *failed on an error.
std::string consoleCommand(ConsoleHost& host, const std::string& line, bool* failed);

// The `state` answer and the `look` answer. `look` tells the screen as a
// player sees it, in the game's current language: the level, the place and
// the caption of the cell, the objects and texts on it, an open panel's
// question, every button a finger can reach with its tap name and what it
// does ("Btns[1] go right"), what the boy carries and thinks of, and where
// the hint hand points.
std::string consoleState(ConsoleHost& host);
std::string consoleLook(ConsoleHost& host);

using host::describeButton;
using host::sceneOf;

}  // namespace wobblix::tools
