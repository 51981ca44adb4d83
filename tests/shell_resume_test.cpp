// shell_resume_test.cpp -- the level in progress: a stop anywhere, a continue, bad saves, fresh starts
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/memory_documents.h"
#include "engine_test_util.h"
#include "game/level_state.h"
#include "host/headless_game.h"
#include "shell/resume_file.h"
#include "tools/console.h"
#include "tools/solver.h"

namespace wobblix {
namespace {

namespace fs = std::filesystem;
using engine::testing::readText;
using engine::testing::TempDir;
using engine::testing::writeText;

// Drives a headless game through the same text commands the console takes. The tests make one on a
// data folder to open the game there and destroy it to end the game cleanly, so two of them in
// turn on one folder act as a stop and a restart.
class Host final : public tools::ConsoleHost {
 public:
  explicit Host(const std::string& dataDir) {
    engine::GameOptions options;
    options.dataDir = dataDir;
    std::string error;
    game_ = host::HeadlessGame::create(options, &error);
    EXPECT_TRUE(game_) << error;
  }
  MainScript& game() override { return game_->game(); }
  void frame(float seconds) override { game_->frame(seconds); }
  void pressBack() override { game_->pressBack(); }
  engine::GameHost* gameHost() override { return &game_->host(); }
  host::HeadlessGame& headless() { return *game_; }

  // Runs one console command and leaves the files settled before it returns. ASSERT_FALSE returns
  // from this function alone, so after a failed command the test is marked as failed but the
  // caller goes on.
  void run(const std::string& command) {
    bool failed = false;
    const std::string answer = tools::consoleCommand(*this, command, &failed);
    ASSERT_FALSE(failed) << command << ": " << answer;
    // Saves are finished off the game's thread; the file is looked at next.
    if (platform::Documents* docs = game_->system().documents()) docs->flush();
  }
  // Marks the levels before this one as won, then starts it from the menu: start(3) sets Lvl1 and
  // Lvl2, start(1) sets nothing. The level's own key stays untouched, so a later 1 in it can only
  // come from a win.
  void start(int level) {
    for (int n = 1; n < level; ++n) game_->store().setInt("Lvl" + std::to_string(n), 1);
    run("press BtnPlay");
    run("press BtnStartLvl" + std::to_string(level));
  }
  // The null check must come first, as the other two go through the objects. Both the button and
  // the menu have to be showing for Continue to count as offered.
  [[nodiscard]] bool continueOffered() {
    return game().BtnContinueObj != nullptr && game().BtnContinueObj->shown() &&
           game().GUI_Sprite_Menu->shownInTree();
  }

