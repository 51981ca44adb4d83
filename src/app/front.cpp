// front.cpp -- the command-line front: the desktop game, the console, tools
#include "app/front.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/asset_location.h"
#include "app/command_line.h"
#include "host/game_module.h"
#include "host/headless_game.h"
#include "tools/console.h"
#include "tools/level_dump.h"
#include "tools/solver.h"
#ifdef WOBBLIX_HAVE_SDL
#include "host/sdl_game.h"
#endif

namespace wobblix::app {
namespace {

using tools::ConsoleHost;
using tools::dumpLevel;
using tools::runConsole;
using tools::solveLevel;
using tools::SolveOptions;

// The fronts read the parsed command line as their options.
using Options = CommandLine;

// The tools keep the log to themselves, but what went wrong for the user (a
// settings file refused, a save that failed) is said where they look.
void toStderr(std::string_view line) {
  // A string_view need not end in a zero byte, so its length goes in as the precision of %.*s.
  // That precision must be an int, hence the cast.
  std::fprintf(stderr, "wobblix: %.*s\n", static_cast<int>(line.size()), line.data());
}

// Owns the headless game and hands the console's calls on to it. `shot` and `notice` are not
// overridden, so here they do whatever ConsoleHost does by default, unlike in SdlHost.
class HeadlessHost final : public ConsoleHost {
 public:
  explicit HeadlessHost(std::unique_ptr<host::HeadlessGame> g) : game_(std::move(g)) {}
  MainScript& game() override { return game_->game(); }
  void frame(float seconds) override { game_->frame(seconds); }
  void pressBack() override { game_->pressBack(); }
  engine::GameHost* gameHost() override { return &game_->host(); }
  int failedSaves() override { return game_->system().failedSaves(); }

 private:
  std::unique_ptr<host::HeadlessGame> game_;
};

#ifdef WOBBLIX_HAVE_SDL
// The console on the desktop backend, drawn offscreen, so `shot` can save
// what a player would see.
class SdlHost final : public ConsoleHost {
 public:
  explicit SdlHost(std::unique_ptr<host::SdlGame> g) : game_(std::move(g)) {}
  MainScript& game() override { return game_->game(); }
  void frame(float seconds) override { game_->frame(seconds); }
  void pressBack() override { game_->pressBack(); }
  engine::GameHost* gameHost() override { return &game_->host(); }
  bool shot(const std::string& path, std::string* error) override { return game_->shot(path, error); }
  int failedSaves() override { return game_->system().failedSaves(); }
  std::string notice() override { return game_->notice(); }

