// app_front_test.cpp -- the command line explains itself and refuses what it
// cannot do, as the real executable answers a user
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Finished {
  int status = -1;
  std::string out;
  std::string err;
};

std::string slurp(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs `wobblix ARGS` with no display and empty input.
Finished wobblix(const std::string& args) {
  const auto dir = std::filesystem::temp_directory_path() / ("wobblix-front-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER '" +
                          std::string(WOBBLIX_BINARY) + "' " + args + " </dev/null >'" +
                          (dir / "out").string() + "' 2>'" + (dir / "err").string() + "'";
  Finished r;
  const int raw = std::system(cmd.c_str());
  r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  r.out = slurp(dir / "out");
  r.err = slurp(dir / "err");
  std::filesystem::remove_all(dir);
  return r;
}

TEST(CommandLine, HelpNamesEveryCommandAndOption) {
  for (const char* asked : {"--help", "-h", "help", "console --help", "solve 9 --help"}) {
    SCOPED_TRACE(asked);
    const Finished r = wobblix(asked);
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.empty()) << r.err;
    for (const char* word : {"usage: wobblix", "console", "dump-level N", "solve N", "--fullscreen",
                             "--windowed", "--lang NAME", "--data-dir DIR", "--assets DIR", "--render",
                             "--cells", "--version", "Examples:", "English, Russian"}) {
      EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
  }
}

TEST(CommandLine, VersionIsTheProjectsAndTheCommitsFromAClone) {
  const Finished r = wobblix("--version");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out.rfind(std::string("wobblix ") + WOBBLIX_VERSION_EXPECTED, 0), 0U) << r.out;
  if (std::filesystem::exists(std::string(WOBBLIX_SOURCE_DIR) + "/.git")) {
    EXPECT_NE(r.out.find("(commit "), std::string::npos) << r.out;
  }
}

TEST(CommandLine, RefusesWhatItCannotDoWithStatusTwo) {
  struct Case {
    const char* args;
    const char* says;
  };
  const Case cases[] = {
      {"bogus", "unknown command \"bogus\""},
      {"--bogus", "unknown option --bogus"},
      {"console --frobnicate", "unknown option --frobnicate"},
      {"console --fullscreen", "console does not take --fullscreen"},
      {"dump-level 2 --lang French", "dump-level does not take --lang"},
      {"console --lang", "--lang needs a value"},
      {"--assets=", "--assets needs a value"},
      {"console --render=yes", "--render takes no value"},
      {"console --lang Klingon",
       "\"Klingon\" is not in the localization tables; they have English, Russian, Spain, French, China, "
       "Japan, "
       "Korean"},
      {"--lang=english", "they have English,"},
      {"dump-level", "dump-level wants a level number from 1 to 4"},
      {"dump-level 0", "from 1 to 4, got \"0\""},
      {"dump-level 5", "from 1 to 4, got \"5\""},
      {"solve 12", "solve wants a level number from 1 to 4, got \"12\""},
      {"solve x --cells", "got \"x\""},
      {"solve 1 2", "unexpected argument \"2\""},
      {"console extra", "unexpected argument \"extra\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const Finished r = wobblix(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.out.empty()) << r.out;
    EXPECT_EQ(r.err.rfind("wobblix: ", 0), 0U) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("wobblix --help"), std::string::npos) << "points at the help";
  }
}

TEST(CommandLine, AcceptsWhatTheHelpOffers) {
  // A known language plays on; an option's value may follow '='.
  for (const char* args :
       {"console --lang French", "console --lang=Korean", "console --render --lang Russian"}) {
    SCOPED_TRACE(args);
    const Finished r = wobblix(args);
    EXPECT_EQ(r.status, 0) << r.err;
  }
  // The desktop flags reach the desktop game, which without a display says
  // so (status 1), not a command-line fault.
  for (const char* args : {"--fullscreen", "--windowed", "--fullscreen --windowed --lang Spain"}) {
    SCOPED_TRACE(args);
    const Finished r = wobblix(args);
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("wobblix console"), std::string::npos) << r.err;
  }
}

#ifdef WOBBLIX_HAVE_SDL
// The desktop game on the offscreen driver, stopped as a window manager
// would close it once its first frame is up; the trace says how the window
// was opened.
TEST(CommandLine, FullscreenAndWindowedReachTheWindow) {
  const auto dir = std::filesystem::temp_directory_path() / ("wobblix-window-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  struct Case {
    const char* flags;
    const char* opened;
  };
  for (const Case& c : {Case{"--fullscreen", "full screen"}, Case{"", "windowed"},
                        Case{"--fullscreen --windowed", "windowed"}}) {
    SCOPED_TRACE(c.flags);
    const std::string err = (dir / "err").string();
    // The last case's trace must not pass for this one's before the new
    // game's redirection has emptied it.
    std::filesystem::remove(err);
    const std::string script = (dir / "run.sh").string();
    std::ofstream(script) << "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy WOBBLIX_TRACE=1 '"
                          << WOBBLIX_BINARY << "' " << c.flags << " --data-dir '" << dir.string() << "' 2>'"
                          << err << "' </dev/null &\np=$!\nfor i in $(seq 400); do grep -q 'first frame' '"
                          << err << "' && break; sleep 0.05; done\nkill $p\nwait $p\n";
    const int raw = std::system(("bash '" + script + "'").c_str());
    EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << raw;
    const std::string trace = slurp(err);
    EXPECT_NE(trace.find(std::string("renderer, ") + c.opened + ","), std::string::npos) << trace;
  }
  std::filesystem::remove_all(dir);
}
#endif

}  // namespace

namespace {

// The console keeps the log to itself, but a settings file it had to set
// aside is said on standard error, by both of its backends.
TEST(CommandLine, TheConsoleSaysOnStandardErrorThatTheSettingsWereSetAside) {
  for (const char* render : {"", " --render"}) {
    SCOPED_TRACE(render[0] != '\0' ? "rendering console" : "console");
    const auto data =
        std::filesystem::temp_directory_path() / ("wobblix-front-data-" + std::to_string(getpid()));
    std::filesystem::create_directories(data);
    std::ofstream(data / "settings.json", std::ios::binary)
        << std::string("{\"Lvl1\": 1}\0{\"Lvl2\": 1}", 23);
    const Finished r = wobblix("console --data-dir '" + data.string() + "'" + render);
    std::filesystem::remove_all(data);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(
        r.err.find("wobblix: settings: " + (data / "settings.json").string() + " was unreadable or corrupt"),
        std::string::npos)
        << r.err;
  }
}

}  // namespace
