// sdl_game.h -- Wobblix on the SDL backend, with the controller itself in
// reach (the rendering console, tests, benchmarks)
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/sdl/sdl_game.h"
#include "game/main_script.h"
#include "host/game_focus.h"
#include "host/game_module.h"

namespace wobblix::host {

class SdlGame final : public engine::sdl::SdlGame {
 public:
  using Options = engine::sdl::SdlGameOptions;

  // As engine::sdl::SdlGame::create, with MainScript as the game.
  static std::unique_ptr<SdlGame> create(Options options, std::string* error, Failure* failure = nullptr) {
    if (!options.focusSource) options.focusSource = makeGameFocus;
    std::unique_ptr<engine::sdl::SdlGame> g =
        open(std::unique_ptr<engine::sdl::SdlGame>(new SdlGame()), wobblixGame(), options, error, failure);
    return std::unique_ptr<SdlGame>(static_cast<SdlGame*>(g.release()));
  }

  // As engine::sdl::SdlGame::Start, with MainScript as the game; started()
  // takes the game from it once its steps ran.
  static std::unique_ptr<Start> start(Options options) {
    if (!options.focusSource) options.focusSource = makeGameFocus;
    return std::make_unique<Start>(std::unique_ptr<engine::sdl::SdlGame>(new SdlGame()), wobblixGame(),
                                   std::move(options));
  }
  static std::unique_ptr<SdlGame> started(Start& start, std::string* error, Failure* failure = nullptr) {
    return std::unique_ptr<SdlGame>(static_cast<SdlGame*>(start.finish(error, failure).release()));
  }

  MainScript& game() { return static_cast<MainScript&>(engine::sdl::SdlGame::game()); }

 private:
  SdlGame() = default;
};

}  // namespace wobblix::host
