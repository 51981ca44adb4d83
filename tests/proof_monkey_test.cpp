// proof_monkey_test.cpp -- thousands of random taps, waits, back presses, toggles,
// shares and menu trips across the four levels from start-up, checking after
// each one what must always hold
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene.h"
#include "engine_test_util.h"
#include "host/headless_game.h"

namespace wobblix {
namespace {

using engine::SceneElement;
using host::HeadlessGame;

// What a player can provoke in the tables as shipped (level 3 gives the boot
// and the rope on every visit of their side scenes, until the bar is full);
// every other content fault is a failure.
const std::set<std::string> kKnownFaults = {
    "content fault in cell 093: inventory full, \"3-ботинок\" not added to the bar",
    "content fault in cell 105: inventory full, \"3-веревка\" not added to the bar",
};

class Monkey {
 public:
  Monkey(std::uint32_t seed, const std::string& dataDir) : rng_(seed), dataDir_(dataDir) {
    // Every level open, as for a player who has finished the first three.
    engine::testing::writeText(dataDir + "/settings.json", R"({"Lvl1": 1, "Lvl2": 1, "Lvl3": 1})");
    startUp();
  }

  void startUp() {
    engine::GameOptions o;
    o.dataDir = dataDir_;
    // A small screen keeps the shared screenshots cheap to encode.
    o.screenWidth = 160;
    o.screenHeight = 90;
    std::string error;
    game_ = HeadlessGame::create(o, &error);
    ASSERT_TRUE(game_) << error;
    logSeen_ = 0;
  }

  // One random thing a player does, then the checks. Returns a line saying what.
  std::string step() {
    MainScript& g = game_->game();
    const int r = pick(100);
    if (g.CurrentLvl == 0 && r < 25) {
      // A menu trip straight into a level, as the level select offers it.
      const int level = 1 + pick(4);
      g.RunHandler("BtnPlay");
      g.RunHandler("BtnStartLvl" + std::to_string(level));
      return "start level " + std::to_string(level);
    }
    if (r < 55) return tapShown(true);
    if (r < 63) return tapShown(false);
    if (r < 82) {
      static constexpr float kWaits[] = {1.0f / 60, 0.1f, 0.25f, 0.5f, 0.5f, 1, 1.5f, 2, 3, 10, 45};
      const float wait = kWaits[pick(std::size(kWaits))];
      game_->frame(wait);
      return "frame " + std::to_string(wait);
    }
    if (r < 84) {
      game_->pressBack();
      game_->frame(1.0f / 60);
      return "back";
    }
    if (r < 87) return tapBound(pick(2) ? "BtnSoundObj" : "BtnSound2Obj");
    if (r < 89) return tapBound("BtnShareObj");
    if (r < 96) return tapHidden();
    if (r < 97 && g.CurrentLvl != 0) {
      g.RunHandler("BtnLevelExit");
      g.RunHandler(pick(2) ? "BtnOK" : "BtnNO");
      return "leave-level panel";
    }
    return tapShown(true);
  }

  void check(const std::string& what) {
    MainScript& g = game_->game();
    SCOPED_TRACE(what);
    checkLog();
    if (game_->quitRequested()) {
      // Quitting ends this run of the game; the next one must find the
      // progress the last one stored.
      game_.reset();
      startUp();
      for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(game_->store().getInt("Lvl" + std::to_string(n)), 1) << "progress lost on restart";
      }
      return;
    }
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(game_->store().getInt("Lvl" + std::to_string(n)), 1);
    if (g.CurrentLvl == 0) return;
    levelsSeen_.insert(g.CurrentLvl);
    cellsSeen_.insert(std::to_string(g.CurrentLvl) + ":" + g.CurrCell.str());