 private:
  std::unique_ptr<host::HeadlessGame> game_;
};

// The taps and waits of a shortest win, as the solver finds it.
const std::vector<std::string>& winningRun(int level) {
  // Kept for the whole process, so each level is solved once however many tests ask. A std::map
  // never moves its elements, so the reference returned for one level stays good while others are
  // added.
  static std::map<int, std::vector<std::string>> runs;
  auto& run = runs[level];
  // An empty run means not solved yet, so a failed solve is tried again at the next call.
  if (run.empty()) {
    tools::SolveOptions options;
    options.restoreChecks = 0;
    options.hints = false;
    std::string error;
    const auto doc = tools::solveLevel(level, options, &error);
    EXPECT_TRUE(doc) << error;
    // The list holds console commands such as "tap Btns[0]", ready to be passed to Host::run as
    // they are.
    if (doc) run = (*doc)["shortest"].get<std::vector<std::string>>();
  }
  return run;
}

// Level 1's first moves, from the start of a shortest win: a few screens in,
// with the next button and the first pick-up.
const std::vector<std::string> kLevel1Opening = {
    "frame 0.5", "tap Btns[0]", "frame 0.5", "tap Btns[0]", "frame 0.5",   "tap Btns[0]",
    "frame 0.5", "tap Btns[0]", "frame 0.5", "tap Btns[0]", "tap Btns[1]", "tap BtnPickUp",
};

// An absent file gives nullopt and not an empty string, so comparisons can tell "never saved" from
// "saved as nothing".
std::optional<std::string> fileText(const std::string& path) {
  if (!fs::exists(path)) return std::nullopt;
  return readText(path);
}

std::vector<std::string> asideFiles(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    // rfind with position 0 matches at the start of the name alone, so this is a prefix test. The
    // full path is collected, because callers open the file and look for its path in the log.
    if (name.rfind("resume.json.corrupt-", 0) == 0) out.push_back(e.path().string());
  }
  return out;
}

// ---------------------------------------------------------------- a stop, then Continue

// One uninterrupted run of a level's win: the state after each command, and
// the saved file after it.
struct Reference {
  // The three lists run in parallel: states[i] and saves[i] are what holds after commands[i]. An
  // entry of saves is nullopt as long as no file exists.
  std::vector<std::string> commands;
  std::vector<LevelState> states;
  std::vector<std::optional<std::string>> saves;
};

// Plays the solver's win in one go and records what the stopped and killed runs are compared with.
Reference playUninterrupted(int level) {
  Reference r;
  r.commands = winningRun(level);
  TempDir dir;
  Host h(dir.path());
  h.start(level);
  const std::string save = dir.file("resume.json");
  for (const std::string& c : r.commands) {
    // Read before the command, so that the frame check below can compare the file on both sides of
    // it. Host::run flushes the documents, so neither reading races with a write.
    const std::optional<std::string> before = fileText(save);
    h.run(c);
    r.states.push_back(captureLevel(h.game()));
    r.saves.push_back(fileText(save));
    // Time alone is no move: a frame never writes.
    if (c.rfind("frame", 0) == 0) {
      // Compares the optionals, so a frame may neither change the file nor create or remove it.
      EXPECT_EQ(r.saves.back(), before) << c;
    }
  }
  // Guards the reference itself: if this run did not win, the tests that replay its commands would
  // prove nothing.
  EXPECT_EQ(h.headless().store().getInt("Lvl" + std::to_string(level)), 1) << "the run does not win";
  return r;
}

// The parameter is the number of the level to play.
class StopAndContinue : public ::testing::TestWithParam<int> {};

// For each cut the level is played up to it, the game is ended, and a second game on the same
// folder continues. From there the state must match the uninterrupted run after every remaining
// command, up to the win.
TEST_P(StopAndContinue, AContinuedLevelGoesOnAsIfNeverStoppedAndCanBeWon) {
  const int level = GetParam();
  const Reference ref = playUninterrupted(level);
  ASSERT_FALSE(ref.commands.empty());
  const std::size_t n = ref.commands.size();
  // Stops right after a move, early, half way and late in the level.
  std::vector<std::size_t> cuts;
  // A cut k means that commands 0 to k - 1 have run. With the 12 commands of kLevel1Opening the
  // wanted cuts are 3, 6 and 9.
  for (std::size_t want : {n / 4, n / 2, (3 * n) / 4}) {
    // Moves on until the last command run is a tap, as frames write no save. In that example 3
    // becomes 4, 6 stays, since command 5 is a tap, and 9 becomes 10. The bound n - 1 keeps at
    // least one command for the continued game.
    std::size_t k = want;
    while (k < n - 1 && ref.commands[k - 1].rfind("tap", 0) != 0) ++k;
    cuts.push_back(k);
  }
  for (const std::size_t k : cuts) {
    SCOPED_TRACE("stopped after command " + std::to_string(k) + " (" + ref.commands[k - 1] + ")");
    TempDir dir;
    {
      // The block bounds the first game's life: it must be gone before the second one opens the
      // same folder.
      Host first(dir.path());
      first.start(level);
      for (std::size_t i = 0; i < k; ++i) first.run(ref.commands[i]);
    }  // the game ends cleanly here
    // Ending the game must leave the file exactly as the last move wrote it.
    ASSERT_EQ(fileText(dir.file("resume.json")), ref.saves[k - 1]);

    Host again(dir.path());
    ASSERT_TRUE(again.continueOffered());
    again.run("press BtnContinue");
    EXPECT_EQ(again.game().CurrentLvl, level);
    EXPECT_FALSE(again.game().GUI_Sprite_Menu->shown());
    // Checked before any further command, so a fault in restoring is told apart from one that
    // shows up only in later play.
    ASSERT_TRUE(captureLevel(again.game()) == ref.states[k - 1]);
    for (std::size_t i = k; i < n; ++i) {
      again.run(ref.commands[i]);
      // Stops at the first command where the runs part, since every later difference would follow
      // from that one.
      ASSERT_TRUE(captureLevel(again.game()) == ref.states[i])
          << "after " << ref.commands[i] << " (" << i << ")";
    }
    EXPECT_EQ(again.headless().store().getInt("Lvl" + std::to_string(level)), 1);
    EXPECT_FALSE(fs::exists(dir.file("resume.json"))) << "a won level leaves nothing to continue";
  }
}

// Under the sanitizers the solver takes minutes to find level 3's win.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kStopLevels[] = {1, 2};
#else
constexpr int kStopLevels[] = {1, 2, 3};
#endif
// The lambda names the cases Level1, Level2 and so on in place of the default indices, so one
// level can be picked with a test filter.
INSTANTIATE_TEST_SUITE_P(Levels, StopAndContinue, ::testing::ValuesIn(kStopLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

// A plain TEST, so it runs once under the suite name StopAndContinue, while the parameterised
// cases above run under Levels/StopAndContinue.
TEST(StopAndContinue, TheContinuedScreenIsTheOneLeft) {
  // Level 2 half way: the inventory, the bubble and the music.
  const Reference ref = playUninterrupted(2);
  const std::size_t n = ref.commands.size();
  // As in the test above, k moves on from half way until the last command run is a tap, so the
  // stop falls right after a move.
  std::size_t k = n / 2;
  while (ref.commands[k - 1].rfind("tap", 0) != 0) ++k;
  TempDir dir;
  std::string before;
  {
    Host first(dir.path());
    first.start(2);
    for (std::size_t i = 0; i < k; ++i) first.run(ref.commands[i]);
    // Taken while the first game is still alive. It is plain text, so it outlives that game and
    // can be compared with the second one's.
    before = tools::consoleLook(first);
  }
  Host again(dir.path());
  again.run("press BtnContinue");
  // Compared straight after Continue, before a frame passes, so the screen must be right at once
  // and not settle into place later.
  EXPECT_EQ(tools::consoleLook(again), before);
  MainScript& g = again.game();
  EXPECT_EQ(g.musNext, g.mus2) << "the level's own music follows";
  EXPECT_TRUE(g.fadeMusic);
  // The lookup gives a pointer that may be null, so it is asserted before the texture name is read
  // through it.
  const Cell* cell = g.CellsDic.find(g.CurrCell);
  ASSERT_NE(cell, nullptr);
  ASSERT_NE(g.T1->texture(), nullptr);
  EXPECT_EQ(g.T1->texture()->name(), cell->texture.str());
  EXPECT_EQ(g.T2->texture()->name(), cell->texture.str());
}

// ---------------------------------------------------------------- killed at any instant

// The console on a data folder, fed one command at a time, killed at a
// random moment. Whatever the moment, the folder holds a save the
// uninterrupted run wrote (or none yet), and whole settings.
TEST(StopAndContinue, AKillAtAnyMomentLeavesASaveThatContinuesToTheWin) {
  const int level = 2;
  const Reference ref = playUninterrupted(level);
  // The child process is driven through its standard input alone, so the two menu commands that
  // Host::start would issue have to stand in front of the level's own.
  std::vector<std::string> script = {"press BtnPlay", "press BtnStartLvl2"};
  script.insert(script.end(), ref.commands.begin(), ref.commands.end());

  // A new seed for every run, put in the trace so that a failure tells which kill points were
  // drawn. The exact instant of the kill still depends on the machine's timing.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int continued = 0;
  for (int round = 0; round < 12; ++round) {
    TempDir dir;
    // Does for the child what Host::start does through the store: level 2 can be started because
    // level 1 counts as won.
    writeText(dir.file("settings.json"), "{\"Lvl1\": 1}");
    // in carries commands to the child and out carries its answers back. In each pair index 0 is
    // the reading end and index 1 the writing end.
    int in[2];
    int out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // The child only rewires its descriptors and becomes the console. If execl fails, _exit leaves
    // at once without running the exit handlers and stream flushes copied from the test process.
    if (child == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
      // Standard error is thrown away, so that only what the console prints on standard output
      // reaches the pipe the parent counts lines on.
      const int null = ::open("/dev/null", O_WRONLY);
      ::dup2(null, 2);
      ::close(in[1]);
      ::close(out[0]);
      ::execl(WOBBLIX_BINARY, WOBBLIX_BINARY, "console", "--data-dir", dir.path().c_str(),
              static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    ::signal(SIGPIPE, SIG_IGN);
    // Each command waits for the answer to the one before, so that the kill
    // falls among the moves, not into the start-up.
    // Saves reach the disk on a thread of their own, and on a busy disk a
    // whole run can be answered before the first one lands. So the first
    // round falls in the middle of the level and waits for a save to be
    // there before it kills: at least one round continues, however slow
    // the disk.
    const bool waitForSave = round == 0;
    // The number of commands sent before the kill, with both ends of the range possible. For a
    // script of 42 lines the first round draws from 10 to 31 and the later ones from 1 to 42.
    const std::size_t killAt =
        waitForSave
            ? std::uniform_int_distribution<std::size_t>(script.size() / 4, (3 * script.size()) / 4)(random)
            : std::uniform_int_distribution<std::size_t>(1, script.size())(random);
    for (std::size_t i = 0; i < killAt; ++i) {
      const std::string line = script[i] + "\n";
      // With SIGPIPE ignored, writing to a child that has already ended returns -1 and ends the
      // loop, where the signal would have ended the whole test process.
      if (::write(in[1], line.data(), line.size()) < 0) break;
      // The last command is sent but its answer is not awaited, so the kill can fall before,
      // during or after the work it causes.
      if (i + 1 == killAt) break;
      char c = 0;
      // One line is taken as one answer. Reading byte by byte never takes more than that line, and
      // the end of the stream also ends the loop.
      while (::read(out[0], &c, 1) == 1 && c != '\n') {
      }
    }
    // Used in the first round only: polls once a millisecond, up to 30000 times, so a save that
    // never comes costs about half a minute and not a hang.
    for (int wait = 0; waitForSave && wait < 30000 && !fs::exists(dir.file("resume.json")); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Up to 1.5 milliseconds more, so that the kill lands at different points of the last
    // command's work.
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(random)));
    ::kill(child, SIGKILL);
    // Waiting for the child makes sure it is gone before its folder is read and opened by another
    // game.
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(in[1]);
    ::close(out[0]);

    SCOPED_TRACE("round " + std::to_string(round) + ", killed near command " + std::to_string(killAt));
    const std::string settings = readText(dir.file("settings.json"));
    EXPECT_NE(settings.find("\"Lvl1\": 1"), std::string::npos) << settings;
    const std::optional<std::string> save = fileText(dir.file("resume.json"));
    // The size of the list stands for "not found". The search ends at the first match, and a file
    // that matches no entry, such as a half-written one, fails the assertion.
    std::size_t at = ref.saves.size();
    if (save) {
      for (std::size_t i = 0; i < ref.saves.size() && at == ref.saves.size(); ++i) {
        if (ref.saves[i] == save) at = i;
      }
      ASSERT_LT(at, ref.saves.size()) << "a save the uninterrupted run never wrote: " << *save;
    }

    Host again(dir.path());
    // Had the new game found the save unreadable, it would have renamed it, so an empty list shows
    // that it was accepted.
    EXPECT_TRUE(asideFiles(dir.path()).empty());
    EXPECT_EQ(again.continueOffered(), save.has_value());
    // Index of the first command still to be run; it stays 0 when there is no save and the level
    // starts over.
    std::size_t from = 0;
    if (save) {
      again.run("press BtnContinue");
      // The first command that saved this file, and the states after it.
      while (at > 0 && ref.saves[at - 1] == ref.saves[at]) --at;
      std::string why;
      const std::optional<LevelState> saved = decodeResume(*save, &why);
      ASSERT_TRUE(saved) << why;
      // Compared with the decoded file and not with the reference states, because frames played
      // after the save change the state without writing it.
      ASSERT_TRUE(captureLevel(again.game()) == *saved);
      // Goes on right after the command that wrote the save. If that was command 5, play resumes
      // at command 6, and whatever the killed game did after the save is played again.
      from = at + 1;
      ++continued;
    } else {
      again.start(level);
    }
    for (std::size_t i = from; i < ref.commands.size(); ++i) again.run(ref.commands[i]);
    EXPECT_EQ(again.headless().store().getInt("Lvl2"), 1) << "the continued level cannot be won";
  }
  // Without this, a run in which every round restarted the level would pass without testing
  // Continue.
  EXPECT_GT(continued, 0) << "no kill fell after the first move";
}

// ---------------------------------------------------------------- bad saves

// A real save of level 1, a few moves in.
std::string aSave() {
  TempDir dir;
  Host h(dir.path());
  h.start(1);
  for (const std::string& c : kLevel1Opening) h.run(c);
  return readText(dir.file("resume.json"));
}

// Replaces the first occurrence only. A pattern that is not there fails the test and returns the
// text unchanged, so a change in the save's format cannot quietly turn a bad save into a good one.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct BadSave {
  const char* name;
  // A plain function pointer is enough, as the lambdas in the table capture nothing. It gets a
  // good save and returns the spoiled one.
  std::string (*make)(const std::string& good);
  const char* why;  // a part of the log line
};

// The text edits depend on the exact compact form of the save, such as "bomb":-1 without spaces.
// CellGone, for example, puts a 9 in front of the cell's name, so "000-1" would become "9000-1".
// Strings with zero bytes inside are given an explicit length, since otherwise they would end at
// the first zero.
const BadSave kBadSaves[] = {
    {"Empty", [](const std::string&) { return std::string(); }, "empty"},
    {"Truncated", [](const std::string& s) { return s.substr(0, s.size() / 2); }, "cut short"},
    {"Garbage", [](const std::string&) { return std::string("\x89PNG\r\n\x1a\n\0\0", 10); }, "not JSON"},
    {"TrailingBytes", [](const std::string& s) { return s + std::string("\0{}", 3); }, "not JSON"},
    {"NotAnObject", [](const std::string&) { return std::string("[1, 2]"); }, "not a JSON object"},
    {"NoFormat", [](const std::string& s) { return replaced(s, "\"format\":1,", ""); }, "no \"format\""},
    {"FutureFormat", [](const std::string& s) { return replaced(s, "\"format\":1", "\"format\":2"); },
     "newer than this build"},
    {"MissingKey", [](const std::string& s) { return replaced(s, ",\"bomb\":-1", ""); }, "no \"bomb\""},
    {"UnknownKey", [](const std::string& s) { return replaced(s, "\"bomb\":-1", "\"bomb\":-1,\"extra\":0"); },
     "unknown key"},
    {"WrongType", [](const std::string& s) { return replaced(s, "\"level\":1", "\"level\":\"1\""); },
     "not an integer"},
    {"HugeNumber",
     [](const std::string& s) { return replaced(s, "\"bomb\":-1", "\"bomb\":18446744073709551615"); },
     "out of range"},
    {"NoSuchLevel", [](const std::string& s) { return replaced(s, "\"level\":1", "\"level\":7"); },
     "no level 7"},
    {"CellGone", [](const std::string& s) { return replaced(s, "\"cell\":\"", "\"cell\":\"9"); }, "a cell"},
    {"FlagGone", [](const std::string& s) { return replaced(s, "одел рубашку", "надел рубашку"); }, "a flag"},
    {"ItemGone",
     [](const std::string& s) {
       // Decoding, changing and encoding gives a save that is well formed throughout and fails
       // only because the level has no such item.
       LevelState st = *decodeResume(s, nullptr);
       st.items.push_back("1-арбуз");
       return encodeResume(st);
     },
     "an item \"1-арбуз\""},
    {"ClockerGone",
     [](const std::string& s) {
       // The same way as for the item above: the entry has the right shape, so only a check
       // against the level's own data can refuse it.
       LevelState st = *decodeResume(s, nullptr);
       st.ticks.emplace_back("000-1", 2);  // a cell without a clocker
       return encodeResume(st);
     },
     "clocker"},
    {"KeyPointGone",
     [](const std::string& s) { return replaced(s, "\"keyPoints\":[[\"", "\"keyPoints\":[[\"x"); },
     "a key point"},
    {"BombOutOfRange", [](const std::string& s) { return replaced(s, "\"bomb\":-1", "\"bomb\":99"); },
     "out of range"},
};

class BadSaves : public ::testing::TestWithParam<BadSave> {};

// Opens a game on a folder with one spoiled save and a settings file. The save must be moved aside
// unchanged and reported in a single log line, Continue must not be offered, the settings must
// survive, and the game must be able to save again.
TEST_P(BadSaves, AreSetAsideWithOneLineAndCostNothingElse) {
  // Made by the first case that runs and shared by the others in the process, as it takes a whole
  // game to produce.
  static const std::string good = aSave();
  ASSERT_FALSE(good.empty());
  const std::string bad = GetParam().make(good);
  ASSERT_NE(bad, good);
  TempDir dir;
  // Compared byte for byte further down, so these settings are written in the very form the game
  // must leave alone.
  const std::string settings = "{\"Lvl1\": 1, \"firstTime\": \"-8584034632727669636\", \"soundsOff\": 1}";
  writeText(dir.file("settings.json"), settings);
  writeText(dir.file("resume.json"), bad);

  Host h(dir.path());
  std::vector<std::string> lines;
  for (const std::string& l : h.headless().log()) {
    if (l.find("resume.json") != std::string::npos) lines.push_back(l);
  }
  // Exactly one line: the fault must be reported, and not once more for each step of handling it.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(GetParam().why), std::string::npos) << lines[0];
  const std::vector<std::string> aside = asideFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readText(aside[0]), bad) << "the bad save is kept as it was";
  EXPECT_NE(lines[0].find(aside[0]), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.file("resume.json")));

  EXPECT_FALSE(h.continueOffered());
  // Pressing the button although nothing is offered must leave the game outside any level, which
  // CurrentLvl 0 shows.
  h.run("press BtnContinue");
  EXPECT_EQ(h.game().CurrentLvl, 0);
  EXPECT_EQ(readText(dir.file("settings.json")), settings);
  // Shows that the settings were really loaded and not merely left on disk: soundsOff was 1 in the
  // file.
  EXPECT_TRUE(h.game().musicOff);
  h.run("press BtnPlay");
  EXPECT_TRUE(h.game().GUI_BtnLvl2Obj->shown()) << "progress is kept";
  // The game starts clean: a fresh level saves anew.
  h.run("press BtnStartLvl1");
  h.run(kLevel1Opening[0]);
  // The tap is what causes the save, as the frame before it writes nothing.
  h.run(kLevel1Opening[1]);
  EXPECT_TRUE(fs::exists(dir.file("resume.json")));
}

// The name field becomes part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, BadSaves, ::testing::ValuesIn(kBadSaves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BadSaves, NoSaveIsNoFault) {
  TempDir dir;
  Host h(dir.path());
  EXPECT_FALSE(h.continueOffered());
  // A missing file is the usual case on a first start, so it must not leave even a single line in
  // the log.
  for (const std::string& l : h.headless().log()) EXPECT_EQ(l.find("resume"), std::string::npos) << l;
}

