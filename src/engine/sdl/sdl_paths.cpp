// sdl_paths.cpp -- the settings and cache folders of the desktop game
#include "engine/sdl/sdl_paths.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace wobblix::engine::sdl {

namespace {

// Judges by whether a folder stands there afterwards, not by what create_directories reports, so
// an existing folder passes and a plain file of that name yields "". The error_code overloads
// report failures without throwing.
std::string made(const std::filesystem::path& dir) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (!std::filesystem::is_directory(dir, ec)) return {};
  return dir.string();
}

// SDL's string is copied before SDL_free, then loses its trailing separators: "/a/b/" becomes
// "/a/b", while a lone "/" stays.
std::string prefPath() {
  char* p = SDL_GetPrefPath(kOrganisation, kGameName);
  if (p == nullptr) return {};
  std::string out(p);
  SDL_free(p);
  while (out.size() > 1 && (out.back() == '/' || out.back() == '\\')) out.pop_back();
  return out;
}

}  // namespace

std::string settingsFolder(const std::string& dataDir, std::string* error) {
  if (!dataDir.empty()) {
    std::string dir = made(dataDir);
    if (dir.empty() && error) *error = "cannot make the data folder " + dataDir;
    return dir;
  }
  std::string dir = prefPath();
  if (dir.empty() && error) *error = std::string("no preference folder for the settings: ") + SDL_GetError();
  return dir;
}

std::string cacheFolder() {
#if defined(__unix__) && !defined(__ANDROID__)
  std::filesystem::path base;
  // A relative XDG_CACHE_HOME counts as unset, so HOME decides instead.
  if (const char* xdg = std::getenv("XDG_CACHE_HOME"); xdg != nullptr && *xdg == '/') {
    base = xdg;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    base = std::filesystem::path(home) / ".cache";
  }
  if (!base.empty()) {
    // If this folder can't be made, control falls through to the preference folder below.
    if (std::string dir = made(base / kOrganisation / kGameName); !dir.empty()) return dir;
  }
#endif
  const std::string pref = prefPath();
  // An empty preference path must stop here, or "cache" would be made relative to the working
  // directory.
  return pref.empty() ? std::string() : made(std::filesystem::path(pref) / "cache");
}

}  // namespace wobblix::engine::sdl
