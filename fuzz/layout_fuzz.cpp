// layout_fuzz.cpp -- the screen layout, loaded as the game loads it and, when
// accepted, played for a moment
//
// The other assets are the shipped ones; only layout.json is the fuzzer's.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/scene.h"
#include "fuzz_support.h"
#include "host/headless_game.h"

namespace {

namespace fs = std::filesystem;

// The shipped assets with the layout left out, for the fuzzer to fill in.
const std::string& assets() {
  static const std::string dir = [] {
    const fs::path d = fs::path(wobblix::fuzz::scratch()) / "assets";
    fs::create_directories(d);
    for (const auto& e : fs::directory_iterator(WOBBLIX_ASSETS_DIR)) {
      if (e.path().filename() != "layout.json") fs::create_symlink(e.path(), d / e.path().filename());
    }
    return d.string();
  }();
  return dir;
}

// A moment of play: every level started and every button shown on its
// first screen pressed, with the frames in between.
void play(wobblix::host::HeadlessGame& game) {
  wobblix::MainScript& g = game.game();
  game.frame(0.5f);
  for (int level = 1; level <= 4; ++level) {
    g.RunHandler("BtnPlay");
    g.RunHandler("BtnStartLvl" + std::to_string(level));
    game.frame(0.6f);
    for (wobblix::engine::SceneElement* e : game.scene().inLayoutOrder()) {
      if (game.tap(e)) game.frame(0.6f);
      if (game.quitRequested()) return;
    }
    game.pressBack();
    game.frame(0.1f);
    g.RunHandler("BtnOK");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace wobblix;
  const std::string file = assets() + "/layout.json";
  fuzz::writeFile(file, reinterpret_cast<const char*>(data), size);
  engine::GameOptions options;
  options.assetsDir = assets();
  options.screenWidth = 64;
  options.screenHeight = 36;
  std::string error;
  std::unique_ptr<host::HeadlessGame> game = host::HeadlessGame::create(options, &error);
  if (!game) {
    fuzz::checkRefusal(error, "layout.json");
    return 0;
  }
  play(*game);
  return 0;
}
