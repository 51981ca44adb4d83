// asset_location.cpp -- where the executable finds the game's assets
#include "app/asset_location.h"

#include <filesystem>
#include <system_error>

#ifndef WOBBLIX_INSTALLED_ASSETS
#define WOBBLIX_INSTALLED_ASSETS "../share/wobblix"
#endif
#ifndef WOBBLIX_ASSETS_DIR
#define WOBBLIX_ASSETS_DIR "assets"
#endif

namespace wobblix::app {

namespace fs = std::filesystem;

std::string defaultAssetsDir() {
  std::error_code ec;
  // Linux names the running executable here, wherever it was started from
  // and through whatever link.
  const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  fs::path installed;
  if (!ec) {
    installed = (exe.parent_path() / WOBBLIX_INSTALLED_ASSETS).lexically_normal();
    if (fs::is_regular_file(installed / "layout.json", ec)) return installed.string();
  }
  // The build tree's executable: the assets of the source it was built from.
  if (fs::is_regular_file(fs::path(WOBBLIX_ASSETS_DIR) / "layout.json", ec)) return WOBBLIX_ASSETS_DIR;
  return installed.empty() ? std::string(WOBBLIX_ASSETS_DIR) : installed.string();
}

}  // namespace wobblix::app
