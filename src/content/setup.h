// setup.h -- the four levels of the game, registered with the game's table of
// level sections (game/level_sections.h), and the writers they are written with
#pragma once

#include "content/level_writer.h"
#include "game/level_sections.h"

namespace wobblix {

// Registers the four shipped levels, once; later calls do nothing, so a
// section a test has put in place stays. The game module calls it before it
// makes a game; a game made some other way calls it first.
void registerShippedLevels();

// Each level's section, written beside its flags and cells.
LevelSection sectionOfLevel1();
LevelSection sectionOfLevel2();
LevelSection sectionOfLevel3();
LevelSection sectionOfLevel4();

}  // namespace wobblix
