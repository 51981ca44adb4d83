// proof_findings_test.cpp -- what the solver found in the runtime, played back as a player would
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "console_host.h"
#include "engine/localization.h"
#include "engine_test_util.h"
#include "tools/console.h"

namespace wobblix {
namespace {

using Host = testing::ConsoleTestHost;

// In "135-b" the rope is used on the pipe before the arrow comes in; the
// arrow's timed call from "135-b" is still due when the player has ridden on
// into the lift cell, which has no links at all.
TEST(ProofFindings, AStaleNextCallPutsNoArrowIntoTheLift) {
  Host h;
  h.run({"press BtnPlay", "press BtnStartLvl3", "tap Btns[0]", "tap Btns[0]", "tap BtnPickUp", "frame 0.5",
         "tap Btns[0]", "tap Btns[0]", "tap Btns[2]", "tap BtnPickUp", "tap BtnItems[0]"});
  MainScript& g = h.game();
  ASSERT_EQ(g.CurrCell.str(), "130");
  h.run({"frame 0.5", "tap Btns[0]", "frame 0.5", "tap Btns[0]"});
  ASSERT_EQ(g.CurrCell.str(), "096-N");
  h.run({"frame 1"});
  EXPECT_FALSE(g.BtnNext->shownInTree());
  EXPECT_FALSE(g.Btns[0].obj->shownInTree());
  EXPECT_TRUE(g.LiftBtnsObj->shownInTree());
}

TEST(ProofFindings, ConsoleFramesAddUpToTheTimeAsked) {
  for (const char* wait : {"frame 0.5", "frame 1", "frame 1.5", "frame 2", "frame 3"}) {
    Host h;
    // Level 1 opens on a frame chain: the arrow comes after 0.5 s.
    h.run({"press BtnPlay", "press BtnStartLvl1", wait});
    EXPECT_TRUE(h.game().BtnNext->shownInTree()) << wait;
  }
  Host h;
  h.run({"press BtnPlay", "press BtnStartLvl1", "frame 0.49"});
  EXPECT_FALSE(h.game().BtnNext->shownInTree());
}

// The files the fuzz targets found faults in: each is refused with one line
// that names it, and the game goes on.
namespace fs = std::filesystem;
using engine::testing::readText;
using engine::testing::shippedAssets;
using engine::testing::TempDir;
using engine::testing::writeText;

// The shipped assets with one file of the test's own.
std::string assetsWith(const TempDir& dir, const std::string& name, const std::string& text) {
  const fs::path assets = fs::path(dir.path()) / "assets";
  fs::create_directories(assets);
  for (const auto& e : fs::directory_iterator(shippedAssets())) {
    if (e.path().filename() != name) fs::create_symlink(e.path(), assets / e.path().filename());
  }
  writeText((assets / name).string(), text);
  return assets.string();
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

struct BadFile {
  const char* name;
  std::string text;
  const char* fault;  // the refusal, after "<path>: "
};

TEST(ProofFindings, AssetFilesThatOnceCrashedTheGameAreRefused) {
  const std::string layout = readText(shippedAssets() + "/layout.json");
  const std::string texts = readText(shippedAssets() + "/localization.json");
  const BadFile cases[] = {
      {"layout.json", replaced(layout, "\"screen\": [1280, 720]", "\"screen\": [1e999, 720]"),
       "bad JSON: number overflow parsing '1e999'"},
      {"layout.json", replaced(layout, "\"screen\": [1280, 720]", "\"screen\": [1e300, 720]"),
       "the layout's 'screen' is too large a number"},
      {"localization.json", replaced(texts, "{", "{\"big\": 1e999, "),
       "bad JSON: number overflow parsing '1e999'"},
      {"localization.json", replaced(texts, "{", "{\"two\\nlines\": 1, "), "unknown entry 'two\\nlines'"},
  };
  for (const BadFile& c : cases) {
    TempDir dir;
    engine::GameOptions options;
    options.assetsDir = assetsWith(dir, c.name, c.text);
    std::string error;
    EXPECT_FALSE(host::HeadlessGame::create(options, &error)) << c.fault;
    EXPECT_EQ(error, options.assetsDir + "/" + c.name + ": " + c.fault);
  }
}

TEST(ProofFindings, ASettingsFileWithANumberTooLargeIsSetAsideWhole) {
  TempDir dir;
  const std::string broken = R"({"Lvl1": 1, "Lvl2": 1, "soundsOff": 1e999})";
  writeText(dir.file("settings.json"), broken);
  engine::GameOptions options;
  options.dataDir = dir.path();
  std::string error;
  auto game = host::HeadlessGame::create(options, &error);
  ASSERT_TRUE(game) << error;
  std::vector<std::string> aside;
  for (const auto& e : fs::directory_iterator(dir.path())) {
    if (e.path().filename().string().rfind("settings.json.corrupt-", 0) == 0)
      aside.push_back(e.path().string());
  }
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readText(aside[0]), broken);
  EXPECT_FALSE(game->store().hasKey("Lvl1"));
  std::size_t lines = 0;
  for (const std::string& line : game->log()) lines += line.rfind("settings: ", 0) == 0;
  EXPECT_EQ(lines, 1u);
}

TEST(ProofFindings, NamesInRefusalsStayOnOneLine) {
  engine::Localization loc;
  std::string error;
  EXPECT_FALSE(loc.loadText(R"({"languages": ["English"], "texts": {"A": {"Eng\u0000lish": "x"}}})", "t.json",
                            &error));
  EXPECT_EQ(error, "t.json: text 'A' names the language 'Eng\\x00lish', which 'languages' lacks");
  const std::string longKey(200, 'k');
  EXPECT_FALSE(loc.loadText("{\"" + longKey + "\": 1}", "t.json", &error));
  EXPECT_EQ(error, "t.json: unknown entry '" + std::string(80, 'k') + "...'");
}

}  // namespace
}  // namespace wobblix
