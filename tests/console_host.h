// console_host.h -- a headless game behind the console, for tests that play
// through console commands
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/headless_game.h"
#include "tools/console.h"

namespace wobblix::testing {

class ConsoleTestHost final : public tools::ConsoleHost {
 public:
  ConsoleTestHost() {
    std::string error;
    game_ = host::HeadlessGame::create({}, &error);
    EXPECT_TRUE(game_) << error;
  }
  MainScript& game() override { return game_->game(); }
  void frame(float seconds) override { game_->frame(seconds); }
  void pressBack() override { game_->pressBack(); }
  engine::GameHost* gameHost() override { return &game_->host(); }
  host::HeadlessGame& headless() { return *game_; }

  // Runs the commands in order; a command that answers an error fails the
  // test (fatally, so the caller checks HasFatalFailure).
  void run(const std::vector<std::string>& commands) {
    for (const std::string& c : commands) {
      bool failed = false;
      const std::string answer = tools::consoleCommand(*this, c, &failed);
      ASSERT_FALSE(failed) << c << ": " << answer << " in cell " << game().CurrCell.str();
    }
  }

 private:
  std::unique_ptr<host::HeadlessGame> game_;
};

}  // namespace wobblix::testing