    ASSERT_TRUE(g.CellsDic.contains(g.CurrCell)) << "CurrCell " << g.CurrCell.str();
    ASSERT_LE(g.items.size(), 10u);
    for (std::size_t k = 0; k < g.BtnItems.size(); ++k) {
      const MainScript::BtnItem& slot = g.BtnItems[k];
      if (k < g.items.size()) {
        EXPECT_EQ(slot.name, g.items[k]) << "slot " << k;
        EXPECT_EQ(slot.sprite->spriteName(), g.items[k]) << "slot " << k;
        const bool waiting = std::find(g.findedItemsStack.begin(), g.findedItemsStack.end(),
                                       static_cast<int>(k)) != g.findedItemsStack.end();
        if (!waiting) {
          EXPECT_TRUE(slot.obj->shown()) << "slot " << k << " holds " << g.items[k];
        }
      } else {
        EXPECT_EQ(slot.name, "") << "slot " << k;
        EXPECT_FALSE(slot.obj->shown()) << "empty slot " << k;
      }
    }
    for (std::size_t k = 0; k < g.Btns.size(); ++k) {
      if (!g.Btns[k].obj->shownInTree()) continue;
      ASSERT_LT(k, g.showedLinks.size())
          << "action button " << k << " has no offered link in " << g.CurrCell.str();
      EXPECT_NE(g.showedLinks[k].str, "0-use");
    }
    if (g.BtnNext->shownInTree()) {
      ASSERT_FALSE(g.showedLinks.empty());
      EXPECT_EQ(g.showedLinks[0].str, "0-next") << "next button without a next link in " << g.CurrCell.str();
    }
    const std::size_t uses = static_cast<std::size_t>(std::count_if(
        g.showedLinks.begin(), g.showedLinks.end(), [](const ShowedLink& l) { return l.str == "0-use"; }));
    std::size_t pickUps = 0;
    for (platform::Element* p : {g.BtnPickUp, g.BtnPickUp2, g.BtnPickUp3, g.BtnPickUp4})
      pickUps += p->shownInTree();
    EXPECT_LE(pickUps, uses) << "a pick-up button without a use link in " << g.CurrCell.str();
  }

  [[nodiscard]] const std::set<int>& levelsSeen() const { return levelsSeen_; }
  [[nodiscard]] std::size_t cellsSeen() const { return cellsSeen_.size(); }
  [[nodiscard]] std::uint64_t taps() const { return taps_; }

 private:
  int pick(std::size_t n) {
    return static_cast<int>(std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_));
  }

  std::vector<SceneElement*> buttons(bool shown) {
    std::vector<SceneElement*> out;
    for (SceneElement* e : game_->scene().inLayoutOrder()) {
      platform::Button* b = e->button();
      if (b == nullptr) continue;
      // Under an open panel a button cannot be reached, as with a finger.
      const bool reachable = e->shownInTree() && b->enabled() && !game_->scene().coveredByModal(e);
      if (shown == reachable) out.push_back(e);
    }
    return out;
  }

  // The buttons of the scene itself, not of the chrome around it.
  bool inScene(const platform::Element* e) {
    const MainScript& g = game_->game();
    for (const platform::Element* c :
         {g.BtnsObj, g.BtnsItemObj, g.LiftBtnsObj, g.LiftOKBtns, g.BtnNext, g.BtnPickUp, g.BtnPickUp2,
          g.BtnPickUp3, g.BtnPickUp4, g.BtnThink, g.BtnActiveItems}) {
      for (const platform::Element* p = e; p != nullptr; p = const_cast<platform::Element*>(p)->parent()) {
        if (p == c) return true;
      }
    }
    return false;
  }

  std::string tapShown(bool sceneFirst = false) {
    std::vector<SceneElement*> shown = buttons(true);
    if (sceneFirst) {
      std::vector<SceneElement*> scene;
      std::copy_if(shown.begin(), shown.end(), std::back_inserter(scene),
                   [this](SceneElement* e) { return inScene(e); });
      if (!scene.empty()) shown = std::move(scene);
    }
    if (shown.empty()) {
      game_->frame(0.5f);
      return "nothing to tap; frame 0.5";
    }
    SceneElement* e = shown[static_cast<std::size_t>(pick(shown.size()))];
    ++taps_;
    EXPECT_TRUE(game_->tap(e)) << e->path();
    return "tap " + e->path();
  }

  std::string tapBound(const char* field) {
    platform::Element* e = game_->boundElement(field);
    if (e == nullptr || !e->shownInTree() || game_->scene().coveredByModal(e)) return tapShown();
    ++taps_;
    EXPECT_TRUE(game_->tap(e)) << field;
    return std::string("tap ") + field;
  }

  // A tap on a hidden, disabled or covered button is no tap at all.
  std::string tapHidden() {
    const std::vector<SceneElement*> hidden = buttons(false);
    if (hidden.empty()) return tapShown();
    SceneElement* e = hidden[static_cast<std::size_t>(pick(hidden.size()))];
    MainScript& g = game_->game();
    const std::string before = summary(g);
    ++taps_;
    EXPECT_FALSE(game_->tap(e)) << "hidden " << e->path() << " was pressed";
    EXPECT_EQ(summary(g), before) << "tapping hidden " << e->path() << " changed the game";
    return "tap hidden " + e->path();
  }

  static std::string summary(const MainScript& g) {
    std::ostringstream o;
    o << g.CurrentLvl << "|" << g.CurrCell.str() << "|" << g.LvlEnded << "|" << g.showedLinks.size() << "|";
    for (const std::string& i : g.items) o << i << ",";
    for (const auto& [name, value] : g.flagsDic) o << value;
    return o.str();
  }

