// game_module.h -- the one place that puts Wobblix into a host: the module a
// backend makes the game from
#pragma once

#include "platform/exports.h"

namespace wobblix::host {

// MainScript, behind the interface every backend drives.
[[nodiscard]] const platform::GameModule& wobblixGame();

}  // namespace wobblix::host
