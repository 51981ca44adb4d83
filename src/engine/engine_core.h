// engine_core.h -- the services of one game that every backend shares
#pragma once

#include "engine/assets.h"
#include "engine/localization.h"
#include "engine/scheduler.h"

namespace wobblix::engine {

// Owned by the backend, created before its system and destroyed after the game.
struct EngineCore {
  AssetRegistry assets;
  Localization texts;
  Scheduler scheduler;
};

}  // namespace wobblix::engine
