// setup.h -- the four levels of the game, registered with the game's table of
// level sections (game/level_sections.h), and the writers they are written with
#pragma once

#include "content/level_writer.h"
#include "game/level_sections.h"

namespace wobblix {

// Registers the four shipped levels, once; later calls do nothing, so a
// section a test has put in place stays. Runs at start-up by itself.
void registerShippedLevels();

}  // namespace wobblix
