// tools_console_look_test.cpp -- the console's `look` tells the screen as a
// player sees it in the player's language, and `touch` taps a point as a finger does
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "console_host.h"
#include "engine/scene.h"
#include "tools/console.h"

namespace wobblix {
namespace {

using testing::ConsoleTestHost;

std::string command(ConsoleTestHost& host, const std::string& line, bool* failed = nullptr) {
  bool f = false;
  std::string answer = tools::consoleCommand(host, line, &f);
  if (failed) *failed = f;
  return answer;
}

// A Cyrillic letter in UTF-8 starts with one of the bytes 0xD0 to 0xD3.
bool hasCyrillic(const std::string& s) {
  for (unsigned char c : s) {
    if (c >= 0xD0 && c <= 0xD3) return true;
  }
  return false;
}

// "X Y" of an element's origin on the 1280 x 720 screen, x right, y down.
std::string pointOf(platform::Element* e) {
  const Vec2 p = dynamic_cast<engine::SceneElement&>(*e).worldTransform().apply({0, 0});
  return std::to_string(std::lround(640 + p.x)) + " " + std::to_string(std::lround(360 - p.y));
}

// Enters a cell as a link into it would, from a cell that has one.
bool enter(MainScript& g, const std::string& key) {
  for (const auto& [from, cell] : g.CellsDic) {
    if (!cell.links) continue;
    for (std::size_t i = 0; i < cell.links->size(); ++i) {
      if ((*cell.links)[i].target == key) {
        g.CurrCell = from;
        g.Action(static_cast<std::int32_t>(i));
        return true;
      }
    }
  }
  return false;
}

class LookIn : public ::testing::TestWithParam<const char*> {};

// Every cell of every level, the menus and a panel: no content key of the
// Russian tables leaks into another language.
TEST_P(LookIn, EveryCellOfEveryLevelWithoutARussianWord) {
  ConsoleTestHost host;
  ASSERT_FALSE(HasFailure());
  MainScript& g = host.game();
  g.sys.setLanguage(GetParam());
  std::vector<std::string> looks = {command(host, "look"),
                                    command(host, "press BtnPlay") + command(host, "look")};
  int cells = 0;
  for (int level = 1; level <= 4; ++level) {
    g.StartLevel(level);
    host.frame(0.6f);
    std::vector<std::string> keys;
    for (const auto& [key, cell] : g.CellsDic) keys.push_back(key);
    for (const std::string& key : keys) {
      if (g.LvlEnded || g.ShowEndCredits) {
        g.StartLevel(level);
        host.frame(0.6f);
      }
      if (!enter(g, key)) continue;
      host.frame(0.6f);
      ++cells;
      // The cell key is the one key a player sees (in the scene's corner,
      // to report where they are); a few hold a Russian letter ("066-а").
      std::string look = command(host, "look");
      const std::string shown = look;
      for (auto at = look.find(g.CurrCell.str()); at != std::string::npos; at = look.find(g.CurrCell.str()))
        look.erase(at, g.CurrCell.str().size());
      EXPECT_FALSE(hasCyrillic(look)) << "level " << level << " cell " << key << ": " << shown;
    }
  }
  EXPECT_GT(cells, 300);
  command(host, "press BtnLevelExit");
  looks.push_back(command(host, "look"));
  for (const std::string& look : looks) EXPECT_FALSE(hasCyrillic(look)) << look;
}

INSTANTIATE_TEST_SUITE_P(Languages, LookIn,
                         ::testing::Values("English", "Spain", "French", "China", "Japan", "Korean"),
                         [](const auto& info) { return std::string(info.param); });

TEST(ConsoleLook, TellsThePlaceTheObjectsAndWhatEachButtonDoes) {
  ConsoleTestHost host;
  ASSERT_FALSE(HasFailure());
  host.run({"press BtnStartLvl1", "frame 0.6", "tap BtnNext", "frame 0.6", "tap Btns[0]", "frame 0.6",
            "tap Btns[0]", "frame 0.6", "tap Btns[0]", "frame 0.6", "tap Btns[0]", "frame 0.6", "tap Btns[1]",
            "frame 0.6"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(host.game().CurrCell, "005");
  const std::string look = command(host, "look");
  for (const char* part :
       {"Level 1", "(cell 005)", "Btns[0] go left", "Btns[1] go right", "BtnPickUp use ",
        "BtnLevelExitObj leave the level", "BtnHelpObj hint (greyed out)", "carrying: nothing"}) {
    EXPECT_NE(look.find(part), std::string::npos) << part << " in: " << look;
  }
  EXPECT_EQ(look.find("BtnItems"), std::string::npos) << look;

  // With the leave-level panel open only its question and its own buttons.
  command(host, "press BtnLevelExit");
  const std::string panel = command(host, "look");
  EXPECT_NE(panel.find("panel: \"Leave the level?"), std::string::npos) << panel;
  EXPECT_NE(panel.find("buttons: press BtnOK Yes, press BtnNO No;"), std::string::npos) << panel;
  EXPECT_EQ(panel.find("Btns[0]"), std::string::npos) << panel;

  nlohmann::json state = nlohmann::json::parse(command(host, "state"));
  EXPECT_EQ(state["language"], "English");
  command(host, "press BtnNO");
  host.game().sys.setLanguage("Japan");
  state = nlohmann::json::parse(command(host, "state"));
  EXPECT_EQ(state["language"], "Japan");
  EXPECT_NE(command(host, "look").find("Btns[1] 右へ行く"), std::string::npos);
}

TEST(ConsoleTouch, TapsAPointThroughTheHitTestOfAFinger) {
  ConsoleTestHost host;
  ASSERT_FALSE(HasFailure());
  MainScript& g = host.game();
  host.run({"press BtnStartLvl1", "frame 0.6", "tap BtnNext", "frame 0.6", "tap Btns[0]", "frame 0.6",
            "tap Btns[0]", "frame 0.6", "tap Btns[0]", "frame 0.6", "tap Btns[0]", "frame 0.6"});
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_EQ(g.CurrCell, "001");
  bool failed = true;
  EXPECT_EQ(command(host, "touch " + pointOf(g.Btns[1].obj), &failed), "ok: pressed Btns[1] go right");
  EXPECT_FALSE(failed);
  host.frame(0.6f);
  EXPECT_EQ(g.CurrCell, "005");
  EXPECT_EQ(command(host, "touch " + pointOf(g.BtnHelpObj)), "ok: BtnHelpObj hint (greyed out) does nothing");
  EXPECT_EQ(command(host, "touch 5 700"), "ok: nothing there");
  // Under an open panel the arrow is out of reach, by point and by name.
  command(host, "touch " + pointOf(g.BtnLevelExitObj));
  ASSERT_TRUE(g.ExitPanelObj->shownInTree());
  EXPECT_EQ(command(host, "touch " + pointOf(g.Btns[0].obj)), "ok: the open panel holds the tap");
  EXPECT_EQ(command(host, "tap Btns[0]", &failed), "error: Btns[0] is under an open panel");
  EXPECT_TRUE(failed);
  EXPECT_EQ(g.CurrCell, "005");

  for (const char* bad : {"touch", "touch 10", "touch 1 2 3", "touch -1 5", "touch 1281 5", "touch 5 721",
                          "touch a b", "touch 1e40 1"}) {
    const std::string answer = command(host, bad, &failed);
    EXPECT_TRUE(failed) << bad;
    EXPECT_EQ(answer.rfind("error: touch wants X Y inside the screen, 0 to 1280 and 0 to 720", 0), 0u)
        << answer;
  }
}

}  // namespace
}  // namespace wobblix
