// game_module.cpp -- the one place that puts Wobblix into a host
#include "host/game_module.h"

#include "content/setup.h"
#include "game/main_script.h"

namespace wobblix::host {

const platform::GameModule& wobblixGame() {
  registerShippedLevels();
  static const platform::GameModule module{
      MainScript::HandlerNames(),
      [](platform::System& system, platform::Screen& screen) -> std::unique_ptr<platform::Game> {
        return std::make_unique<MainScript>(system, screen);
      }};
  return module;
}

}  // namespace wobblix::host
