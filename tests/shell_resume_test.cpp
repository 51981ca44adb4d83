// shell_resume_test.cpp -- the level in progress: a stop anywhere, a continue, bad saves, fresh starts
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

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
  host::HeadlessGame& headless() { return *game_; }

  void run(const std::string& command) {
    bool failed = false;
    const std::string answer = tools::consoleCommand(*this, command, &failed);
    ASSERT_FALSE(failed) << command << ": " << answer;
    // Saves are finished off the game's thread; the file is looked at next.
    if (platform::Documents* docs = game_->system().documents()) docs->flush();
  }
  void start(int level) {
    for (int n = 1; n < level; ++n) game_->store().setInt("Lvl" + std::to_string(n), 1);
    run("press BtnPlay");
    run("press BtnStartLvl" + std::to_string(level));
  }
  [[nodiscard]] bool continueOffered() {
    return game().BtnContinueObj != nullptr && game().BtnContinueObj->shown() &&
           game().GUI_Sprite_Menu->shownInTree();
  }

 private:
  std::unique_ptr<host::HeadlessGame> game_;
};

// The taps and waits of a shortest win, as the solver finds it.
const std::vector<std::string>& winningRun(int level) {
  static std::map<int, std::vector<std::string>> runs;
  auto& run = runs[level];
  if (run.empty()) {
    tools::SolveOptions options;
    options.restoreChecks = 0;
    options.hints = false;
    std::string error;
    const auto doc = tools::solveLevel(level, options, &error);
    EXPECT_TRUE(doc) << error;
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

std::optional<std::string> fileText(const std::string& path) {
  if (!fs::exists(path)) return std::nullopt;
  return readText(path);
}

std::vector<std::string> asideFiles(const std::string& dir) {
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir)) {
    const std::string name = e.path().filename().string();
    if (name.rfind("resume.json.corrupt-", 0) == 0) out.push_back(e.path().string());
  }
  return out;
}

// ---------------------------------------------------------------- a stop, then Continue

// One uninterrupted run of a level's win: the state after each command, and
// the saved file after it.
struct Reference {
  std::vector<std::string> commands;
  std::vector<LevelState> states;
  std::vector<std::optional<std::string>> saves;
};

Reference playUninterrupted(int level) {
  Reference r;
  r.commands = winningRun(level);
  TempDir dir;
  Host h(dir.path());
  h.start(level);
  const std::string save = dir.file("resume.json");
  for (const std::string& c : r.commands) {
    const std::optional<std::string> before = fileText(save);
    h.run(c);
    r.states.push_back(captureLevel(h.game()));
    r.saves.push_back(fileText(save));
    // Time alone is no move: a frame never writes.
    if (c.rfind("frame", 0) == 0) {
      EXPECT_EQ(r.saves.back(), before) << c;
    }
  }
  EXPECT_EQ(h.headless().store().getInt("Lvl" + std::to_string(level)), 1) << "the run does not win";
  return r;
}

class StopAndContinue : public ::testing::TestWithParam<int> {};

