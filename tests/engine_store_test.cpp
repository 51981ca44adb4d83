// engine_store_test.cpp -- the settings stores: kinds of value, the file, broken files, restarts
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "engine/file_store.h"
#include "engine/memory_store.h"
#include "engine_test_util.h"
#include "host/headless_game.h"

namespace wobblix::engine {
namespace {

using HeadlessGame = host::HeadlessGame;

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::FullDisk;
using testing::readText;
using testing::TempDir;
using testing::writeText;

// Int and string are separate kinds under one key. Reading a key as the other kind gives that
// kind's default, 0 or "", with no conversion: "Lvl1" holding the string "1" reads as int 0, and
// setting the string replaces the earlier int.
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

// Each open() on the same path acts as a restart or, while an earlier store still lives, as a
// second copy of the game. The stores' log callback captures the fixture, so a store must not
// outlive the test body.
class SettingsFile : public ::testing::Test {
 protected:
  std::unique_ptr<FileStore> open() {
    return std::make_unique<FileStore>(path, [this](std::string_view line) { log.emplace_back(line); });
  }
  // rfind with position 0 can match only at the start of the name, so it works as a prefix test.
  // Full paths are returned because the tests both read the files and look for those paths in the
  // log.
  std::vector<std::string> asideFiles() const {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
      const std::string name = entry.path().filename().string();
      if (name.rfind("settings.json.corrupt-", 0) == 0) out.push_back(entry.path().string());
    }
    return out;
  }

  // Must stay declared before path: members are initialised in order of declaration, and path is
  // built from dir.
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

// The first store is destroyed at the end of the inner block, so the second can have its values
// only from the file.
TEST_F(SettingsFile, ValuesSurviveARestartWithTheirKindsCyrillicIncluded) {
  {
    auto s = open();
    s->setInt("soundsOff", 1);
    // The smallest 64-bit value is written as a subtraction because 9223372036854775808 without
    // its minus sign does not fit a long long.
    s->setInt("big", -9223372036854775807LL - 1);
    s->setString("today", "-8584953015805162096");
    s->setString("игрок", "Мальчик «Вобликс»");
  }
  auto s = open();
  EXPECT_EQ(s->getInt("soundsOff"), 1);
  EXPECT_EQ(s->getInt("big"), -9223372036854775807LL - 1);
  EXPECT_EQ(s->getString("today"), "-8584953015805162096");
  // A string of digits must come back as a string, so the int read still gives 0 after the
  // restart.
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
  // Clearing the store writes an empty object; it does not delete the file.
  EXPECT_EQ(readText(path), "{}\n");
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsFile, AFailedWriteKeepsTheOldFileAndIsLoggedAndCounted) {
  auto s = open();
  s->setInt("Lvl1", 1);
  const std::string before = readText(path);
  {
    // The limit is lifted at the end of this block, before the checks, so that reports of the test
    // itself can still be written to a file. SIGXFSZ is ignored meanwhile, so a write past the
    // limit returns an error and does not kill the process.
    FullDisk full;
    s->setInt("Lvl2", 1);
  }
  EXPECT_EQ(readText(path), before);
  EXPECT_EQ(s->getInt("Lvl2"), 1);  // kept for this run
  EXPECT_EQ(s->failedSaves(), 1);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("cannot write " + path), std::string::npos);
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"settings.json"});  // no temporary left behind
}

struct BrokenFile {
  const char* what;
  // A std::string and not a char pointer, because one case carries a NUL and the bytes after it
  // must reach the file.
  std::string text;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one from SettingsFile.
class BrokenSettings : public SettingsFile, public ::testing::WithParamInterface<BrokenFile> {};

TEST_P(BrokenSettings, IsSetAsideLoggedAndTheStoreStartsEmpty) {
  writeText(path, GetParam().text);
  auto s = open();
  EXPECT_FALSE(s->hasKey("Lvl1"));
  const auto aside = asideFiles();
  // Fatal on a wrong count, since aside[0] is read next; the same goes for the log.
  ASSERT_EQ(aside.size(), 1u);
  EXPECT_EQ(readText(aside[0]), GetParam().text);  // nothing lost
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find(path), std::string::npos);
  EXPECT_NE(log[0].find(aside[0]), std::string::npos);
  s->setInt("Lvl1", 1);  // and the store works on
  EXPECT_EQ(open()->getInt("Lvl1"), 1);
}

