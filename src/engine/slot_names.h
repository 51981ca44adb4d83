// slot_names.h -- the layout's numbered buttons: a name must be a slot number
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene.h"

namespace wobblix::engine {

// The start step numbers the buttons of a slot container by their element
// names. Every element it would collect (shown in the tree, with a box touch
// area, in the container's subtree) must be named by a decimal slot number
// 0 .. slots-1; one fault line per element that is not.
std::vector<std::string> slotNameFaults(SceneElement& container, std::string_view field, std::size_t slots);

// The slot number a name reads as, or -1 when it is not a decimal number.
int slotNumber(std::string_view name);

}  // namespace wobblix::engine
