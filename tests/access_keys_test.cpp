// access_keys_test.cpp -- the game played with keys alone: the focus walks the
// buttons `look` lists, Enter taps, the number keys tap the bar, a panel
// holds the focus until it is answered
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "console_host.h"
#include "host/screen_look.h"
#include "tools/solver.h"

namespace wobblix::testing {
namespace {

using Json = nlohmann::json;

std::string run(ConsoleTestHost& host, const std::string& command) {
  bool failed = false;
  std::string answer = tools::consoleCommand(host, command, &failed);
  EXPECT_FALSE(failed) << command << ": " << answer;
  return answer;
}

Json state(ConsoleTestHost& host) {
  return Json::parse(run(host, "state"));
}

std::string focus(ConsoleTestHost& host) {
  const Json f = state(host)["focus"];
  return f.is_null() ? "" : f.get<std::string>();
}

bool panelOpen(ConsoleTestHost& host) {
  const Json shown = state(host)["shown"];
  return std::find(shown.begin(), shown.end(), "ExitPanelObj") != shown.end();
}

// Tab (or Shift+Tab) until the focus is on that tap name; false when a whole
// round of the screen's buttons never reaches it.
bool focusOn(ConsoleTestHost& host, const std::string& tapName, const std::string& key = "Tab") {
  for (int i = 0; i < 40; ++i) {
    if (focus(host) == tapName) return true;
    run(host, "key " + key);
  }
  return focus(host) == tapName;
}

TEST(AccessKeys, Level1IsWonWithKeysAlone) {
  // The shortest win, as the solver finds it, played without one tap: each
  // button by Tab and Enter, each item of the bar by its number key.
  tools::SolveOptions options;
  options.hints = false;
  options.restoreChecks = 0;
  std::string error;
  const auto solved = tools::solveLevel(1, options, &error);
  ASSERT_TRUE(solved) << error;
  const std::vector<std::string> win = (*solved)["shortest"].get<std::vector<std::string>>();
  ASSERT_FALSE(win.empty());

  ConsoleTestHost host;
  ASSERT_TRUE(focusOn(host, "press BtnPlay"));
  run(host, "key Enter");
  ASSERT_TRUE(focusOn(host, "press BtnStartLvl1"));
  run(host, "key Space");
  ASSERT_EQ(host.game().CurrentLvl, 1);
  for (const std::string& step : win) {
    if (step.starts_with("frame ")) {
      run(host, step);
      continue;
    }
    ASSERT_TRUE(step.starts_with("tap ")) << step;
    const std::string target = step.substr(4);
    if (target.starts_with("BtnItems[")) {
      const int slot = std::stoi(target.substr(9));
      run(host, "key " + std::to_string((slot + 1) % 10));
      continue;
    }
    ASSERT_TRUE(focusOn(host, target))
        << target << " never focused in cell " << host.game().CurrCell.str() << ": " << run(host, "look");
    run(host, "key Enter");
  }
  EXPECT_TRUE(host.game().LvlEnded) << "in cell " << host.game().CurrCell.str();
  EXPECT_EQ(state(host)["store"]["Lvl1"], 1);
}

TEST(AccessKeys, TheFocusFollowsTheScreenAndNeverLeavesAnOpenPanel) {
  ConsoleTestHost host;
  // Before any key, the focus waits on the menu's first button.
  EXPECT_EQ(focus(host), "press BtnPlay");
  run(host, "key Enter");
  EXPECT_EQ(focus(host), "press BtnStartLvl1") << "a new screen focuses its first button";
  run(host, "key Enter");
  run(host, "frame 1");
  EXPECT_EQ(focus(host), "Btns[0]") << "a new cell focuses its first link, once the links are in";
  ASSERT_TRUE(focusOn(host, "BtnSoundObj"));

  // Escape opens the leave-level panel; its answer that changes nothing is
  // focused, and no key gets out of it.
  run(host, "key Escape");
  ASSERT_TRUE(panelOpen(host)) << run(host, "look");
  EXPECT_EQ(focus(host), "press BtnNO");
  for (const char* key : {"Tab", "Tab", "Tab", "Shift+Tab", "Down", "Right", "Up", "Left", "Left"}) {
    run(host, std::string("key ") + key);
    const std::string f = focus(host);
    EXPECT_TRUE(f == "press BtnOK" || f == "press BtnNO") << "after " << key << ": " << f;
  }
  EXPECT_EQ(host.game().CurrentLvl, 1);
  // The number keys tap the bar, which the panel covers: nothing happens.
  run(host, "key 1");
  EXPECT_TRUE(panelOpen(host));

  // Answered, the focus is back on the button it was on before.
  ASSERT_TRUE(focusOn(host, "press BtnNO"));
  run(host, "key Enter");
  EXPECT_FALSE(panelOpen(host));
  EXPECT_EQ(focus(host), "BtnSoundObj");
  EXPECT_FALSE(host.game().musicOff) << "moving the focus taps nothing";
  run(host, "key Enter");
  EXPECT_TRUE(host.game().musicOff);
}

// What the page's live region is given: each change said once, in the
// game's language.
TEST(AccessKeys, TheScreenReaderIsToldThePlaceThePanelAndWhatCameIntoTheBar) {
  ConsoleTestHost host;
  engine::FocusSource& source = *host.gameHost()->focus().source();
  EXPECT_EQ(source.announcement(), "Main menu");
  EXPECT_EQ(source.announcement(), "") << "nothing changed";
  EXPECT_EQ(source.languageTag(), "en");
  run(host, "press BtnPlay");
  run(host, "press BtnStartLvl1");
  run(host, "frame 1");
  const std::string cell = source.announcement();
  EXPECT_TRUE(cell.starts_with("Level 1, The house (cell 000-1): ")) << cell;
  EXPECT_EQ(cell, host::placeOf(host.game())) << "the place line of look";
  run(host, "key Escape");
  EXPECT_EQ(source.announcement(),
            cell + "; \"Leave the level? Your place is kept: Continue brings you back to it.\"");
  run(host, "key Escape");
  EXPECT_EQ(source.announcement(), cell) << "the panel answered, the scene again";

  // The way to the first item, as the solver plays it; the item is said
  // once it is in the bar.
  tools::SolveOptions options;
  options.hints = false;
  options.restoreChecks = 0;
  std::string error;
  const auto solved = tools::solveLevel(1, options, &error);
  ASSERT_TRUE(solved) << error;
  std::string said;
  int after = 0;
  for (const std::string& step : (*solved)["shortest"].get<std::vector<std::string>>()) {
    run(host, step);
    said += source.announcement() + "\n";
    if (!host.game().BtnItems[0].name.empty() && ++after == 3) break;
  }
  ASSERT_FALSE(host.game().BtnItems[0].name.empty());
  const std::string item = host::displayName(host.game(), host.game().BtnItems[0].name);
  EXPECT_NE(said.find("carrying: " + item), std::string::npos) << said;
  EXPECT_EQ(said.find("carrying: " + item), said.rfind("carrying: " + item)) << "said once: " << said;

  run(host, "press BtnLevelExit");
  run(host, "press BtnOK");
  run(host, "press BtnFlag");
  run(host, "press BtnLanguage5");
  EXPECT_EQ(source.languageTag(), "ja");
  const std::string menu = source.announcement();
  EXPECT_EQ(menu, host::placeOf(host.game()));
  EXPECT_NE(menu, "Main menu") << "said in the language now on";
}

TEST(AccessKeys, TheConsoleRefusesAKeyItDoesNotKnow) {
  ConsoleTestHost host;
  for (const char* line : {"key", "key F1", "key tab", "key 11"}) {
    bool failed = false;
    const std::string answer = tools::consoleCommand(host, line, &failed);
    EXPECT_TRUE(failed) << line;
    EXPECT_NE(answer.find("Shift+Tab"), std::string::npos) << answer;
  }
  EXPECT_EQ(focus(host), "press BtnPlay");
}

}  // namespace
}  // namespace wobblix::testing
