// sdl_executable_test.cpp -- the real `wobblix` executable on the offscreen driver:
// settings survive a restart, and a machine without a display is told how to play
#ifdef WOBBLIX_HAVE_SDL

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sdl_test_support.h"

extern char** environ;

namespace wobblix {
namespace {

namespace fs = std::filesystem;
using testing::ScratchDir;

std::string assetsDir() {
  const char* env = std::getenv("WOBBLIX_TEST_ASSETS");
  return env != nullptr ? env : WOBBLIX_ASSETS_DIR;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the executable with the arguments, the extra environment and the
// input, and waits for it; stdout and stderr come back whole.
Outcome runWobblix(const std::vector<std::string>& args, const std::vector<std::string>& env,
                   const std::string& input, const ScratchDir& dir) {
  const std::string in = dir.file("stdin.txt");
  dir.write("stdin.txt", input);
  std::string cmd = "env";
  for (const std::string& e : env) cmd += " '" + e + "'";
  cmd += std::string(" '") + WOBBLIX_BINARY + "'";
  for (const std::string& a : args) cmd += " '" + a + "'";
  cmd += " <'" + in + "' >'" + dir.file("stdout.txt") + "' 2>'" + dir.file("stderr.txt") + "'";
  Outcome r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = slurp(dir.file("stdout.txt"));
  r.err = slurp(dir.file("stderr.txt"));
  return r;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::stringstream s(text);
  for (std::string l; std::getline(s, l);) out.push_back(l);
  return out;
}

class Executable : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!fs::exists(assetsDir() + "/layout.json")) GTEST_SKIP() << "no layout in " << assetsDir();
  }
  ScratchDir scratch{"exe"};
  ScratchDir data{"data"};
  const std::vector<std::string> offscreen = {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy",
                                              "XDG_CACHE_HOME=" + scratch.str()};
};

TEST_F(Executable, RenderingConsoleKeepsTheSettingsAcrossARestart) {
  const std::vector<std::string> args = {"console",  "--render", "--data-dir",
                                         data.str(), "--assets", assetsDir()};
  Outcome first = runWobblix(
      args, offscreen, "press MusicOff\nframe 0.1\nshot " + scratch.file("a.png") + "\nquit\n", scratch);
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_TRUE(fs::exists(scratch.file("a.png")));
  EXPECT_TRUE(fs::exists(data.file("settings.json")));

  Outcome second = runWobblix(args, offscreen, "state\nquit\n", scratch);
  ASSERT_EQ(second.status, 0) << second.err;
  const auto out = lines(second.out);
  ASSERT_FALSE(out.empty());
  const auto state = nlohmann::json::parse(out[0]);
  EXPECT_EQ(state["store"]["soundsOff"], 1);
  EXPECT_EQ(state["music"]["muted"], true) << "the music starts muted after the restart";
}

// The game command itself: started offscreen, stopped as a window manager
// would close it (SDL turns the signal into a quit), started again.
TEST_F(Executable, GameCommandKeepsItsFirstLaunchAcrossARestart) {
  auto play = [&]() {
    std::vector<std::string> argStore = {WOBBLIX_BINARY, "--data-dir", data.str(), "--assets", assetsDir()};
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore = offscreen;
    envStore.emplace_back("WOBBLIX_TRACE=1");
    for (char** e = environ; *e != nullptr; ++e) envStore.emplace_back(*e);
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    // Stopped only once its first frame is up: by then the game is in its
    // loop, which turns the signal into a quit. The settings file alone is
    // no sign of that on a restart, where it is there from the start.
    const std::string trace = scratch.file("trace.txt");
    fs::remove(trace);  // the first run's trace is no sign of the second
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, trace.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    EXPECT_EQ(posix_spawn(&pid, WOBBLIX_BINARY, &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (slurp(trace).find("first frame") == std::string::npos &&
           std::chrono::steady_clock::now() < until) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    return nlohmann::json::parse(slurp(data.file("settings.json")));
  };
  const auto first = play();
  ASSERT_TRUE(first.contains("firstTime"));
  const auto second = play();
  EXPECT_EQ(second["firstTime"], first["firstTime"]);
}

TEST_F(Executable, WithoutADisplayTheGameSaysHowToPlayInText) {
  Outcome r = runWobblix({"--assets", assetsDir()},
                         {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER"}, "", scratch);
  EXPECT_EQ(r.status, 1);
  const auto err = lines(r.err);
  ASSERT_EQ(err.size(), 1u) << r.err;
  EXPECT_NE(err[0].find("wobblix console"), std::string::npos) << err[0];
}

}  // namespace
}  // namespace wobblix

#endif  // WOBBLIX_HAVE_SDL
