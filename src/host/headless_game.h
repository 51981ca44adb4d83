// headless_game.h -- Wobblix on the headless backend: the tests' and the
// tools' game, with the controller itself in reach
#pragma once

#include <memory>
#include <string>

#include "engine/headless/headless_game.h"
#include "game/main_script.h"
#include "host/game_focus.h"
#include "host/game_module.h"

namespace wobblix::host {

class HeadlessGame final : public engine::HeadlessGame {
 public:
  // As engine::HeadlessGame::create, with MainScript as the game.
  static std::unique_ptr<HeadlessGame> create(const engine::GameOptions& options, std::string* error) {
    std::unique_ptr<HeadlessGame> g(new HeadlessGame());
    if (!g->open(wobblixGame(), options, error)) return nullptr;
    g->host().setFocusSource(makeGameFocus(g->game()));
    return g;
  }

  MainScript& game() { return static_cast<MainScript&>(engine::HeadlessGame::game()); }

 private:
  HeadlessGame() = default;
};

}  // namespace wobblix::host