TEST(BadSaves, AFolderInItsPlaceIsSetAsideToo) {
  TempDir dir;
  // Makes resume.json a folder with something in it, which can neither be read as a file nor
  // removed by a plain delete.
  fs::create_directories(dir.file("resume.json/inner"));
  Host h(dir.path());
  EXPECT_FALSE(h.continueOffered());
  ASSERT_EQ(asideFiles(dir.path()).size(), 1u);
  // The inner folder must still be there, which shows that the whole folder was renamed with its
  // contents.
  EXPECT_TRUE(fs::is_directory(asideFiles(dir.path())[0] + "/inner"));
}

// Decodes each save of a full run and encodes it again. Equal bytes show that no field is lost or
// altered on the way; moves before the first save have no entry and are skipped.
TEST(BadSaves, EveryGoodSaveOfALevelReadsBackWhole) {
  const Reference ref = playUninterrupted(2);
  for (std::size_t i = 0; i < ref.saves.size(); ++i) {
    if (!ref.saves[i]) continue;
    std::string why;
    const std::optional<LevelState> s = decodeResume(*ref.saves[i], &why);
    ASSERT_TRUE(s) << why;
    EXPECT_EQ(encodeResume(*s), *ref.saves[i]);
  }
}

// ---------------------------------------------------------------- the document's bytes

