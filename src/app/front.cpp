// front.cpp -- the command-line front: the desktop game, the console, tools
#include "app/front.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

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

constexpr const char* kUsage =
    "usage: wobblix                      play (needs a display)\n"
    "       wobblix console [--data-dir DIR] [--lang NAME] [--assets DIR]\n"
    "                                    play in text, one command per line\n"
    "       wobblix dump-level N         level N (1-4) as JSON\n"
    "       wobblix solve N [--cells]    every state of level N: winnable, dead ends, hints\n"
    "                                    (--cells: and the shortest way into each cell)\n";

struct Options {
  std::string dataDir;
  std::string lang = "English";
  std::string assetsDir = WOBBLIX_ASSETS_DIR;
  bool render = false;
};

// Reads the options shared by the fronts; returns false (after saying why) on a bad one.
bool parseOptions(const std::vector<std::string_view>& args, Options* o) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view a = args[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "wobblix: %.*s needs a value\n", static_cast<int>(a.size()), a.data());
        return false;
      }
      *out = std::string(args[++i]);
      return true;
    };
    if (a == "--data-dir") {
      if (!value(&o->dataDir)) return false;
    } else if (a == "--lang") {
      if (!value(&o->lang)) return false;
    } else if (a == "--assets") {
      if (!value(&o->assetsDir)) return false;
    } else if (a == "--render") {
      o->render = true;
    } else {
      std::fprintf(stderr, "wobblix: unknown option %.*s\n%s", static_cast<int>(a.size()), a.data(), kUsage);
      return false;
    }
  }
  return true;
}

class HeadlessHost final : public ConsoleHost {
 public:
  explicit HeadlessHost(std::unique_ptr<host::HeadlessGame> g) : game_(std::move(g)) {}
  MainScript& game() override { return game_->game(); }
  void frame(float seconds) override { game_->frame(seconds); }
  void pressBack() override { game_->pressBack(); }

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
  bool shot(const std::string& path, std::string* error) override { return game_->shot(path, error); }

 private:
  std::unique_ptr<host::SdlGame> game_;
};

std::unique_ptr<host::SdlGame> startRendering(const Options& o) {
  engine::sdl::SdlGameOptions so;
  so.assetsDir = o.assetsDir;
  so.dataDir = o.dataDir;
  so.memoryStore = o.dataDir.empty();
  so.language = o.lang;
  so.offscreen = true;
  so.openUrls = false;
  so.echoLog = false;
  std::string error;
  auto game = host::SdlGame::create(so, &error);
  if (!game) std::fprintf(stderr, "wobblix: %s\n", error.c_str());
  return game;
}
#endif

std::unique_ptr<host::HeadlessGame> startHeadless(const Options& o) {
  engine::GameOptions go;
  go.assetsDir = o.assetsDir;
  go.dataDir = o.dataDir;
  go.language = o.lang;
  std::string error;
  auto game = host::HeadlessGame::create(go, &error);
  if (!game) std::fprintf(stderr, "wobblix: %s\n", error.c_str());
  return game;
}

int console(const std::vector<std::string_view>& args) {
  Options o;
  if (!parseOptions(args, &o)) return 2;
  if (o.render) {
#ifdef WOBBLIX_HAVE_SDL
    auto game = startRendering(o);
    if (!game) return 2;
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

int dumpLevelCommand(const std::vector<std::string_view>& args) {
  if (args.empty() || args[0].size() != 1 || args[0][0] < '1' || args[0][0] > '4') {
    std::fprintf(stderr, "wobblix: dump-level wants a level number from 1 to 4\n");
    return 2;
  }
  const int lvl = args[0][0] - '0';
  Options o;
  if (!parseOptions({args.begin() + 1, args.end()}, &o)) return 2;
  auto game = startHeadless(o);
  if (!game) return 2;
  std::cout << dumpLevel(game->game(), lvl).dump(1) << '\n';
  return 0;
}

int solveCommand(const std::vector<std::string_view>& args) {
  if (args.empty() || args[0].size() != 1 || args[0][0] < '1' || args[0][0] > '4') {
    std::fprintf(stderr, "wobblix: solve wants a level number from 1 to 4\n");
    return 2;
  }
  std::vector<std::string_view> rest(args.begin() + 1, args.end());
  const bool cellPaths = std::erase(rest, std::string_view("--cells")) > 0;
  Options o;
  if (!parseOptions(rest, &o)) return 2;
  SolveOptions so;
  so.assetsDir = o.assetsDir;
  so.cellPaths = cellPaths;
  so.progress = [](std::string_view line) {
    std::fprintf(stderr, "wobblix %.*s\n", static_cast<int>(line.size()), line.data());
  };
  std::string error;
  const auto doc = solveLevel(args[0][0] - '0', so, &error);
  if (!doc) {
    std::fprintf(stderr, "wobblix: %s\n", error.c_str());
    return 2;
  }
  std::cout << doc->dump(1) << '\n';
  return 0;
}

int play(const std::vector<std::string_view>& args) {
  Options o;
  if (!parseOptions(args, &o)) return 2;
#ifdef WOBBLIX_HAVE_SDL
  engine::sdl::DesktopOptions d;
  d.assetsDir = o.assetsDir;
  d.dataDir = o.dataDir;
  d.language = o.lang;
  return engine::sdl::runDesktop(host::wobblixGame(), d);
#else
  std::fprintf(stderr, "wobblix: the desktop game is not built here; play in text with `wobblix console`\n");
  return 2;
#endif
}

}  // namespace

int runFront(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  if (args.empty() || args[0].starts_with("--")) return play(args);
  const std::string_view cmd = args[0];
  const std::vector<std::string_view> rest(args.begin() + 1, args.end());
  if (cmd == "console") return console(rest);
  if (cmd == "dump-level") return dumpLevelCommand(rest);
  if (cmd == "solve") return solveCommand(rest);
  if (cmd == "help" || cmd == "-h") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  std::fprintf(stderr, "wobblix: unknown command %.*s\n%s", static_cast<int>(cmd.size()), cmd.data(), kUsage);
  return 2;
}

}  // namespace wobblix::app
