// game_focus.h -- what the focus of the keys and the pad follows in Wobblix:
// the buttons `look` lists, in its order and with its words
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/focus.h"
#include "game/main_script.h"

namespace wobblix::host {

class GameFocus final : public engine::FocusSource {
 public:
  explicit GameFocus(MainScript& game) : game_(game) {}

  // A cell's screen starts on its first link (then its next arrow), a
  // panel's on its answer that changes nothing ("No"), the language list on
  // the language in use; the menus on their first button.
  Screen screen() override;
  std::vector<engine::SceneElement*> slots() override;
  std::string tapName(const engine::SceneElement& e) override;
  std::string words(const engine::SceneElement& e) override;
  // The place line of `look` (place, caption, a panel's question) when it
  // changed, and the items that came into the bar.
  std::string announcement() override;
  std::string languageTag() override;

 private:
  MainScript& game_;
  std::string place_;
  std::vector<std::string> carried_;
};

// The focus source of a game made from wobblixGame(), for a backend's
// options.
std::unique_ptr<engine::FocusSource> makeGameFocus(platform::Game& game);

}  // namespace wobblix::host