// The document as a tree of nlohmann's, dumped: how the game wrote it
// before writing it straight, byte for byte what old saves hold.
std::string treeDocument(const LevelState& s) {
  using J = nlohmann::ordered_json;
  // Each pair is built with J::array because nlohmann would read a braced list of string and value
  // pairs as an object. Starting from an empty array also makes an empty list come out as [] and
  // not null.
  auto pairs = [](const NamedBools& b) {
    J out = J::array();
    for (std::size_t i = 0; i < b.size(); ++i)
      out.push_back(J::array({b.name(i), static_cast<bool>(b.values[i])}));
    return out;
  };
  auto bools = [](const std::vector<bool>& v) {
    J out = J::array();
    for (const bool b : v) out.push_back(b);
    return out;
  };
  auto vec3 = [](Vec3 v) { return J::array({v.x, v.y, v.z}); };
  J ticks = J::array();
  for (const auto& [cell, tick] : s.ticks) ticks.push_back(J::array({cell, tick}));
  // The ordered variant of the type keeps the keys as listed, so their order here is part of the
  // format that encodeResume must match. A field added to the save needs its entry here at the
  // same place.
  const J doc = {
      {"format", kResumeFormat},
      {"level", s.level},
      {"cell", s.cell},
      {"flags", pairs(s.flags)},
      {"layoutFlags", bools(s.layoutFlags)},
      {"items", s.items},
      {"picked", s.picked},
      {"keyPoints", pairs(s.keyPoints)},
      {"ticks", std::move(ticks)},
      {"bomb", s.bomb},
      {"lift", {{"lastFloor", s.lastLiftBtn}, {"floorsSeen", bools(s.liftStat)}}},
      {"skin", s.skin},
      {"ended", {{"level", s.lvlEnded}, {"endCredits", s.showEndCredits}, {"rate", s.showRate}}},
      {"found", s.found},
      {"stuckSeconds", s.dumbTimer},
      {"hint", {{"running", s.isHelping}, {"route", s.helpPath}, {"tutorialPointer", s.showHelper}}},
      {"screen",
       {{"slots", bools(s.slotsShown)},
        {"objects", bools(s.objectsShown)},
        {"think", s.think},
        {"thinkBubble", s.thinkBubble},
        {"activeButton", s.activeButton},
        {"liftPanel", s.liftPanel},
        {"liftOk", s.liftOk},
        {"liftCloud", s.liftCloud},
        {"next", s.nextShown},
        {"pendingNextMs", s.pendingMs},
        {"active",
         {{"picture", s.activePicture},
          {"pos", vec3(s.activePos)},
          {"scale", vec3(s.activeScale)},
          {"rotZ", s.activeRotZ}}}}},
  };
  // Indent -1 puts everything on one line, false keeps non-ASCII letters as UTF-8, and the replace
  // handler writes U+FFFD for malformed bytes where the default would throw.
  return doc.dump(-1, ' ', false, J::error_handler_t::replace) + "\n";
}

