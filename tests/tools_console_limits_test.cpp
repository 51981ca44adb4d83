// tools_console_limits_test.cpp -- what the console refuses to spend, and the
// failures it makes visible: lines too long, spans too long, failed saves
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine_test_util.h"
#include "host/headless_game.h"
#include "tools/console.h"

namespace wobblix {
namespace {

using engine::testing::FullDisk;
using engine::testing::TempDir;

// Lets the console drive a headless game by passing its calls on, and records what the tests ask
// about: the warnings the game gave and how many frames were stepped.
class Host final : public tools::ConsoleHost {
 public:
  explicit Host(const std::string& dataDir = "") {
    engine::GameOptions o;
    o.dataDir = dataDir;
    // The sink writes into this object, so the host must stay where it is while the game lives.
    // The game is declared after the warnings and so is destroyed before them, and a late warning
    // still has somewhere to go.
    o.warningSink = [this](std::string_view line) { warnings.emplace_back(line); };
    std::string error;
    game_ = host::HeadlessGame::create(o, &error);
    EXPECT_TRUE(game_) << error;
  }
  MainScript& game() override { return game_->game(); }
  void frame(float seconds) override {
    game_->frame(seconds);
    ++frames;
  }
  void pressBack() override { game_->pressBack(); }
  engine::GameHost* gameHost() override { return &game_->host(); }
  int failedSaves() override { return game_->system().failedSaves(); }

  std::vector<std::string> warnings;
  long frames = 0;

 private:
  std::unique_ptr<host::HeadlessGame> game_;
};

// Runs the script to its end and returns the console's output line by line; the exit status goes
// out through the pointer.
std::vector<std::string> answersTo(Host& host, const std::string& script, int* status) {
  std::istringstream in(script);
  std::ostringstream out;
  *status = tools::runConsole(host, in, out);
  std::vector<std::string> lines;
  std::istringstream answers(out.str());
  for (std::string l; std::getline(answers, l);) lines.push_back(l);
  return lines;
}

TEST(ConsoleLimits, AnOverlongLineIsSkippedWithAShortErrorAndTheNextOneRuns) {
  Host host;
  const std::string huge(8 * 1024 * 1024, 'x');
  int status = 0;
  const auto answers = answersTo(host, "press BtnPlay\npress " + huge + "\nstate\n", &status);
  // One answer for each line: the long line is dropped whole, and its remainder is not read as
  // further commands.
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0], "ok");
  EXPECT_EQ(answers[1], "error: line longer than 4096 bytes, skipped");
  EXPECT_EQ(answers[2].front(), '{') << "the line after it is read as usual";
  // An error earlier in the script decides the status, though the last command succeeded.
  EXPECT_EQ(status, 1);
}

TEST(ConsoleLimits, ALineJustWithinTheLimitIsACommand) {
  Host host;
  int status = 0;
  // The word state has 5 characters, so the padded line is exactly as long as the limit, not
  // counting its line break.
  const std::string padded = "state" + std::string(tools::kLongestConsoleLine - 5, ' ');
  const auto answers = answersTo(host, padded + "\n", &status);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].front(), '{');
  EXPECT_EQ(status, 0);
}

TEST(ConsoleLimits, FrameRefusesASpanBeyondTheLimitWithoutSteppingAtAll) {
  Host host;
  int status = 0;
  const auto answers = answersTo(host, "frame 86400\nframe 1e30\nframe 2\n", &status);
  ASSERT_EQ(answers.size(), 3u);
  for (int k = 0; k < 2; ++k) {
    EXPECT_EQ(answers[k].rfind("error: frame steps at most 600 seconds at a time, got ", 0), 0u)
        << answers[k];
  }
  EXPECT_EQ(answers[2], "ok");
  // Two seconds make 120 frames at 60 a second. A refused span that had stepped even part of the
  // way would raise the count.
  EXPECT_EQ(host.frames, 120) << "only the two seconds were stepped";
  EXPECT_EQ(status, 1);
}

TEST(ConsoleFailures, ARefusedSettingsFileIsWarnedOfAndTheRunGoesOn) {
  TempDir dir;
  // The object is complete, but the text after it means the file as a whole is not valid JSON.
  engine::testing::writeText(dir.file("settings.json"), "{\"Lvl1\": 1}\nand more");
  Host host(dir.path());
  // Checked before any command runs, so the warning comes from creating the game.
  ASSERT_EQ(host.warnings.size(), 1u);
  EXPECT_NE(host.warnings[0].find("settings.json"), std::string::npos) << host.warnings[0];
  EXPECT_NE(host.warnings[0].find("moved it to"), std::string::npos) << host.warnings[0];
  int status = 0;
  answersTo(host, "press MusicOff\n", &status);
  // A settings file refused at the start is only warned of; it does not count against the run's
  // status.
  EXPECT_EQ(status, 0);
}

TEST(ConsoleFailures, ARunInWhichASaveFailedEndsWithAnError) {
  TempDir dir;
  Host host(dir.path());
  int status = 0;
  std::vector<std::string> answers;
  {
    // The disk is full only within this block, which covers the whole console run, so the save
    // fails while the status is still being decided.
    FullDisk full;
    answers = answersTo(host, "press MusicOff\n", &status);
  }
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], "ok");  // the toggle itself worked, for this run
  // No answer was an error, so it is the failed save that turns the status to 1.
  EXPECT_EQ(status, 1);
  ASSERT_EQ(host.warnings.size(), 1u);
  EXPECT_NE(host.warnings[0].find("cannot write"), std::string::npos) << host.warnings[0];
}

}  // namespace
}  // namespace wobblix
