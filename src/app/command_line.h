// command_line.h -- what `wobblix` was asked to do, read from its arguments
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace wobblix::app {

enum class Command { Play, Console, DumpLevel, Solve, Help, Version };

struct CommandLine {
  Command command = Command::Play;
  std::string dataDir;    // empty: the user's data folder (the console: in memory)
  std::string lang{};     // empty: the one chosen last time in the game, else English
  std::string assetsDir;  // the default unless --assets
  bool render = false;    // console --render
  bool fullscreen = false;
  bool cells = false;  // solve --cells
  int level = 0;       // dump-level and solve: 1 to 4
};

// Reads the arguments after the program name. Every command takes only its
// own options; `--help`/`-h` and `--version` win wherever they stand; an
// option's value may follow as the next argument or after '='. On a fault
// returns false and sets *error to one line saying what is wrong; the caller
// exits with status 2.
bool parseCommandLine(const std::vector<std::string_view>& args, const std::string& defaultAssetsDir,
                      CommandLine* out, std::string* error);

// The languages of the localization tables in assetsDir, in their order;
// empty when the tables cannot be read (the game then says why itself).
std::vector<std::string> tableLanguages(const std::string& assetsDir);

// False, with *error naming the language and listing the tables' ones, when
// the command line asks for a language the tables do not have.
bool checkLanguage(const CommandLine& c, std::string* error);

// `wobblix --help`: every command and option with examples; names the
// default assets folder and the tables' languages.
std::string helpText(const std::string& defaultAssetsDir);

// `wobblix --version`: "wobblix VERSION", and " (commit HASH)" when built
// from a git clone.
std::string versionText();

}  // namespace wobblix::app