// Every field away from its default, every list with more than one entry.
LevelState fullState() {
  LevelState s;
  s.level = 3;
  s.cell = "050-2";
  s.flags = NamedBools({"одел рубашку", "флаг 1", "бежит"}, {true, false, true});
  s.layoutFlags = {true, false};
  s.items = {"1-ключ", "3-монетка"};
  s.picked = {"1-мяч", "1-сыр"};
  s.keyPoints = NamedBools({"k1", "k2"}, {false, true});
  s.ticks = {{"030", 2}, {"031", 0}};
  s.bomb = 41;
  s.lastLiftBtn = 4;
  s.liftStat = {true, false, false, true, false, false, false, false, true};
  s.skin = "BoyShirt";
  s.lvlEnded = true;
  s.showEndCredits = true;
  s.showRate = true;
  s.showHelper = true;
  s.found = {2, 0, 5};
  s.dumbTimer = 12.25f;
  s.isHelping = true;
  s.helpPath = {"050-2", "051"};
  s.slotsShown = {true, true, false};
  s.objectsShown = {false, true, true, false};
  s.think = s.thinkBubble = s.activeButton = s.liftPanel = s.liftOk = s.liftCloud = s.nextShown = true;
  s.activePicture = "1-ключ";
  s.activePos = {10.5f, -20, 0.1f};
  s.activeScale = {2, 2, 1};
  s.activeRotZ = 15;
  s.pendingMs = {400, 1200};
  return s;
}

// Makes any byte string readable in a failure trace: printable ASCII stays as it is and other
// bytes become hex, so a tab turns into \x09. The bytes are taken as unsigned, or those from 0x80
// up would be negative and be printed with extra digits.
std::string shown(const std::string& bytes) {
  std::string out;
  for (const unsigned char c : bytes) {
    char hex[8];
    std::snprintf(hex, sizeof hex, c < 0x20 || c >= 0x7f ? "\\x%02x" : "%c", c);
    out += hex;
  }
  return out;
}