// The s suffix on the NUL case keeps its full length; without it the text would end at the first
// NUL and be a valid file. The range cases sit close to the limits: 9223372036854775808 is one
// above the largest int64, -9223372036854775809 one below the smallest, and 18446744073709551615
// fits only an unsigned 64-bit number.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BrokenSettings,
    ::testing::Values(BrokenFile{"truncated", "{\"Lvl1\": 1, \"Lv"}, BrokenFile{"not an object", "[1, 2, 3]"},
                      BrokenFile{"a float", "{\"Lvl1\": 1.5}"}, BrokenFile{"a bool", "{\"soundsOff\": true}"},
                      BrokenFile{"empty", ""}, BrokenFile{"binary", "\x89PNG\r\n\x1a\n"},
                      // What a later save would have dropped or changed:
                      BrokenFile{"bytes after the object", "{\"Lvl1\": 1} {\"Lvl2\": 1}"},
                      BrokenFile{"a NUL and more", "{\"Lvl1\": 1}\0{\"Lvl2\": 1, \"Lvl3\": 1}"s},
                      BrokenFile{"beyond the int range", "{\"Lvl1\": 18446744073709551615}"},
                      BrokenFile{"just beyond the int range", "{\"Lvl1\": 9223372036854775808}"},
                      BrokenFile{"below the int range", "{\"Lvl1\": -9223372036854775809}"},
                      BrokenFile{"a key twice", "{\"Lvl1\": 1, \"Lvl1\": 0}"}),
    [](const auto& info) {
      // Test names may not contain spaces, so "not an object" becomes "not_an_object". The names
      // must also stay unique within the suite.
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

// The last values still accepted, the counterpart of the two cases of BrokenSettings that lie one
// step beyond.
TEST_F(SettingsFile, TheEdgesOfTheIntRangeAreKept) {
  writeText(path, "{\"a\": 9223372036854775807, \"b\": -9223372036854775808}");
  auto s = open();
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(s->getInt("a"), INT64_MAX);
  EXPECT_EQ(s->getInt("b"), INT64_MIN);
}

// Not a regular file: never read (a FIFO would hang the start for ever), set
// aside, one line, and the store works on.
struct OddFile {
  const char* what;
  // A plain function pointer is enough because the lambdas below capture nothing.
  void (*make)(const std::string& path);
};

class OddSettings : public SettingsFile, public ::testing::WithParamInterface<OddFile> {};

TEST_P(OddSettings, IsNeverReadButSetAsideAndTheStoreStarts) {
  GetParam().make(path);
  // launch::async is required: a deferred call would not start until get(), and wait_for would
  // report it as not ready at once.
  auto opening = std::async(std::launch::async, [this] { return open(); });
  if (opening.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
    // Let the blocked open go, so the test ends.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK);
    // Opening the write end releases a reader waiting on the FIFO, and closing it gives that
    // reader end of file. The future from std::async waits in its destructor, so without this the
    // return made by FAIL would hang. O_NONBLOCK keeps this open from waiting in its turn.
    if (fd >= 0) ::close(fd);
    FAIL() << "opening the store waited on a " << GetParam().what;
  }
  // get() also orders the threads: what the opening thread added to log can be read here without a
  // lock.
  auto s = opening.get();
  EXPECT_FALSE(s->hasKey("Lvl1"));
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("not a regular file"), std::string::npos) << log[0];
  EXPECT_EQ(asideFiles().size(), 1u);
  s->setInt("Lvl1", 1);
  EXPECT_TRUE(fs::is_regular_file(path));
  EXPECT_EQ(open()->getInt("Lvl1"), 1);
}