TEST_P(StopAndContinue, AContinuedLevelGoesOnAsIfNeverStoppedAndCanBeWon) {
  const int level = GetParam();
  const Reference ref = playUninterrupted(level);
  ASSERT_FALSE(ref.commands.empty());
  const std::size_t n = ref.commands.size();
  // Stops right after a move, early, half way and late in the level.
  std::vector<std::size_t> cuts;
  for (std::size_t want : {n / 4, n / 2, (3 * n) / 4}) {
    std::size_t k = want;
    while (k < n - 1 && ref.commands[k - 1].rfind("tap", 0) != 0) ++k;
    cuts.push_back(k);
  }
  for (const std::size_t k : cuts) {
    SCOPED_TRACE("stopped after command " + std::to_string(k) + " (" + ref.commands[k - 1] + ")");
    TempDir dir;
    {
      Host first(dir.path());
      first.start(level);
      for (std::size_t i = 0; i < k; ++i) first.run(ref.commands[i]);
    }  // the game ends cleanly here
    ASSERT_EQ(fileText(dir.file("resume.json")), ref.saves[k - 1]);

    Host again(dir.path());
    ASSERT_TRUE(again.continueOffered());
    again.run("press BtnContinue");
    EXPECT_EQ(again.game().CurrentLvl, level);
    EXPECT_FALSE(again.game().GUI_Sprite_Menu->shown());
    ASSERT_TRUE(captureLevel(again.game()) == ref.states[k - 1]);
    for (std::size_t i = k; i < n; ++i) {
      again.run(ref.commands[i]);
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
INSTANTIATE_TEST_SUITE_P(Levels, StopAndContinue, ::testing::ValuesIn(kStopLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param); });

TEST(StopAndContinue, TheContinuedScreenIsTheOneLeft) {
  // Level 2 half way: the inventory, the bubble and the music.
  const Reference ref = playUninterrupted(2);
  const std::size_t n = ref.commands.size();
  std::size_t k = n / 2;
  while (ref.commands[k - 1].rfind("tap", 0) != 0) ++k;
  TempDir dir;
  std::string before;
  {
    Host first(dir.path());
    first.start(2);
    for (std::size_t i = 0; i < k; ++i) first.run(ref.commands[i]);
    before = tools::consoleLook(first);
  }
  Host again(dir.path());
  again.run("press BtnContinue");
  EXPECT_EQ(tools::consoleLook(again), before);
  MainScript& g = again.game();
  EXPECT_EQ(g.musNext, g.mus2) << "the level's own music follows";
  EXPECT_TRUE(g.fadeMusic);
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
  std::vector<std::string> script = {"press BtnPlay", "press BtnStartLvl2"};
  script.insert(script.end(), ref.commands.begin(), ref.commands.end());

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  int continued = 0;
  for (int round = 0; round < 12; ++round) {
    TempDir dir;
    writeText(dir.file("settings.json"), "{\"Lvl1\": 1}");
    int in[2];
    int out[2];
    ASSERT_EQ(::pipe(in), 0);
    ASSERT_EQ(::pipe(out), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::dup2(in[0], 0);
      ::dup2(out[1], 1);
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
    const std::size_t killAt = std::uniform_int_distribution<std::size_t>(1, script.size())(random);
    for (std::size_t i = 0; i < killAt; ++i) {
      const std::string line = script[i] + "\n";
      if (::write(in[1], line.data(), line.size()) < 0) break;
      if (i + 1 == killAt) break;
      char c = 0;
      while (::read(out[0], &c, 1) == 1 && c != '\n') {
      }
    }
    std::this_thread::sleep_for(
        std::chrono::microseconds(std::uniform_int_distribution<int>(0, 1500)(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(in[1]);
    ::close(out[0]);

    SCOPED_TRACE("round " + std::to_string(round) + ", killed near command " + std::to_string(killAt));
    const std::string settings = readText(dir.file("settings.json"));
    EXPECT_NE(settings.find("\"Lvl1\": 1"), std::string::npos) << settings;
    const std::optional<std::string> save = fileText(dir.file("resume.json"));
    std::size_t at = ref.saves.size();
    if (save) {
      for (std::size_t i = 0; i < ref.saves.size() && at == ref.saves.size(); ++i) {
        if (ref.saves[i] == save) at = i;
      }
      ASSERT_LT(at, ref.saves.size()) << "a save the uninterrupted run never wrote: " << *save;
    }

    Host again(dir.path());
    EXPECT_TRUE(asideFiles(dir.path()).empty());
    EXPECT_EQ(again.continueOffered(), save.has_value());
    std::size_t from = 0;
    if (save) {
      again.run("press BtnContinue");
      // The first command that saved this file, and the states after it.
      while (at > 0 && ref.saves[at - 1] == ref.saves[at]) --at;
      std::string why;
      const std::optional<LevelState> saved = decodeResume(*save, &why);
      ASSERT_TRUE(saved) << why;
      ASSERT_TRUE(captureLevel(again.game()) == *saved);
      from = at + 1;
      ++continued;
    } else {
      again.start(level);
    }
    for (std::size_t i = from; i < ref.commands.size(); ++i) again.run(ref.commands[i]);
    EXPECT_EQ(again.headless().store().getInt("Lvl2"), 1) << "the continued level cannot be won";
  }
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

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct BadSave {
  const char* name;
  std::string (*make)(const std::string& good);
  const char* why;  // a part of the log line
};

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
       LevelState st = *decodeResume(s, nullptr);
       st.items.push_back("1-арбуз");
       return encodeResume(st);
     },
     "an item \"1-арбуз\""},
    {"ClockerGone",
     [](const std::string& s) {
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

TEST_P(BadSaves, AreSetAsideWithOneLineAndCostNothingElse) {
  static const std::string good = aSave();
  ASSERT_FALSE(good.empty());
  const std::string bad = GetParam().make(good);
  ASSERT_NE(bad, good);
  TempDir dir;
  const std::string settings = "{\"Lvl1\": 1, \"firstTime\": \"-8584034632727669636\", \"soundsOff\": 1}";
  writeText(dir.file("settings.json"), settings);
  writeText(dir.file("resume.json"), bad);

  Host h(dir.path());
  std::vector<std::string> lines;
  for (const std::string& l : h.headless().log()) {
    if (l.find("resume.json") != std::string::npos) lines.push_back(l);
  }
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(GetParam().why), std::string::npos) << lines[0];
  const std::vector<std::string> aside = asideFiles(dir.path());
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readText(aside[0]), bad) << "the bad save is kept as it was";
  EXPECT_NE(lines[0].find(aside[0]), std::string::npos);
  EXPECT_FALSE(fs::exists(dir.file("resume.json")));

  EXPECT_FALSE(h.continueOffered());
  h.run("press BtnContinue");
  EXPECT_EQ(h.game().CurrentLvl, 0);
  EXPECT_EQ(readText(dir.file("settings.json")), settings);
  EXPECT_TRUE(h.game().musicOff);
  h.run("press BtnPlay");
  EXPECT_TRUE(h.game().GUI_BtnLvl2Obj->shown()) << "progress is kept";
  // The game starts clean: a fresh level saves anew.
  h.run("press BtnStartLvl1");
  h.run(kLevel1Opening[0]);
  h.run(kLevel1Opening[1]);
  EXPECT_TRUE(fs::exists(dir.file("resume.json")));
}

INSTANTIATE_TEST_SUITE_P(Kinds, BadSaves, ::testing::ValuesIn(kBadSaves),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BadSaves, NoSaveIsNoFault) {
  TempDir dir;
  Host h(dir.path());
  EXPECT_FALSE(h.continueOffered());
  for (const std::string& l : h.headless().log()) EXPECT_EQ(l.find("resume"), std::string::npos) << l;
}

TEST(BadSaves, AFolderInItsPlaceIsSetAsideToo) {
  TempDir dir;
  fs::create_directories(dir.file("resume.json/inner"));
  Host h(dir.path());
  EXPECT_FALSE(h.continueOffered());
  ASSERT_EQ(asideFiles(dir.path()).size(), 1u);
  EXPECT_TRUE(fs::is_directory(asideFiles(dir.path())[0] + "/inner"));
}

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

// ---------------------------------------------------------------- what keeps and what drops the save

TEST(LevelInProgress, AFreshStartDropsTheSave) {
  TempDir dir;
  {
    Host h(dir.path());
    h.start(1);
    for (const std::string& c : kLevel1Opening) h.run(c);
    ASSERT_TRUE(fs::exists(dir.file("resume.json")));
  }
  Host h(dir.path());
  ASSERT_TRUE(h.continueOffered());
  h.run("press BtnPlay");
  h.run("press BtnStartLvl1");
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
  const LevelState left = captureLevel(h.game());
  h.run("press BtnLevelExit");
  ASSERT_NE(h.game().ExitPanelLabel, nullptr);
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
    std::size_t i = 0;
    // Up to the move that wins.
    for (; i < run.size() && h.headless().store().getInt("Lvl" + std::to_string(level)) != 1; ++i) {
      h.run(run[i]);
    }
    EXPECT_FALSE(fs::exists(dir.file("resume.json")));
    for (; i < run.size(); ++i) {
      h.run(run[i]);
      EXPECT_FALSE(fs::exists(dir.file("resume.json"))) << "saved again after the win: " << run[i];
    }
    h.run("press BtnLevelExit");
    EXPECT_EQ(h.game().ExitPanelLabel->key(), "EXIT_LEVEL_QUESTION_DONE");
    h.run("press BtnOK");
    EXPECT_FALSE(h.continueOffered());
  }
}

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
  options.documents = false;
  std::string error;
  auto game = host::HeadlessGame::create(options, &error);
  ASSERT_TRUE(game) << error;
  MainScript& g = game->game();
  g.RunHandler("BtnPlay");
  g.RunHandler("BtnStartLvl1");
  g.RunHandler("BtnLevelExit");
  EXPECT_EQ(g.ExitPanelLabel->key(), "EXIT_LEVEL_QUESTION_LOST");
  g.RunHandler("BtnOK");
  EXPECT_FALSE(g.BtnContinueObj->shown());
}

}  // namespace
}  // namespace wobblix