// Each name in every kind of place a text is written: alone, in a list, as
// the name of a pair.
TEST(ResumeDocument, AwkwardNamesAreWrittenAsTheTreeWritesThem) {
  // Besides quotes, escapes and control characters, the list covers the first and last code points
  // of the UTF-8 lengths and malformed sequences: cut short, overlong, surrogates and beyond
  // U+10FFFF. For the malformed ones both writers must also agree on how many replacement
  // characters they put.
  const std::string names[] = {
      "",
      "000-1",
      "одел рубашку",
      "漢字 and ｶﾅ",
      "emoji \xf0\x9f\x98\x80",
      "line\xe2\x80\xa8separator",
      "quote\"d",
      "back\\slash\\",
      "tab\tnew\nline\rfeed\f\b",
      "\x01\x1f control",
      "delete\x7f",
      std::string("nul\0in", 6),
      "broken \xff",
      "cut short \xd0",
      "cut short \xe6\xbc",
      "cut short \xf0\x9f\x98",
      "lone continuation \x80 byte",
      "overlong \xc0\xaf and \xc1\xbf",
      "overlong \xe0\x80\xaf",
      "overlong \xf0\x80\x80\xaf",
      "surrogate \xed\xa0\x80",
      "last before surrogates \xed\x9f\xbf",
      "past the last code point \xf4\x90\x80\x80",
      "the last code point \xf4\x8f\xbf\xbf",
      "\xf5\x80\x80\x80",
      "two-byte first and last \xc2\x80\xdf\xbf",
      "three-byte first \xe0\xa0\x80 and last \xef\xbf\xbf",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(shown(name));
    LevelState s = fullState();
    // The rest of the state stays full, so a name that upset the text after it would show up as
    // well.
    s.cell = name;
    s.items = {name, "1-ключ"};
    s.flags = NamedBools({"бежит", name}, {false, true});
    s.ticks = {{name, 7}};
    s.activePicture = name;
    EXPECT_EQ(encodeResume(s), treeDocument(s));
  }
}

// Compares both writers on numbers at the edges of their types, in floats, integers and vectors.
TEST(ResumeDocument, NumbersAreWrittenAsTheTreeWritesThem) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // Infinities and NaN have no form in JSON, and nlohmann writes them as null. Floats are widened
  // to double first, so 0.1f comes out as 0.10000000149011612 and not 0.1; the direct writer has
  // to do the same.
  const float floats[] = {0.0f,     -0.0f, 0.1f,      1.0f, -1.5f,         1e-7f, 1e9f, 3.4028235e38f,
                          1.4e-45f, 1e21f, 123456.7f, 0.3f, std::nanf(""), kInf,  -kInf};
  for (const float f : floats) {
    SCOPED_TRACE(f);
    LevelState s = fullState();
    s.dumbTimer = f;
    // Tripling adds a value with other digits, and for the largest float it overflows to infinity.
    s.activePos = {f, -f, f * 3};
    s.activeRotZ = f;
    EXPECT_EQ(encodeResume(s), treeDocument(s));
  }
  // The smallest value is the awkward one, as its negation does not fit the type; 9 and 10 stand
  // on either side of the step from one digit to two.
  const std::int32_t ints[] = {
      0, -1, 9, 10, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()};
  for (const std::int32_t i : ints) {
    SCOPED_TRACE(i);
    LevelState s = fullState();
    s.level = s.bomb = s.lastLiftBtn = i;
    s.found = {i, i};
    s.ticks = {{"030", i}};
    s.pendingMs = {i};
    EXPECT_EQ(encodeResume(s), treeDocument(s));
  }
  EXPECT_EQ(encodeResume(LevelState{}), treeDocument(LevelState{})) << "every list empty";
}

// One writer from state to state, each differing from the one before in a
// single field: each document is the whole of the new state, however little
// of it was written again.
TEST(ResumeDocument, AWriterWritesEveryChangeOfEveryField) {
  using Change = std::pair<const char*, std::function<void(LevelState&)>>;
  // One entry for each way the state can differ, with a label for the trace. A field added to
  // LevelState needs a line here, or a writer that misses its changes would go unnoticed.
  const Change changes[] = {
      {"level", [](LevelState& s) { s.level = 4; }},
      {"cell", [](LevelState& s) { s.cell = "051"; }},
      {"a flag's value", [](LevelState& s) { s.flags.values[1] = true; }},
      {"a flag's name",
       [](LevelState& s) {
         // The values stay the same and only a name differs, which a writer comparing just the
         // values would miss.
         s.flags = NamedBools({"одел рубашку", "флаг 2", "бежит"}, {true, false, true});
       }},
      {"a flag more",
       [](LevelState& s) {
         s.flags = NamedBools({"одел рубашку", "флаг 1", "бежит", "x"}, {true, false, true, false});
       }},
      {"layoutFlags", [](LevelState& s) { s.layoutFlags.push_back(true); }},
      {"items", [](LevelState& s) { s.items.pop_back(); }},
      {"picked", [](LevelState& s) { s.picked[0] = "1-молот"; }},
      {"keyPoints", [](LevelState& s) { s.keyPoints.values[0] = true; }},
      {"ticks", [](LevelState& s) { s.ticks[1].second = 1; }},
      {"bomb", [](LevelState& s) { s.bomb = 40; }},
      {"lastLiftBtn", [](LevelState& s) { s.lastLiftBtn = 5; }},
      {"liftStat", [](LevelState& s) { s.liftStat[4] = true; }},
      {"skin", [](LevelState& s) { s.skin = "Boy"; }},
      {"lvlEnded", [](LevelState& s) { s.lvlEnded = false; }},
      {"showEndCredits", [](LevelState& s) { s.showEndCredits = false; }},
      {"showRate", [](LevelState& s) { s.showRate = false; }},
      {"showHelper", [](LevelState& s) { s.showHelper = false; }},
      {"found", [](LevelState& s) { s.found.push_back(1); }},
      {"dumbTimer", [](LevelState& s) { s.dumbTimer = 12.5f; }},
      {"isHelping", [](LevelState& s) { s.isHelping = false; }},
      {"helpPath", [](LevelState& s) { s.helpPath.clear(); }},
      {"slotsShown", [](LevelState& s) { s.slotsShown[2] = true; }},
      {"objectsShown", [](LevelState& s) { s.objectsShown[0] = true; }},
      {"think", [](LevelState& s) { s.think = false; }},
      {"thinkBubble", [](LevelState& s) { s.thinkBubble = false; }},
      {"activeButton", [](LevelState& s) { s.activeButton = false; }},
      {"liftPanel", [](LevelState& s) { s.liftPanel = false; }},
      {"liftOk", [](LevelState& s) { s.liftOk = false; }},
      {"liftCloud", [](LevelState& s) { s.liftCloud = false; }},
      {"nextShown", [](LevelState& s) { s.nextShown = false; }},
      {"activePicture", [](LevelState& s) { s.activePicture.clear(); }},
      {"activePos", [](LevelState& s) { s.activePos.y = -21; }},
      {"activeScale", [](LevelState& s) { s.activeScale.z = 2; }},
      {"activeRotZ", [](LevelState& s) { s.activeRotZ = 16; }},
      {"pendingMs", [](LevelState& s) { s.pendingMs.erase(s.pendingMs.begin()); }},
  };
  const LevelState base = fullState();
  ResumeWriter w;
  // A new writer has nothing to compare with, so its first write must report a change.
  ASSERT_TRUE(w.write(base));
  ASSERT_EQ(w.text(), treeDocument(base));
  // Each round goes from base to the changed state, repeats it, and returns to base. So write is
  // tried on a change in both directions, and must answer false for the repeat while keeping the
  // text.
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    LevelState s = base;
    change(s);
    // Guards the table: an entry that sets a field to the value it already has would test nothing.
    ASSERT_NE(treeDocument(s), treeDocument(base)) << "the change changes nothing";
    EXPECT_TRUE(w.write(s));
    EXPECT_EQ(w.text(), treeDocument(s));
    EXPECT_FALSE(w.write(s)) << "the same state again";
    EXPECT_EQ(w.text(), treeDocument(s));
    EXPECT_TRUE(w.write(base));
    EXPECT_EQ(w.text(), treeDocument(base));
  }
  // Equal as numbers, written apart.
  LevelState zero = base;
  zero.dumbTimer = zero.activePos.x = 0.0f;
  ASSERT_TRUE(w.write(zero));
  LevelState negative = zero;
  // 0.0f == -0.0f holds, yet they are written as 0.0 and -0.0. A writer that compared these fields
  // with == would keep the old text.
  negative.dumbTimer = negative.activePos.x = -0.0f;
  EXPECT_TRUE(w.write(negative));
  EXPECT_EQ(w.text(), treeDocument(negative));
  // Back to base, so that the copy below differs from the last written state only in where its
  // names are stored.
  ASSERT_TRUE(w.write(base));
  // The same names in a list of their own are the same flags.
  LevelState copied = base;
  // Builds a second list with equal names. The comparison must go by content, or a state with its
  // own copy of the names would cause a needless write.
  copied.flags = NamedBools(*base.flags.names, base.flags.values);
  EXPECT_FALSE(w.write(copied));
  w.forget();
  // The state equals the last one written, so only the call to forget can make this write report
  // true.
  EXPECT_TRUE(w.write(base)) << "a forgetful writer writes whatever comes";
  EXPECT_EQ(w.text(), treeDocument(base));
}

