// sdl_paths.h -- where the desktop game keeps its settings and its cache
#pragma once

#include <string>

namespace wobblix::engine::sdl {

inline constexpr const char* kOrganisation = "Quorvane";
inline constexpr const char* kGameName = "Wobblix";
// The installed launcher's name (without ".desktop"), which is also the
// icon's and the AppStream component's.
inline constexpr const char* kDesktopId = "com.quorvane.Wobblix";

// The folder of the settings file: dataDir when given (created if missing),
// else SDL's preference folder for the organisation and the game. "" when
// neither can be made; *error then says why.
std::string settingsFolder(const std::string& dataDir, std::string* error);

// The user's cache folder for the game ($XDG_CACHE_HOME, else ~/.cache, with
// the organisation and game below it; SDL's preference folder elsewhere),
// created if missing; "" when it cannot be made.
std::string cacheFolder();

}  // namespace wobblix::engine::sdl
