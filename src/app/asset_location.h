// asset_location.h -- where the executable finds the game's assets
#pragma once

#include <string>

namespace wobblix::app {

// The assets folder used when no --assets is given. An installed game finds
// them beside its executable (the install rules put them at
// WOBBLIX_INSTALLED_ASSETS, relative to the executable's folder); a game run
// from its build tree finds the source tree's assets. Never fails: when
// neither holds a layout, the installed place is returned, so the error that
// follows names where the game looked.
std::string defaultAssetsDir();

}  // namespace wobblix::app
