// scene_objects.cpp -- scene objects drawn over the cell picture
#include "game/main_script.h"

namespace wobblix {

// Not built yet.
void MainScript::LevelShowedItemsUpdate() {
}

}  // namespace wobblix
