// layout_fuzz.cpp -- the screen layout, loaded as the game loads it and, when
// accepted, played for a moment
//
// The other assets are the shipped ones; only layout.json is the fuzzer's.
// Inputs are changed as layouts, not as bytes (layout_mutator.h), and the
// seeds hold the shipped layout, so most inputs load and are played; a few
// in every sixteen are changed byte by byte, for the parser's faults.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <string_view>

#include "engine/scene.h"
#include "fuzz_support.h"
#include "host/headless_game.h"
#include "layout_mutator.h"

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

// A moment of play: a level started and every button shown on its first
// screen pressed, with the frames in between, then back and out. One level an
// input, chosen by its bytes, so that the same input always plays the same
// level and every level gets a quarter of the inputs: the four cost four
// times the time and mostly retrace the same code.
void play(wobblix::host::HeadlessGame& game, int level) {
  wobblix::MainScript& g = game.game();
  game.frame(0.5f);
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

const nlohmann::json& shipped() {
  static const nlohmann::json doc = [] {
    std::ifstream in(std::string(WOBBLIX_ASSETS_DIR) + "/layout.json", std::ios::binary);
    return nlohmann::json::parse(in, nullptr, false, true);
  }();
  return doc;
}

// How deep the run went: inputs tried, layouts accepted and played. Written
// at exit to stderr, or appended to the file WOBBLIX_FUZZ_DEPTH_FILE names
// (fork mode throws its jobs' output away), for fuzz/run-long to add up.
struct Depth {
  unsigned long long inputs = 0;
  unsigned long long played = 0;
  ~Depth() {
    if (inputs == 0) return;
    const char* file = std::getenv("WOBBLIX_FUZZ_DEPTH_FILE");
    std::FILE* out = file != nullptr ? std::fopen(file, "a") : stderr;
    if (out == nullptr) return;
    std::fprintf(out, "layout_fuzz: %llu inputs, %llu played\n", inputs, played);
    if (out != stderr) std::fclose(out);
  }
};
Depth depth;

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed) {
  static wobblix::fuzz::LayoutRewriter rewriter(shipped(), LLVMFuzzerMutate);
  return rewriter.rewrite(data, size, maxSize, seed);
}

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
  ++depth.inputs;
  if (!game) {
    // WOBBLIX_FUZZ_TELL=1 prints every refusal: what keeps inputs from playing.
    static const bool tell = std::getenv("WOBBLIX_FUZZ_TELL") != nullptr;
    if (tell) std::fprintf(stderr, "refused: %s\n", error.c_str());
    fuzz::checkRefusal(error, "layout.json");
    return 0;
  }
  ++depth.played;
  const std::size_t hash = std::hash<std::string_view>{}({reinterpret_cast<const char*>(data), size});
  play(*game, static_cast<int>(hash % 4) + 1);
  return 0;
}
