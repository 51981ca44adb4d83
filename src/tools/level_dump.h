// level_dump.h -- a level as SetupCells builds it, as one JSON document
#pragma once

#include <nlohmann/json.hpp>

#include "game/main_script.h"

namespace wobblix::tools {

// The JSON number that prints as the float's shortest decimal form, so that
// -0.6f reads as -0.6 rather than -0.6000000238418579.
double shortestDouble(float f);

// Builds level `lvl` on `game` (flags, cells, key points, as a level start
// does) and returns {"level", "flags", "keyPoints", "cells"}.
nlohmann::ordered_json dumpLevel(MainScript& game, int lvl);

}  // namespace wobblix::tools