// Memory documents that count their writes.
class CountedDocuments final : public platform::Documents {
 public:
  ReadResult read(std::string_view name, std::string* text, std::string* why) override {
    return inner_.read(name, text, why);
  }
  bool write(std::string_view name, std::string_view text, std::string* why) override {
    // Counts the call before passing it on, so a write that fails is counted too. Reads, removals
    // and setting aside are not.
    ++writes;
    return inner_.write(name, text, why);
  }
  bool remove(std::string_view name) override { return inner_.remove(name); }
  std::string setAside(std::string_view name, std::string* why) override {
    return inner_.setAside(name, why);
  }
  // Gives the stored state, or nullopt when no save is there. It reads through inner_, and a save
  // that does not decode fails the test.
  [[nodiscard]] std::optional<LevelState> saved() {
    std::string text;
    std::string why;
    if (inner_.read(kResumeDocument, &text, &why) != ReadResult::Found) return std::nullopt;
    auto s = decodeResume(text, &why);
    EXPECT_TRUE(s) << why;
    return s;
  }

  int writes = 0;

 private:
  engine::MemoryDocuments inner_;
};

TEST(LevelInProgress, AMoveThatChangesAFlagIsSavedAndOneThatChangesNothingWritesNothing) {
  std::string error;
  auto game = host::HeadlessGame::create({}, &error);
  ASSERT_TRUE(game) << error;
  auto owned = std::make_unique<CountedDocuments>();
  // The reference is taken before ownership passes to the game's system, and stays valid as long
  // as the game keeps these documents.
  CountedDocuments& docs = *owned;
  game->system().setDocuments(std::move(owned));
  MainScript& g = game->game();
  g.RunHandler("BtnPlay");
  g.RunHandler("BtnStartLvl1");
  // Brings the save up to date first, so that the counts below start from a state already written.
  g.SaveLevelInProgress();
  ASSERT_GT(docs.writes, 0);
  ASSERT_TRUE(docs.saved() == captureLevel(g));

  // Checks one step from both sides: the number of writes must be exactly 0 or 1, and the stored
  // state must equal the live one even when nothing was written.
  const auto move = [&](const char* what, bool changes) {
    SCOPED_TRACE(what);
    const int before = docs.writes;
    g.SaveLevelInProgress();
    EXPECT_EQ(docs.writes, before + (changes ? 1 : 0));
    EXPECT_TRUE(docs.saved() == captureLevel(g));
  };
  move("nothing changed", false);
  ASSERT_GT(g.flagsDic.size(), 0u);
  // A reference into the dictionary, so flipping it changes the game's own flag without playing a
  // move.
  bool& flag = g.flagsDic.at(g.flagsDic.size() - 1).second;
  flag = !flag;
  move("one flag", true);
  move("nothing changed since", false);
  flag = !flag;
  // The flag is back at its first value but differs from the last save, so it must be written: the
  // comparison is with the last write, not with the start of the level.
  move("the flag back", true);

  // Continued by another run: what Continue puts back is what is saved.
  {
    std::string text;
    std::string why;
    ASSERT_EQ(docs.read(kResumeDocument, &text, &why), platform::Documents::ReadResult::Found);
    auto next = host::HeadlessGame::create({}, &error);
    ASSERT_TRUE(next) << error;
    auto nextOwned = std::make_unique<CountedDocuments>();
    CountedDocuments& nextDocs = *nextOwned;
    ASSERT_TRUE(nextDocs.write(kResumeDocument, text, &why));
    next->system().setDocuments(std::move(nextOwned));
    MainScript& h = next->game();
    // The documents are put in after the game was created, so the save is read by this explicit
    // call before Continue is pressed.
    h.LoadLevelInProgress();
    h.RunHandler("BtnContinue");
    ASSERT_EQ(h.CurrentLvl, 1);
    // Taken after Continue, because the count already includes the write above that planted the
    // save.
    const int written = nextDocs.writes;
    h.SaveLevelInProgress();
    // Continue has to leave the game knowing that its state is the stored one, or this call would
    // write the same document again.
    EXPECT_EQ(nextDocs.writes, written) << "nothing changed after Continue";
    bool& other = h.flagsDic.at(0).second;
    other = !other;
    h.SaveLevelInProgress();
    EXPECT_EQ(nextDocs.writes, written + 1);
    EXPECT_TRUE(nextDocs.saved() == captureLevel(h));
  }

  // A fresh start drops the save, twice over: the second start's state is
  // the one last written, and is written again all the same.
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE("fresh start " + std::to_string(start));
    g.RunHandler("BtnLevelExit");
    g.RunHandler("BtnOK");
    g.RunHandler("BtnPlay");
    g.RunHandler("BtnStartLvl1");
    g.SaveLevelInProgress();
    // If the second start skipped the write because the state looks unchanged, the dropped save
    // would stay missing and saved() would give nullopt.
    EXPECT_TRUE(docs.saved() == captureLevel(g));
  }
}

