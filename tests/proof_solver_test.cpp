// proof_solver_test.cpp -- every level explored through the real game: winnable,
// no softlock, the known dead ends and hint gaps, and a shortest win that
// replays through the console
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "host/headless_game.h"
#include "tools/console.h"
#include "tools/solver.h"

namespace wobblix {
namespace {

using Json = nlohmann::ordered_json;
using Cells = std::set<std::string>;

class Host final : public tools::ConsoleHost {
 public:
  explicit Host(std::unique_ptr<host::HeadlessGame> g) : game_(std::move(g)) {}
  MainScript& game() override { return game_->game(); }
  void frame(float seconds) override { game_->frame(seconds); }
  void pressBack() override { game_->pressBack(); }
  engine::GameHost* gameHost() override { return &game_->host(); }
  host::HeadlessGame& headless() { return *game_; }

 private:
  std::unique_ptr<host::HeadlessGame> game_;
};

// Plays console commands from start-up; fails at the first refused one.
std::unique_ptr<Host> play(int level, const Json& commands) {
  std::string error;
  auto host = std::make_unique<Host>(host::HeadlessGame::create({}, &error));
  bool failed = false;
  tools::consoleCommand(*host, "press BtnPlay", &failed);
  tools::consoleCommand(*host, "press BtnStartLvl" + std::to_string(level), &failed);
  for (const Json& c : commands) {
    const std::string answer = tools::consoleCommand(*host, c.get<std::string>(), &failed);
    EXPECT_FALSE(failed) << c << ": " << answer << " in cell " << host->game().CurrCell.str();
    if (failed) break;
  }
  return host;
}

// What the tables make of each level: where a player first becomes doomed
// (level 3: the bomb run once "BOOM" is set, or one detour too many; level 4:
// the trap scenes that run into a game over), where a granted hint points at
// nothing, and the content faults a player can provoke (level 3 gives the boot
// and the rope again on every visit of their side scenes, with no guard, until
// the bar is full).
struct Facts {
  int level;
  Cells doomedAt;
  Cells hintPointsAtNothing;
  std::vector<std::string> faults;
};

const Facts kLevels[] = {
    {1, {}, {}, {}},
    {2, {}, {}, {}},
    {3,
     {"093", "105", "112-b", "146"},
     {"116", "121-c7"},
     {"content fault in cell 093: inventory full, \"3-ботинок\" not added to the bar",
      "content fault in cell 105: inventory full, \"3-веревка\" not added to the bar"}},
    {4, {"233", "233-2", "238", "287", "287-2", "374", "379"}, {"343", "402"}, {}},
};

void PrintTo(const Facts& f, std::ostream* os) {
  *os << "level " << f.level;
}

class ProofSolve : public ::testing::TestWithParam<Facts> {};

TEST_P(ProofSolve, LevelIsWinnableWithoutSoftlocks) {
  const Facts& f = GetParam();
  tools::SolveOptions options;
  std::string error;
  const std::optional<Json> doc = tools::solveLevel(f.level, options, &error);
  ASSERT_TRUE(doc) << error;
  const Json& d = *doc;

  EXPECT_EQ(d["level"], f.level);
  EXPECT_TRUE(d["winnable"]);
  EXPECT_GT(d["states"].get<int>(), 1000);
  EXPECT_GE(d["transitions"].get<int>(), d["states"].get<int>() - 1);
  EXPECT_EQ(d["restoreChecks"], options.restoreChecks);

  EXPECT_EQ(d["stuckStates"], 0);
  Cells doomedAt;
  for (const Json& e : d["deadEnds"]) {
    EXPECT_EQ(e["kind"], "doomed") << e["cell"];
    doomedAt.insert(e["cell"].get<std::string>());
  }
  EXPECT_EQ(doomedAt, f.doomedAt);
  EXPECT_EQ(d["doomedStates"].get<int>() > 0, !f.doomedAt.empty());
  EXPECT_EQ(d["faults"].get<std::vector<std::string>>(), f.faults);

  const Json& h = d["hintCoverage"];
  EXPECT_GT(h["helpStates"].get<int>(), 0);
  EXPECT_EQ(h["helpStates"].get<int>(), h["noTarget"].get<int>() + h["noRoute"].get<int>() +
                                            h["progress"].get<int>() + h["otherButton"].get<int>() +
                                            h["pointsAtNothing"].get<int>());
  Cells nothing;
  if (h["cells"].contains("pointsAtNothing")) {
    for (const auto& [cell, count] : h["cells"]["pointsAtNothing"].items()) nothing.insert(cell);
  }
  EXPECT_EQ(nothing, f.hintPointsAtNothing);
  EXPECT_EQ(h["examples"].size(), nothing.size());

  // The shortest win, replayed as a player would type it, wins.
  auto host = play(f.level, d["shortest"]);
  MainScript& g = host->game();
  if (f.level <= 3) {
    EXPECT_EQ(host->headless().store().getInt("Lvl" + std::to_string(f.level)), 1);
    EXPECT_TRUE(g.LvlEnded);
  } else {
    EXPECT_TRUE(g.EndingCreditsObj->shownInTree());
  }

  // Each doomed entry is where its path leads.
  for (const Json& e : d["deadEnds"]) {
    auto at = play(f.level, e["path"]);
    EXPECT_EQ(at->game().CurrCell.str(), e["cell"].get<std::string>());
    EXPECT_FALSE(at->game().LvlEnded);
  }
}

INSTANTIATE_TEST_SUITE_P(Levels, ProofSolve, ::testing::ValuesIn(kLevels),
                         [](const auto& info) { return "Level" + std::to_string(info.param.level); });

TEST(ProofSolveRestore, ManyRestoredStatesMatchTheirReplays) {
  tools::SolveOptions options;
  options.restoreChecks = 400;
  options.hints = false;
  std::string error;
  const std::optional<Json> doc = tools::solveLevel(3, options, &error);
  ASSERT_TRUE(doc) << error;
  EXPECT_EQ((*doc)["restoreChecks"], 400);
}

// The workers share the states out differently from run to run; the
// document must not show it.
TEST(ProofSolveRestore, OneThreadAndSeveralFindTheSameDocument) {
  for (int level : {1, 3}) {
    tools::SolveOptions one;
    one.threads = 1;
    one.cellPaths = true;
    tools::SolveOptions several = one;
    several.threads = 5;
    std::string error;
    const std::optional<Json> a = tools::solveLevel(level, one, &error);
    ASSERT_TRUE(a) << error;
    const std::optional<Json> b = tools::solveLevel(level, several, &error);
    ASSERT_TRUE(b) << error;
    EXPECT_EQ(a->dump(), b->dump()) << "level " << level;
  }
}

TEST(ProofSolveRestore, RefusesLevelsThatDoNotExist) {
  for (int level : {0, 5, -1}) {
    std::string error;
    EXPECT_FALSE(tools::solveLevel(level, {}, &error));
    EXPECT_EQ(error, "solve: no level " + std::to_string(level) + "; the levels are 1 to 4");
  }
}

// Progress is told once the solve has run for a second by its clock, and not
// before: a stopped clock hears nothing, one that leaps two seconds at every
// reading hears the search and the closing line with the solve's own figures.
TEST(SolveProgress, IsToldOnlyOnceASecondHasPassed) {
  struct Case {
    const char* name;
    double step;  // seconds the clock moves at each reading
    bool told;
  };
  for (const Case& c : {Case{"stopped", 0, false}, Case{"leaping", 2, true}}) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> progress;
    double now = 0;
    tools::SolveOptions options;
    options.progress = [&progress](std::string_view line) { progress.emplace_back(line); };
    options.clock = [&now, &c] { return now += c.step; };
    options.hints = false;
    std::string error;
    const std::optional<Json> doc = tools::solveLevel(1, options, &error);
    ASSERT_TRUE(doc) << error;
    if (!c.told) {
      EXPECT_TRUE(progress.empty()) << progress.front();
      continue;
    }
    ASSERT_GE(progress.size(), 2u);
    for (const std::string& line : progress) EXPECT_EQ(line.rfind("solve: level 1: ", 0), 0u) << line;
    EXPECT_NE(progress.front().find(" of "), std::string::npos) << progress.front();
    const std::string closing = "solve: level 1: " + std::to_string((*doc)["states"].get<int>()) + " states, " +
                                std::to_string((*doc)["transitions"].get<int>()) + " transitions in ";
    EXPECT_EQ(progress.back().rfind(closing, 0), 0u) << progress.back();
  }
}

}  // namespace
}  // namespace wobblix