// The device is a symbolic link to /dev/zero, as making a device node needs privileges. For the
// socket, bind creates the entry in the folder, and closing the descriptor leaves it there.
INSTANTIATE_TEST_SUITE_P(
    Kinds, OddSettings,
    ::testing::Values(OddFile{"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }},
                      OddFile{"folder", [](const std::string& p) { fs::create_directory(p); }},
                      OddFile{"device", [](const std::string& p) { fs::create_symlink("/dev/zero", p); }},
                      OddFile{"socket",
                              [](const std::string& p) {
                                const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
                                sockaddr_un addr{};
                                addr.sun_family = AF_UNIX;
                                // Strictly less, to leave room for the terminating NUL that the
                                // copy of size() + 1 bytes includes.
                                ASSERT_LT(p.size(), sizeof addr.sun_path);
                                std::memcpy(addr.sun_path, p.c_str(), p.size() + 1);
                                ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
                                ::close(fd);
                              }}),
    [](const auto& info) { return std::string(info.param.what); });

// Two copies of the game on one folder: while both save as fast as they can,
// every read of the file finds one whole store, never a mix or an empty
// file, and the copy that saved last is what the file holds.
TEST_F(SettingsFile, TwoCopiesSavingAtOnceNeverShowAHalfWrittenFile) {
  auto a = open();
  auto b = open();
  // One value is thousands of bytes longer than the other, so a file overwritten in place would
  // show a cut or mixed text.
  const std::string longValue(4000, 'x');
  std::atomic<bool> done{false};
  auto writer = [&done](FileStore* s, const std::string& value) {
    for (int i = 0; i < 300; ++i) s->setString("player", value + std::to_string(i));
    (void)done;
  };
  // Plain ints will do: only the reader thread changes them, and the main thread looks after
  // join().
  int bad = 0;
  int reads = 0;
  std::thread reader([&] {
    while (!done) {
      std::ifstream in(path, std::ios::binary);
      if (!in) continue;  // before the first save
      const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      ++reads;
      // An empty text is not valid JSON, so a file caught just after truncation counts as bad too.
      if (!nlohmann::json::accept(text)) ++bad;
    }
  });
  std::thread ta(writer, a.get(), longValue);
  std::thread tb(writer, b.get(), std::string("short"));
  ta.join();
  tb.join();
  // Set only after both writers have ended, so that the reader covers the whole run of saves.
  done = true;
  reader.join();
  EXPECT_EQ(bad, 0) << "of " << reads << " reads";
  a->setInt("Lvl1", 1);  // a saves last: its whole store wins
  auto c = open();
  EXPECT_EQ(c->getInt("Lvl1"), 1);
  // The loop's last index is 299. Store a writes what it holds in memory and does not merge in b's
  // "short299", even if b saved after a's last string.
  EXPECT_EQ(c->getString("player"), longValue + "299");
  EXPECT_TRUE(log.empty());
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir.path())) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"settings.json"});
}

TEST_F(SettingsFile, ATemporaryLeftByACrashIsRemovedOnceOld) {
  const std::string old = path + ".tmp-abcdefghijkl";
  const std::string young = path + ".tmp-mnopqrstuvwx";
  writeText(old, "{\"Lv");
  writeText(young, "{\"Lv");
  fs::last_write_time(old, fs::file_time_type::clock::now() - std::chrono::hours(2));
  // The store is dropped at once; opening alone does the cleaning. The old file is dated two hours
  // back, while the young one keeps the time of its writing.
  open();
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(young));  // perhaps another copy of the game writing now
}

TEST_F(SettingsFile, AGameWithADataFolderRemembersAcrossARestart) {
  GameOptions options;
  options.dataDir = dir.path();
  // The first game must be gone before the second is created, so that the values can come only
  // from the data folder.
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
  // The game keeps its own log, apart from the fixture's. That the broken settings.json is named
  // there also shows which file in dataDir the game opens.
  EXPECT_NE(game->log().front().find(path), std::string::npos);
  EXPECT_EQ(asideFiles().size(), 1u);
}

}  // namespace
}  // namespace wobblix::engine
