// aids_route_test.cpp -- the hint route finder on small maps and on the shipped levels
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "aids_bare_services.h"
#include "content/level_writer.h"
#include "game/main_script.h"

namespace wobblix {
namespace {

using Route = std::vector<std::string>;

class RouteFinder : public ::testing::Test {
 protected:
  RouteFinder() : game(sys, screen), w(game.CellsDic, game.keyPointsDic) {}

  // What the frame step does once a hint was granted, standing in `from`.
  void requestFrom(const char* from) {
    game.CurrCell = from;
    sys.lines.clear();
    game.HelpGeneratePath();
  }

  // A bare search, prepared the way its caller must prepare it.
  Route search(const std::string& from, const std::string& to) {
    for (auto& [key, c] : game.CellsDic) {
      c.check = false;
      c.In = "";
    }
    game.testS4et4ik = 0;
    sys.lines.clear();
    return game.getPath(from, to);
  }

  [[nodiscard]] bool logged(const std::string& line) const {
    return std::find(sys.lines.begin(), sys.lines.end(), line) != sys.lines.end();
  }

  testing_aids::LogOnlySystem sys;
  testing_aids::EmptyScreen screen;
  MainScript game;
  LevelWriter w;
};

// A ring of six with a shortcut: the shortcut wins, whatever the ring's order.
TEST_F(RouteFinder, TakesTheFewestSteps) {
  w.cell("A").out({"B", "F"});
  w.cell("B").out({"C"});
  w.cell("C").out({"D"});
  w.cell("D").out({"E"});
  w.cell("E").out({"F"});
  w.cell("F").out({"E", "A"});
  EXPECT_EQ(search("A", "E"), (Route{"A", "F", "E"}));
  EXPECT_EQ(search("A", "D"), (Route{"A", "B", "C", "D"}));
  EXPECT_EQ(search("C", "B"), (Route{"C", "D", "E", "F", "A", "B"}));
}

// Two routes of equal length: the one through the earlier Out entry of the
// cell dequeued first wins, and the shared cell keeps that cell as its In.
TEST_F(RouteFinder, EqualRoutesFollowTheAuthoredOrder) {
  for (const bool leftFirst : {true, false}) {
    SCOPED_TRACE(leftFirst ? "left first" : "right first");
    game.CellsDic.clear();
    if (leftFirst) {
      w.cell("A").out({"L", "R"});
    } else {
      w.cell("A").out({"R", "L"});
    }
    w.cell("L").out({"T"});
    w.cell("R").out({"T"});
    w.cell("T").out({});
    const std::string via = leftFirst ? "L" : "R";
    EXPECT_EQ(search("A", "T"), (Route{"A", via, "T"}));
    EXPECT_EQ(game.CellsDic.find("T")->In, via);
  }
}

// The target is recognised when dequeued: cells discovered before it in the
// same ring are still expanded, and their discoveries counted.
TEST_F(RouteFinder, StopsWhenTheTargetIsDequeuedNotWhenFound) {
  w.cell("A").out({"B", "T"});
  w.cell("B").out({"X", "Y"});
  w.cell("T").out({"Z"});
  w.cell("X").out({});
  w.cell("Y").out({});
  w.cell("Z").out({});
  EXPECT_EQ(search("A", "T"), (Route{"A", "T"}));
  EXPECT_EQ(game.testS4et4ik, 4);
  EXPECT_TRUE(game.CellsDic.find("Y")->check);
  EXPECT_FALSE(game.CellsDic.find("Z")->check);
  const std::vector<std::string> expected = {
      "s = B", "1: s = B", "s = T", "2: s = T", "s = X", "3: s = X", "s = Y", "4: s = Y", "res = A, T, ",
  };
  EXPECT_EQ(sys.lines, expected);
}

// The start cell goes in unmarked, so a neighbour that leads back discovers it
// once more; that costs a second expansion but no route changes.
TEST_F(RouteFinder, RediscoveredStartChangesNoRoute) {
  w.cell("A").out({"B"});
  w.cell("B").out({"A", "C"});
  w.cell("C").out({"T"});
  w.cell("T").out({});
  EXPECT_EQ(search("A", "T"), (Route{"A", "B", "C", "T"}));
  EXPECT_TRUE(game.CellsDic.find("A")->check);
  EXPECT_EQ(game.CellsDic.find("A")->In, "B");
  EXPECT_EQ(game.CellsDic.find("B")->In, "A");
  // A, B, C, T discovered; A's second expansion finds B already marked.
  EXPECT_EQ(game.testS4et4ik, 4);
  EXPECT_EQ(std::count(sys.lines.begin(), sys.lines.end(), "s = B"), 2);
}

// The map ignores conditions: a route runs through a link that is closed now.
TEST_F(RouteFinder, IgnoresLinkConditions) {
  game.flagsDic.set("open", false);
  w.cell("A").go("вперед", "B", {0, 0}).flags({"open"});
  w.cell("B").key();
  w.keyPoints({"B"});
  requestFrom("A");
  EXPECT_TRUE(game.isHelping);
  EXPECT_EQ(game.helpPath, (Route{"A", "B"}));
}

TEST_F(RouteFinder, UnreachableTargetStartsNoHint) {
  w.cell("A").out({"B"});
  w.cell("B").out({"A"});
  w.cell("T").key().out({"A"});
  w.keyPoints({"T"});
  requestFrom("A");
  EXPECT_FALSE(game.isHelping);
  EXPECT_TRUE(game.helpPath.empty());
  EXPECT_EQ(sys.lines.back(), "res = ");
}

// The first unreached key point in the order is pursued, even when a later one
// lies next door; reached ones are skipped.
TEST_F(RouteFinder, PursuesKeyPointsInOrder) {
  w.cell("S").out({"near", "mid"});
  w.cell("near").key().out({"S"});
  w.cell("mid").out({"far"});
  w.cell("far").key().out({"S"});
  w.keyPoints({"far", "near"});
  requestFrom("S");
  EXPECT_EQ(game.helpPath, (Route{"S", "mid", "far"}));

  game.isHelping = false;
  *game.keyPointsDic.find("far") = true;
  requestFrom("S");
  EXPECT_EQ(game.helpPath, (Route{"S", "near"}));
}

// With every key point reached no search runs, but the marks of the last one
// are still wiped.
TEST_F(RouteFinder, AllReachedStartsNothingButClearsTheMarks) {
  w.cell("S").out({"K"});
  w.cell("K").key().out({"S"});
  w.keyPoints({"K"});
  requestFrom("S");
  ASSERT_TRUE(game.isHelping);
  ASSERT_TRUE(game.CellsDic.find("K")->check);

  game.isHelping = false;
  game.helpPath.clear();
  *game.keyPointsDic.find("K") = true;
  requestFrom("S");
  EXPECT_FALSE(game.isHelping);
  EXPECT_TRUE(game.helpPath.empty());
  EXPECT_TRUE(sys.lines.empty());
  EXPECT_FALSE(game.CellsDic.find("K")->check);
  EXPECT_EQ(game.CellsDic.find("K")->In, "");
}

// A key point renamed on entry keeps its place in the order and is pursued
// under its new name.
TEST_F(RouteFinder, RenamedKeyPointIsPursuedAtItsPlace) {
  w.cell("S").out({"old", "new", "other"});
  w.cell("old").key().out({"S"});
  w.cell("new").key().out({"S"});
  w.cell("other").key().out({"S"});
  w.keyPoints({"old", "other"});
  ASSERT_TRUE(game.keyPointsDic.rename("old", "new"));
  requestFrom("S");
  EXPECT_EQ(game.helpPath, (Route{"S", "new"}));
}

// Each search counts its own discoveries from 1.
TEST_F(RouteFinder, CounterRestartsForEverySearch) {
  w.cell("A").out({"B", "C"});
  w.cell("B").out({"K"});
  w.cell("C").out({});
  w.cell("K").key().out({});
  w.keyPoints({"K"});
  requestFrom("A");
  EXPECT_EQ(game.testS4et4ik, 3);
  game.isHelping = false;
  requestFrom("B");
  EXPECT_EQ(game.testS4et4ik, 1);
  EXPECT_EQ(sys.lines[1], "1: s = K");
}

// Standing on the target: the one-cell route, which the guidance ends at once.
TEST_F(RouteFinder, TargetUnderfootGivesTheOneCellRoute) {
  w.cell("K").key().out({"A"});
  w.cell("A").out({"K"});
  w.keyPoints({"K"});
  EXPECT_EQ(search("K", "K"), (Route{"K"}));
  EXPECT_TRUE(logged("res = K, "));

  requestFrom("K");
  EXPECT_FALSE(game.isHelping);
  EXPECT_TRUE(game.helpPath.empty());
  EXPECT_TRUE(logged("Пришел куда надо"));
}

// A start cell the level does not have leads nowhere, without a fault.
TEST_F(RouteFinder, UnknownStartFindsNothing) {
  w.cell("A").out({"K"});
  w.cell("K").key();
  w.keyPoints({"K"});
  requestFrom("nowhere");
  EXPECT_FALSE(game.isHelping);
  EXPECT_TRUE(game.helpPath.empty());
}

// The shipped levels: the first hint from each first cell. Level 3 targets
// "127", its first key point, although "111-2" lies as near.
TEST_F(RouteFinder, FirstHintOfEachShippedLevel) {
  struct Case {
    int level;
    Route route;
  };
  const Case cases[] = {
      {1, {"000-1", "000-2", "000-3", "000-4", "000-5", "001", "005", "003"}},
      {2, {"038", "091", "070", "048", "089"}},
      {3, {"088", "090", "117", "127"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    game.CellsDic.clear();
    game.keyPointsDic.clear();
    game.isHelping = false;
    if (c.level == 1) writeLevel1(w);
    if (c.level == 2) writeLevel2(w);
    if (c.level == 3) writeLevel3(w);
    requestFrom(c.route.front().c_str());
    EXPECT_TRUE(game.isHelping);
    EXPECT_EQ(game.helpPath, c.route);
    // Each step is an Out edge.
    for (std::size_t i = 0; i + 1 < game.helpPath.size(); ++i) {
      const Cell* cell = game.CellsDic.find(game.helpPath[i]);
      ASSERT_NE(cell, nullptr);
      ASSERT_TRUE(cell->Out);
      EXPECT_NE(std::find(cell->Out->begin(), cell->Out->end(), game.helpPath[i + 1]), cell->Out->end())
          << game.helpPath[i] << " -> " << game.helpPath[i + 1];
    }
  }
  EXPECT_EQ(search("088", "111-2").size(), 4u);
}

}  // namespace
}  // namespace wobblix
