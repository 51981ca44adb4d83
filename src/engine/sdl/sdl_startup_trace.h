// sdl_startup_trace.h -- WOBBLIX_TRACE: how long the desktop game's start-up
// and first frames took, one line on stderr each
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace wobblix::engine::sdl {

// Each step of the start-up is timed, so the slow one shows on stderr
// instead of being guessed at; then the first frame, the first with every
// picture of the screen in it, and the first frame of each level after the
// tap that started it. Off, it prints nothing and reads no clock.
class StartupTrace {
 public:
  // On when WOBBLIX_TRACE is in the environment.
  StartupTrace();

  [[nodiscard]] bool on() const { return on_; }
  // The step that ended now, timed from the end of the one before.
  void step(const char* name);
  // The clock for a first frame's own parts (0 when off).
  [[nodiscard]] double now() const;
  // The first frame's step of the game, begun at `since` (from now()).
  void firstFrameStep(double since) const;
  // The first frame's drawing, begun at `since`: how many textures it made
  // and how many it left for the next frame.
  void firstDraw(double since, std::size_t made, std::size_t postponed) const;

  // A frame was presented. `first`: the run's first; `complete`: the run's
  // first with nothing left for a later frame.
  void presented(bool first, bool complete, const std::string& rendererName, bool fullscreen);
  // The level the presented frame shows (0 for the menus): its first frame
  // after a tap started it is told.
  void showing(int level);
  // A tap: what it starts is timed from now.
  void tapped() { lastTap_ = std::chrono::steady_clock::now(); }

 private:
  bool on_ = false;
  double stepStart_ = 0;
  int shownLevel_ = 0;
  std::chrono::steady_clock::time_point lastTap_{};
};

}  // namespace wobblix::engine::sdl
