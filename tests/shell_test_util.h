// shell_test_util.h -- a headless game on the shipped layout, and what its screens show
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/main_script.h"
#include "host/headless_game.h"

namespace wobblix::shelltest {

using engine::GameOptions;
using host::HeadlessGame;

inline std::unique_ptr<HeadlessGame> makeGame(const GameOptions& options = {}) {
  std::string error;
  auto g = HeadlessGame::create(options, &error);
  EXPECT_NE(g, nullptr) << error;
  return g;
}

// Shown by itself (what the game sets), whatever its parents.
inline bool shown(const platform::Element* e) {
  return e != nullptr && e->shown();
}
// What the player sees.
inline bool visible(const platform::Element* e) {
  return e != nullptr && e->shownInTree();
}

// The screens the player sees, base screen first, then the open panels in
// brackets: "level select [quit panel]".
inline std::string screenOf(MainScript& g) {
  std::string s;
  auto add = [&s](const char* what) { s += s.empty() ? what : std::string(" + ") + what; };
  if (visible(g.GUI_Sprite_Menu)) add("main menu");
  if (visible(g.GUI_Sprite_LevelSelect)) add("level select");
  if (visible(g.CreditsObj)) add("credits");
  if (visible(g.EndingCreditsObj)) {
    add("ending credits");
  } else if (visible(g.T1obj)) {
    add("level");
  }
  if (visible(g.GUI_Sprite_Wait)) add("wait");
  if (s.empty()) s = "nothing";
  if (visible(g.Exit2PanelObj)) s += " [quit panel]";
  if (visible(g.ExitPanelObj)) s += " [leave-level panel]";
  if (visible(g.RatePanelObj)) s += " [rate panel]";
  if (visible(g.SharePanelObj)) s += " [share panel]";
  return s;
}

inline bool hasLine(const HeadlessGame& g, const std::string& part) {
  for (const std::string& line : g.log()) {
    if (line.find(part) != std::string::npos) return true;
  }
  return false;
}

// A folder of its own for one test, removed afterwards.
class TempDir {
 public:
  // The process id keeps two suites run at once (a plain and a sanitizer build, two
  // clones) out of each other's folders.
  TempDir() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    path_ =
        std::filesystem::temp_directory_path() / (std::string("wobblix-shell-") + info->test_suite_name() +
                                                  "-" + info->name() + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  [[nodiscard]] std::string str() const { return path_.string(); }
  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace wobblix::shelltest
