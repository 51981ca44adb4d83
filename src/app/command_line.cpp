// command_line.cpp -- what `wobblix` was asked to do, read from its arguments
#include "app/command_line.h"

#include <algorithm>

#include "engine/localization.h"
#include "wobblix_version_stamp.h"

namespace wobblix::app {
namespace {

// Turns the argument list into a CommandLine in passes: help and version first, then an optional
// leading command word, then options checked against kOptions, then the remaining positional
// arguments. The parser fills a local copy and assigns *out only on success, so a failed parse
// leaves the caller's struct untouched. checkLanguage is a separate step on a parsed line, since
// it has to read the tables from the assets folder that line chose. The help text gets its
// language list through the same reader.
enum class Takes { Flag, Value };

// Gives each command its own bit, so one mask can name several: Play is 1 and Console is 2, and an
// option for both carries 3.
constexpr unsigned bit(Command c) {
  return 1U << static_cast<unsigned>(c);
}
constexpr unsigned kPlay = bit(Command::Play);
constexpr unsigned kConsole = bit(Command::Console);
constexpr unsigned kDump = bit(Command::DumpLevel);
constexpr unsigned kSolve = bit(Command::Solve);

// A row only admits an option and says whether it takes a value. Storing the value is done by the
// name comparisons at the end of the option loop, so a new option needs both.
struct OptionRule {
  std::string_view name;
  Takes takes;
  unsigned commands;  // bits of the commands that take it
};

// Every option and the commands it belongs to; the README's command table,
// the man page and the completions list the same.
constexpr OptionRule kOptions[] = {
    {"--fullscreen", Takes::Flag, kPlay},
    {"--windowed", Takes::Flag, kPlay},
    {"--lang", Takes::Value, kPlay | kConsole},
    {"--data-dir", Takes::Value, kPlay | kConsole},
    {"--assets", Takes::Value, kPlay | kConsole | kDump | kSolve},
    {"--render", Takes::Flag, kConsole},
    {"--cells", Takes::Flag, kSolve},
};

// The result opens error sentences such as "the desktop game does not take --cells", which is why
// Play gets a phrase instead of a command word. Help and Version return from the parser before any
// such sentence is built.
const char* commandName(Command c) {
  switch (c) {
    case Command::Console:
      return "console";
    case Command::DumpLevel:
      return "dump-level";
    case Command::Solve:
      return "solve";
    default:
      return "the desktop game";
  }
}

// Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on a
// literal plus a string.
std::string quoted(std::string_view s) {
  std::string q;
  q.reserve(s.size() + 2);
  q += '"';
  q.append(s);
  q += '"';
  return q;
}

}  // namespace

bool parseCommandLine(const std::vector<std::string_view>& args, const std::string& defaultAssetsDir,
                      CommandLine* out, std::string* error) {
  CommandLine c;
  c.assetsDir = defaultAssetsDir;
  // --help and --version answer whatever else the line holds, as CLI tools do.
  for (const std::string_view a : args) {
    // The scan knows nothing of option values, so `--data-dir -h` prints the help too.
    if (a == "--help" || a == "-h") {
      c.command = Command::Help;
      *out = c;
      return true;
    }
  }
  // A second loop of its own, so --help wins even when --version stands before it.
  for (const std::string_view a : args) {
    if (a == "--version") {
      c.command = Command::Version;
      *out = c;
      return true;
    }
  }

  std::size_t i = 0;
  // A command word counts only in first place. In `--lang French console` the command stays Play,
  // and "console" ends up as an unexpected argument.
  if (!args.empty() && !args[0].starts_with("-")) {
    const std::string_view cmd = args[0];
    if (cmd == "console") {
      c.command = Command::Console;
    } else if (cmd == "dump-level") {
      c.command = Command::DumpLevel;
    } else if (cmd == "solve") {
      c.command = Command::Solve;
    } else if (cmd == "help") {
      c.command = Command::Help;
      *out = c;
      return true;
    } else {
      *error = "unknown command " + quoted(cmd) + " (the commands are console, dump-level, solve and help)";
      return false;
    }
    i = 1;
  }

  std::vector<std::string_view> positional;
  for (; i < args.size(); ++i) {
    const std::string_view a = args[i];
    // Positional arguments are set aside and judged after the loop, so the level may stand on
    // either side of the options, as in `solve --cells 3`. A word like "-1" is taken for an
    // option.
    if (!a.starts_with("-")) {
      positional.push_back(a);
      continue;
    }
    const auto eq = a.find('=');
    // Without an '=' eq is npos and the whole word is the name. Only the first '=' splits, so
    // `--data-dir=a=b` yields the value "a=b".
    const std::string_view name = a.substr(0, eq);
    const OptionRule* rule = nullptr;
    for (const OptionRule& o : kOptions) {
      if (o.name == name) rule = &o;
    }
    if (rule == nullptr) {
      *error = "unknown option " + std::string(name);
      return false;
    }
    // This test relies on the command being settled before the loop starts.
    if ((rule->commands & bit(c.command)) == 0) {
      *error = std::string(commandName(c.command)) + " does not take " + std::string(name);
      return false;
    }
    std::string value;
    if (rule->takes == Takes::Flag) {
      if (eq != std::string_view::npos) {
        *error = std::string(name) + " takes no value";
        return false;
      }
    } else if (eq != std::string_view::npos) {
      value = std::string(a.substr(eq + 1));
    } else if (i + 1 < args.size()) {
      // The next argument is taken whatever it looks like, even with a leading dash, and the
      // increment keeps the loop from reading it again as an option.
      value = std::string(args[++i]);
    } else {
      *error = std::string(name) + " needs a value";
      return false;
    }
    // Catches both `--lang=` and a separate empty argument. An empty language or data folder
    // stands for "not given" in CommandLine, so letting it through would silently drop the
    // request.
    if (rule->takes == Takes::Value && value.empty()) {
      *error = std::string(name) + " needs a value, got an empty one";
      return false;
    }
    // Names are compared in full, so one assignment at most stores a value per pass, and a
    // repeated option keeps its last value.
    if (name == "--fullscreen") c.fullscreen = true;
    if (name == "--windowed") c.fullscreen = false;  // the last of the two wins
    if (name == "--lang") c.lang = value;
    if (name == "--data-dir") c.dataDir = value;
    if (name == "--assets") c.assetsDir = value;
    if (name == "--render") c.render = true;
    if (name == "--cells") c.cells = true;
  }

  const bool wantsLevel = c.command == Command::DumpLevel || c.command == Command::Solve;
  if (wantsLevel) {
    const std::string want = std::string(commandName(c.command)) + " wants a level number from 1 to 4";
    if (positional.empty()) {
      *error = want;
      return false;
    }
    const std::string_view n = positional[0];
    // Demanding exactly one character turns away "10" and "03" as well, and lets the digit be
    // converted by plain subtraction.
    if (n.size() != 1 || n[0] < '1' || n[0] > '4') {
      *error = want + ", got " + quoted(n);
      return false;
    }
    c.level = n[0] - '0';
    // With the level removed, the check below serves all commands: `solve 3 4` fails on "4", and
    // `console 3` fails on "3".
    positional.erase(positional.begin());
  }
  if (!positional.empty()) {
    *error = "unexpected argument " + quoted(positional[0]);
    return false;
  }
  *out = c;
  return true;
}

std::vector<std::string> tableLanguages(const std::string& assetsDir) {
  engine::Localization tables;
  std::string ignored;
  // The load error is dropped on purpose; callers see an empty list and treat it as "languages
  // unknown".
  if (!tables.loadFile(assetsDir + "/localization.json", &ignored)) return {};
  return tables.languages();
}

bool checkLanguage(const CommandLine& c, std::string* error) {
  if (c.command != Command::Play && c.command != Command::Console) return true;
  if (c.lang.empty()) return true;
  const std::vector<std::string> languages = tableLanguages(c.assetsDir);
  // An empty list passes, because unreadable tables cannot prove the name wrong. Otherwise the
  // match is exact, letter case included.
  if (languages.empty() || std::find(languages.begin(), languages.end(), c.lang) != languages.end()) {
    return true;
  }
  std::string list;
  for (const std::string& l : languages) list += (list.empty() ? "" : ", ") + l;
  *error = "--lang " + quoted(c.lang) + " is not in the localization tables; they have " + list;
  return false;
}

// The languages come from the default assets folder; an --assets on the same line has no
// influence, since the parser returns for help before it reads options.
std::string helpText(const std::string& defaultAssetsDir) {
  std::string languages;
  for (const std::string& l : tableLanguages(defaultAssetsDir))
    languages += (languages.empty() ? "" : ", ") + l;
  if (languages.empty()) languages = "as the tables name them";
  // The commands and options below are written out by hand, not generated from kOptions, so a
  // change to the table has to be repeated here.
  return "usage: wobblix [--fullscreen | --windowed] [--lang NAME] [--data-dir DIR] [--assets DIR]\n"
         "       wobblix console [--render] [--lang NAME] [--data-dir DIR] [--assets DIR]\n"
         "       wobblix dump-level N [--assets DIR]\n"
         "       wobblix solve N [--cells] [--assets DIR]\n"
         "       wobblix help | --help | -h | --version\n"
         "\n"
         "Commands:\n"
         "  (none)          the desktop game (needs a display; F11 toggles full screen)\n"
         "  console         the game in text: one command per line on standard input,\n"
         "                  one answer line each (press, tap, touch, frame, back, state, look, quit)\n"
         "  dump-level N    level N (1 to 4) as built, as one JSON document\n"
         "  solve N         every state of level N (1 to 4) through the real game, as JSON:\n"
         "                  whether it can be won, a shortest win, dead ends, hint coverage\n"
         "  help            this text\n"
         "\n"
         "Options:\n"
         "  --fullscreen    start the desktop game full screen\n"
         "  --windowed      start the desktop game in a window (the default)\n"
         "  --lang NAME     the language of the texts, one the tables have:\n"
         "                  " +
         languages +
         "\n"
         "                  (default: the one last chosen with the flag, else English)\n"
         "  --data-dir DIR  keep settings and progress in DIR (default: the user's data\n"
         "                  folder; the console keeps them in memory)\n"
         "  --assets DIR    the game's layout, texts and art (default: " +
         defaultAssetsDir +
         ")\n"
         "  --render        console: draw offscreen on the desktop backend, no display\n"
         "                  needed; adds `shot FILE`, which saves the frame as a PNG\n"
         "  --cells         solve: also the shortest way into each cell\n"
         "  -h, --help      this text\n"
         "  --version       the version, and the commit when built from a git clone\n"
         "An option's value may also follow an '=' (--lang=French).\n"
         "\n"
         "Examples:\n"
         "  wobblix --fullscreen --lang French\n"
         "  printf 'press BtnPlay\\npress BtnStartLvl1\\nframe 1\\nlook\\n' | wobblix console\n"
         "  wobblix dump-level 2 > level2.json\n"
         "  wobblix solve 3 --cells\n"
         "\n"
         "Exit status: 0 done; 1 the game could not start or a console command answered\n"
         "an error; 2 a wrong command line (unknown command or option, a missing or bad\n"
         "value) or assets the tools could not load.\n";
}

std::string versionText() {
  std::string s = std::string("wobblix ") + WOBBLIX_VERSION;
  // An empty commit text still has its terminating zero to test, and the parenthesis is then left
  // out.
  if (WOBBLIX_COMMIT[0] != '\0') s += std::string(" (commit ") + WOBBLIX_COMMIT + ")";
  return s + "\n";
}

}  // namespace wobblix::app