// ---------------------------------------------------------------- what keeps and what drops the save

TEST(LevelInProgress, AFreshStartDropsTheSave) {
  TempDir dir;
  {
    // A first game leaves a save some moves into the level and ends, so the start below happens in
    // a new game that does offer Continue.
    Host h(dir.path());
    h.start(1);
    for (const std::string& c : kLevel1Opening) h.run(c);
    ASSERT_TRUE(fs::exists(dir.file("resume.json")));
  }
  Host h(dir.path());
  ASSERT_TRUE(h.continueOffered());
  h.run("press BtnPlay");
  h.run("press BtnStartLvl1");
  // Checked before any move, so it is starting the level that removes the old save and not a later
  // write over it.
  EXPECT_FALSE(fs::exists(dir.file("resume.json")));
  EXPECT_EQ(h.game().CurrCell.str(), "000-1");
  h.run("press BtnLevelExit");
  h.run("press BtnOK");
  // Left at once: the fresh level is what Continue offers now.
  EXPECT_TRUE(h.continueOffered());
  h.run("press BtnContinue");
  EXPECT_EQ(h.game().CurrentLvl, 1);
  EXPECT_EQ(h.game().CurrCell.str(), "000-1");
}

TEST(LevelInProgress, LeavingKeepsItAndThePanelSaysSo) {
  TempDir dir;
  Host h(dir.path());
  h.start(1);
  for (const std::string& c : kLevel1Opening) h.run(c);
  // Taken before the exit panel opens, so the comparison at the end also shows that opening the
  // panel and leaving did not alter what is saved.
  const LevelState left = captureLevel(h.game());
  h.run("press BtnLevelExit");
  ASSERT_NE(h.game().ExitPanelLabel, nullptr);
  // The key tells which of the panel's texts was chosen: this one for a level that is kept, others
  // for a finished level and for a game that cannot save.
  EXPECT_EQ(h.game().ExitPanelLabel->key(), "EXIT_LEVEL_QUESTION");
  EXPECT_NE(h.game().ExitPanelLabel->text().find("Continue"), std::string::npos);
  h.run("press BtnOK");
  EXPECT_TRUE(h.continueOffered());
  h.run("press BtnContinue");
  EXPECT_TRUE(captureLevel(h.game()) == left);
}

TEST(LevelInProgress, FinishingDropsItAndNothingIsSavedAfter) {
  // Level 2 arms the rate prompt at its end; levels 3 and 4 cost the solver
  // too long under the sanitizers to find their way there.
  for (const int level : {1, 2}) {
    SCOPED_TRACE("level " + std::to_string(level));
    TempDir dir;
    Host h(dir.path());
    h.start(level);
    const auto& run = winningRun(level);
    // Shared by both loops: the first stops right after the winning move, and the second plays
    // what is left of the run from there.
    std::size_t i = 0;
    // Up to the move that wins.
    for (; i < run.size() && h.headless().store().getInt("Lvl" + std::to_string(level)) != 1; ++i) {
      h.run(run[i]);
    }
    EXPECT_FALSE(fs::exists(dir.file("resume.json")));
    for (; i < run.size(); ++i) {
      h.run(run[i]);
      // Checked after each remaining command, as a single save after the win would offer a level
      // that is already finished.
      EXPECT_FALSE(fs::exists(dir.file("resume.json"))) << "saved again after the win: " << run[i];
    }
    h.run("press BtnLevelExit");
    EXPECT_EQ(h.game().ExitPanelLabel->key(), "EXIT_LEVEL_QUESTION_DONE");
    h.run("press BtnOK");
    EXPECT_FALSE(h.continueOffered());
  }
}

// The console's state text must report false before a level is started and true once the first tap
// has been saved.
TEST(LevelInProgress, TheConsoleSaysWhetherThereIsOne) {
  TempDir dir;
  Host h(dir.path());
  EXPECT_NE(tools::consoleState(h).find("\"resume\":false"), std::string::npos);
  h.start(1);
  h.run(kLevel1Opening[0]);
  h.run(kLevel1Opening[1]);
  EXPECT_NE(tools::consoleState(h).find("\"resume\":true"), std::string::npos);
}

TEST(LevelInProgress, AHostWithoutDocumentsSavesNothingAndSaysSo) {
  engine::GameOptions options;
  // Turns the documents off, so there is nowhere to keep a save.
  options.documents = false;
  std::string error;
  auto game = host::HeadlessGame::create(options, &error);
  ASSERT_TRUE(game) << error;
  MainScript& g = game->game();
  g.RunHandler("BtnPlay");
  g.RunHandler("BtnStartLvl1");
  g.RunHandler("BtnLevelExit");
  // With no way to save, the panel has to warn that leaving loses the level, and Continue stays
  // hidden afterwards.
  EXPECT_EQ(g.ExitPanelLabel->key(), "EXIT_LEVEL_QUESTION_LOST");
  g.RunHandler("BtnOK");
  EXPECT_FALSE(g.BtnContinueObj->shown());
}

}  // namespace
}  // namespace wobblix
