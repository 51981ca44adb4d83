// level_reset.h -- forgetting a level: what both a level start and the way
// back to the main menu clear, written once
#pragma once

namespace wobblix {

class MainScript;

// Everything the player did in a level: picked-up and usable items, shown
// links, key points, the help path, the flags and the cells.
void clearLevelProgress(MainScript& g);

// The inventory bar with no item in it.
void emptyItemBar(MainScript& g);

}  // namespace wobblix
