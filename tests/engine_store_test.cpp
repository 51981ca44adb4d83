// engine_store_test.cpp -- the settings stores: kinds of value, the file, broken files, restarts
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/file_store.h"
#include "engine/memory_store.h"
#include "engine_test_util.h"
#include "host/headless_game.h"

namespace wobblix::engine {
namespace {

using HeadlessGame = host::HeadlessGame;

namespace fs = std::filesystem;
using testing::readText;
using testing::TempDir;
using testing::writeText;

TEST(MemoryStoreValues, IntsAndStringsKeepTheirKind) {
  MemoryStore s;
  EXPECT_FALSE(s.hasKey("Lvl1"));
  EXPECT_EQ(s.getInt("Lvl1"), 0);
  EXPECT_EQ(s.getString("Lvl1"), "");
  s.setInt("Lvl1", 1);
  s.setString("firstTime", "-8584953015805162096");
  EXPECT_TRUE(s.hasKey("Lvl1"));
  EXPECT_EQ(s.getInt("Lvl1"), 1);
  EXPECT_EQ(s.getString("Lvl1"), "");   // an int is not a string
  EXPECT_EQ(s.getInt("firstTime"), 0);  // nor the other way round
  s.setString("Lvl1", "1");
  EXPECT_EQ(s.getInt("Lvl1"), 0);
  s.deleteAll();
  EXPECT_FALSE(s.hasKey("firstTime"));
}

class SettingsFile : public ::testing::Test {
 protected:
  std::unique_ptr<FileStore> open() {
    return std::make_unique<FileStore>(path, [this](std::string_view line) { log.emplace_back(line); });
  }
  std::vector<std::string> asideFiles() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("settings.json.corrupt-", 0) == 0) out.push_back(entry.path().string());
    }
    return out;
  }

  TempDir dir;
  std::string path = dir.file("settings.json");
  std::vector<std::string> log;
};

TEST_F(SettingsFile, AMissingFileIsAnEmptyStoreAndNoFault) {
  auto s = open();
  EXPECT_FALSE(s->hasKey("soundsOff"));
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(fs::exists(path));
}

TEST_F(SettingsFile, ValuesSurviveARestartWithTheirKindsCyrillicIncluded) {
  {
    auto s = open();
    s->setInt("soundsOff", 1);
    s->setInt("big", -9223372036854775807LL - 1);
    s->setString("today", "-8584953015805162096");
    s->setString("игрок", "Мальчик «Вобликс»");
  }
  auto s = open();
  EXPECT_EQ(s->getInt("soundsOff"), 1);
  EXPECT_EQ(s->getInt("big"), -9223372036854775807LL - 1);
  EXPECT_EQ(s->getString("today"), "-8584953015805162096");
  EXPECT_EQ(s->getInt("today"), 0);
  EXPECT_EQ(s->getString("игрок"), "Мальчик «Вобликс»");
  EXPECT_NE(readText(path).find("Мальчик"), std::string::npos);  // readable, not escaped
  EXPECT_TRUE(log.empty());
}

TEST_F(SettingsFile, EveryWriteReplacesTheFileWholeAndLeavesNoTemporary) {
  auto s = open();
  s->setInt("Lvl1", 1);
  const std::string before = readText(path);
  s->setInt("Lvl2", 1);
  EXPECT_NE(readText(path), before);
  s->deleteAll();
  EXPECT_EQ(readText(path), "{}\n");
  EXPECT_FALSE(fs::exists(path + ".tmp"));
}

TEST_F(SettingsFile, AFailedWriteKeepsTheOldFileAndIsLogged) {
  auto s = open();
  s->setInt("Lvl1", 1);
  const std::string before = readText(path);
  fs::create_directory(path + ".tmp");  // the temporary file cannot be made
  s->setInt("Lvl2", 1);
  EXPECT_EQ(readText(path), before);
  EXPECT_EQ(s->getInt("Lvl2"), 1);  // kept for this run
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("cannot write " + path), std::string::npos);
}

struct BrokenFile {
  const char* what;
  const char* text;
};

class BrokenSettings : public SettingsFile, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenSettings, IsSetAsideLoggedAndTheStoreStartsEmpty) {
  writeText(path, GetParam().text);
  auto s = open();
  EXPECT_FALSE(s->hasKey("Lvl1"));
  const auto aside = asideFiles();
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readText(aside[0]), GetParam().text);  // nothing lost
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find(path), std::string::npos);
  EXPECT_NE(log[0].find(aside[0]), std::string::npos);
  s->setInt("Lvl1", 1);  // and the store works on
  EXPECT_EQ(open()->getInt("Lvl1"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, BrokenSettings,
    ::testing::Values(BrokenFile{"truncated", "{\"Lvl1\": 1, \"Lv"}, BrokenFile{"not an object", "[1, 2, 3]"},
                      BrokenFile{"a float", "{\"Lvl1\": 1.5}"}, BrokenFile{"a bool", "{\"soundsOff\": true}"},
                      BrokenFile{"empty", ""}, BrokenFile{"binary", "\x89PNG\r\n\x1a\n"}),
    [](const auto& info) {
      std::string n = info.param.what;
      for (char& c : n) c = c == ' ' ? '_' : c;
      return n;
    });

TEST_F(SettingsFile, AFolderInThePlaceOfTheFileIsSetAsideToo) {
  fs::create_directory(path);
  auto s = open();
  EXPECT_EQ(asideFiles().size(), 1u);
  ASSERT_EQ(log.size(), 1u);
  s->setInt("musicOff", 1);
  EXPECT_EQ(open()->getInt("musicOff"), 1);
}

TEST_F(SettingsFile, AGameWithADataFolderRemembersAcrossARestart) {
  GameOptions options;
  options.dataDir = dir.path();
  std::string error;
  {
    auto game = HeadlessGame::create(options, &error);
    ASSERT_TRUE(game) << error;
    game->store().setInt("Lvl1", 1);
    game->store().setString("firstTime", "-8584953015805162096");
  }
  auto game = HeadlessGame::create(options, &error);
  ASSERT_TRUE(game) << error;
  EXPECT_EQ(game->store().getInt("Lvl1"), 1);
  EXPECT_EQ(game->store().getString("firstTime"), "-8584953015805162096");
}

TEST_F(SettingsFile, AGameOnACorruptFileStartsAndLogsIt) {
  writeText(path, "{oops");
  GameOptions options;
  options.dataDir = dir.path();
  std::string error;
  auto game = HeadlessGame::create(options, &error);
  ASSERT_TRUE(game) << error;
  ASSERT_FALSE(game->log().empty());
  EXPECT_NE(game->log().front().find(path), std::string::npos);
  EXPECT_EQ(asideFiles().size(), 1u);
}

}  // namespace
}  // namespace wobblix::engine