  void checkLog() {
    const std::vector<std::string>& log = game_->log();
    for (; logSeen_ < log.size(); ++logSeen_) {
      const std::string& line = log[logSeen_];
      const bool fault = line.rfind("content fault", 0) == 0 || line.rfind("layout fault", 0) == 0 ||
                         line.rfind("timed call", 0) == 0;
      if (fault) {
        EXPECT_TRUE(kKnownFaults.count(line)) << line;
      }
    }
  }

  std::mt19937 rng_;
  std::string dataDir_;
  std::unique_ptr<HeadlessGame> game_;
  std::size_t logSeen_ = 0;
  std::uint64_t taps_ = 0;
  std::set<int> levelsSeen_;
  std::set<std::string> cellsSeen_;
};

// The toggles save the settings file on every press; on a memory file system
// that costs nothing, so the folder goes there when there is one.
class DataDir {
 public:
  explicit DataDir(std::uint32_t seed)
      : shm_("/dev/shm/wobblix-monkey-" + std::to_string(::getpid()) + "-" + std::to_string(seed)) {
    std::error_code ec;
    if (!std::filesystem::create_directory(shm_, ec)) shm_.clear();
  }
  ~DataDir() {
    std::error_code ec;
    if (!shm_.empty()) std::filesystem::remove_all(shm_, ec);
  }
  DataDir(const DataDir&) = delete;
  DataDir& operator=(const DataDir&) = delete;
  [[nodiscard]] const std::string& path() const { return shm_.empty() ? fallback_.path() : shm_; }

 private:
  std::string shm_;
  engine::testing::TempDir fallback_;
};

// A whole number from the environment, or the default when unset. A value
// that is not one fails the test instead of silently running something else.
std::uint64_t fromEnvironment(const char* name, std::uint64_t fallback) {
  const char* s = std::getenv(name);
  if (s == nullptr || *s == '\0') return fallback;
  char* end = nullptr;
  errno = 0;
  const unsigned long long v = std::strtoull(s, &end, 10);
  if (errno != 0 || *end != '\0' || *s == '-') {
    ADD_FAILURE() << name << "=" << s << " is not a whole number";
    return fallback;
  }
  return v;
}

// WOBBLIX_MONKEY_SEED runs that one seed; WOBBLIX_MONKEY_SEEDS=N runs seeds
// WOBBLIX_MONKEY_FIRST_SEED (default 1) onwards, N of them. By default six.
std::vector<std::uint32_t> seeds() {
  if (std::getenv("WOBBLIX_MONKEY_SEED"))
    return {static_cast<std::uint32_t>(fromEnvironment("WOBBLIX_MONKEY_SEED", 1))};
  const std::uint64_t first = fromEnvironment("WOBBLIX_MONKEY_FIRST_SEED", 1);
  const std::uint64_t count = fromEnvironment("WOBBLIX_MONKEY_SEEDS", 6);
  std::vector<std::uint32_t> out;
  for (std::uint64_t k = 0; k < count; ++k) out.push_back(static_cast<std::uint32_t>(first + k));
  return out;
}

TEST(ProofMonkey, RandomPlayKeepsTheGameWhole) {
  // WOBBLIX_MONKEY_STEPS: steps a seed, 20000 by default.
  const std::uint64_t steps = fromEnvironment("WOBBLIX_MONKEY_STEPS", 20000);
  const std::vector<std::uint32_t> all = seeds();
  std::uint64_t taken = 0;
  std::uint64_t tapped = 0;
  std::set<int> levels;
  std::size_t cells = 0;
  for (std::uint32_t seed : all) {
    SCOPED_TRACE("seed " + std::to_string(seed) + " (rerun with WOBBLIX_MONKEY_SEED=" + std::to_string(seed) +
                 ")");
    DataDir dir(seed);
    Monkey m(seed, dir.path());
    for (std::uint64_t i = 0; i < steps && !::testing::Test::HasFatalFailure(); ++i) {
      const std::string what = m.step();
      m.check("step " + std::to_string(i) + ": " + what);
      if (::testing::Test::HasFailure()) return;
      ++taken;
    }
    levels.insert(m.levelsSeen().begin(), m.levelsSeen().end());
    cells += m.cellsSeen();
    tapped += m.taps();
  }
  // The walk must have gone somewhere to prove anything.
  if (all.size() > 1 && steps >= 20000) {
    EXPECT_EQ(levels, (std::set<int>{1, 2, 3, 4}));
    EXPECT_GT(cells, 100u);
  }
  // The figures of a long run, for whoever starts one.
  std::printf("monkey: %zu seeds, %llu steps, %llu of them taps, levels seen %zu, cells seen %zu\n",
              all.size(), static_cast<unsigned long long>(taken), static_cast<unsigned long long>(tapped),
              levels.size(), cells);
}

}  // namespace
}  // namespace wobblix
