// cell_entry.h -- the steps of entering a cell that a restored level draws again
#pragma once

#include <cstddef>

#include "game/quest_model.h"

namespace wobblix {

class MainScript;

namespace cell_entry {

// The cell's labels over its picture (scene_transition.cpp).
void labels(MainScript& g, const Cell& cell);
// The thought bubble's sprite and the think button's place; what is shown
// follows the flags of the moment (scene_transition.cpp).
void thought(MainScript& g, const Cell& cell);
// The cell's looping sound (scene_transition.cpp).
void loop(MainScript& g, const Cell& cell);
// Scene object `o` in object slot `slot` (scene_objects.cpp).
void object(MainScript& g, std::size_t slot, const ItemShowed& o);
// The lift panel with the floor last chosen and its thought cloud
// (lift.cpp); floor 0 is none.
void liftPanel(MainScript& g, bool panel, bool ok, bool cloud, int floor);

}  // namespace cell_entry
}  // namespace wobblix