 private:
  std::unique_ptr<host::SdlGame> game_;
};

// Starts the desktop backend for `console --render`. On failure the reason is already on stderr
// and the result is null, so the caller has only to turn null into an exit status.
std::unique_ptr<host::SdlGame> startRendering(const Options& o) {
  engine::sdl::SdlGameOptions so;
  so.assetsDir = o.assetsDir;
  so.dataDir = o.dataDir;
  // The in-memory store is asked for exactly when no data directory was given; with one given,
  // dataDir is used and this stays false.
  so.memoryStore = o.dataDir.empty();
  so.language = o.lang;
  // WOBBLIX_CONSOLE_WINDOW=1: in a window on the display instead, as the
  // desktop game draws, so bench/measure_memory.py can walk the desktop
  // game itself through a level.
  const char* window = std::getenv("WOBBLIX_CONSOLE_WINDOW");
  // Only the exact value "1" opens a window: unset, empty, "0" and "true" all stay offscreen. The
  // null test must come first, because a string_view cannot be built from a null pointer.
  so.offscreen = window == nullptr || std::string_view(window) != "1";
  so.openUrls = false;
  so.echoLog = false;
  so.warningSink = toStderr;
  std::string error;
  auto game = host::SdlGame::create(so, &error);
  if (!game) std::fprintf(stderr, "wobblix: %s\n", error.c_str());
  return game;
}
#endif

// Shared by the text console and the level dump. Like startRendering, it prints the reason itself
// and returns null on failure.
std::unique_ptr<host::HeadlessGame> startHeadless(const Options& o) {
  engine::GameOptions go;
  go.assetsDir = o.assetsDir;
  go.dataDir = o.dataDir;
  go.language = o.lang;
  go.warningSink = toStderr;
  std::string error;
  auto game = host::HeadlessGame::create(go, &error);
  if (!game) std::fprintf(stderr, "wobblix: %s\n", error.c_str());
  return game;
}

// Picks the host by `o.render` and returns what runConsole returns; a game that fails to start
// gives 2. In a build without SDL the render branch ends in a message and 2 and does not fall back
// to text.
int console(const Options& o) {
  if (o.render) {
#ifdef WOBBLIX_HAVE_SDL
    auto game = startRendering(o);
    if (!game) return 2;
    // The move leaves `game` null, so the test above has to come before it; from here the host
    // owns the game.
    SdlHost host(std::move(game));
    return runConsole(host, std::cin, std::cout);
#else
    std::fprintf(stderr, "wobblix: console --render needs the desktop backend, not built here\n");
    return 2;
#endif
  }
  auto game = startHeadless(o);
  if (!game) return 2;
  HeadlessHost host(std::move(game));
  return runConsole(host, std::cin, std::cout);
}

int dumpLevelCommand(const Options& o) {
  auto game = startHeadless(o);
  if (!game) return 2;
  // The document alone goes to stdout here, while this front's messages go to stderr, so the
  // output can be piped into a file.
  std::cout << dumpLevel(game->game(), o.level).dump(1) << '\n';
  return 0;
}

// Starts no game of its own: solveLevel gets the assets directory, the cell option and a progress
// callback. Progress goes to stderr to keep it out of the document on stdout.
int solveCommand(const Options& o) {
  SolveOptions so;
  so.assetsDir = o.assetsDir;
  so.cellPaths = o.cells;
  so.progress = [](std::string_view line) {
    std::fprintf(stderr, "wobblix %.*s\n", static_cast<int>(line.size()), line.data());
  };
  std::string error;
  const auto doc = solveLevel(o.level, so, &error);
  // An empty result means failure, with the reason in `error`; nothing has been written to stdout
  // by this function at that point.
  if (!doc) {
    std::fprintf(stderr, "wobblix: %s\n", error.c_str());
    return 2;
  }
  std::cout << doc->dump(1) << '\n';
  return 0;
}

// Fills the desktop options and hands over to runDesktop, whose result becomes the exit status.
// Without SDL it points to the text console and returns 2.
int play(const Options& o) {
#ifdef WOBBLIX_HAVE_SDL
  engine::sdl::DesktopOptions d;
  d.assetsDir = o.assetsDir;
  d.dataDir = o.dataDir;
  d.language = o.lang;
  d.fullscreen = o.fullscreen;
  d.focusSource = host::makeGameFocus;
  return engine::sdl::runDesktop(host::wobblixGame(), d);
#else
  std::fprintf(stderr, "wobblix: the desktop game is not built here; play in text with `wobblix console`\n");
  return 2;
#endif
}

}  // namespace

int runFront(int argc, char** argv) {
  // Skips the program name: for `wobblix console` the vector holds the single entry "console". The
  // views point into argv, which outlives them.
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const std::string assets = defaultAssetsDir();
  Options o;
  std::string error;
  // The language is checked only after the line has parsed, since || stops at the first failure.
  // Either step leaves its reason in `error`, so one message serves both.
  if (!parseCommandLine(args, assets, &o, &error) || !checkLanguage(o, &error)) {
    std::fprintf(stderr, "wobblix: %s\nTry 'wobblix --help' for every command and option.\n", error.c_str());
    return 2;
  }
  // Each case returns except Play, which leaves the switch for the call below it.
  switch (o.command) {
    case Command::Help:
      std::fputs(helpText(assets).c_str(), stdout);
      return 0;
    case Command::Version:
      std::fputs(versionText().c_str(), stdout);
      return 0;
    case Command::Console:
      return console(o);
    case Command::DumpLevel:
      return dumpLevelCommand(o);
    case Command::Solve:
      return solveCommand(o);
    case Command::Play:
      break;
  }
  return play(o);
}

}  // namespace wobblix::app
