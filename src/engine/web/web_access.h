// web_access.h -- the page's mirror of the screen for a screen reader: real
// buttons beside the canvas named with the game's words, and a polite live
// region that says what changed
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/game_host.h"

namespace wobblix::engine::web {

// One per page. The page's buttons are those the focus reaches, then the
// items in the bar, in that order; activating one taps that button of the
// game as a finger does, and moving the page's focus onto one moves the
// game's ring there.
class PageAccess {
 public:
  // `changed` is called when the page's buttons changed the game (a frame
  // must be drawn). Both outlive this object.
  PageAccess(GameHost& host, std::function<void()> changed);
  ~PageAccess();
  PageAccess(const PageAccess&) = delete;
  PageAccess& operator=(const PageAccess&) = delete;

  // After every frame step the page draws: hands the page what changed.
  void update();
  // The page's button `index` of the list it was given as `generation`;
  // false for a list that is no longer on screen.
  bool tap(int generation, int index);
  bool focus(int generation, int index);

 private:
  SceneElement* at(int generation, int index) const;

  GameHost& host_;
  std::function<void()> changed_;
  std::vector<SceneElement*> buttons_;
  std::vector<std::string> names_;
  int generation_ = 0;
  std::string sent_;
};

}  // namespace wobblix::engine::web
