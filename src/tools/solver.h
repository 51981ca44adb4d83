// solver.h -- `wobblix solve N`: every state of a level, explored through the real game
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace wobblix::tools {

struct SolveOptions {
  std::string assetsDir;  // empty: the game's own assets folder
  // Called with one line of progress about once a second, once the search
  // has run for a second; the front writes these to standard error.
  std::function<void(std::string_view line)> progress;
  // The clock progress is timed by, in seconds from any start; empty: the
  // steady clock. A caller that checks when lines come hands in its own.
  std::function<double()> clock;
  // States whose restoring is checked against a replay of their taps.
  int restoreChecks = 48;
  bool hints = true;  // also measure the hint coverage
  // Threads that play the level side by side; 0: one a core, up to 8. The
  // figures are the same for any number.
  int threads = 0;
  // Also the shortest way into each cell reached ("cells": {cell: [console
  // commands]}), for scripts that want to see every cell (the memory
  // measurement in bench/).
  bool cellPaths = false;
};

// Explores every state reachable in level `level` (1 to 4) from its start,
// tapping what a player can tap on the headless backend, and returns one
// document:
//   {"level", "states", "transitions", "winnable", "shortest": [console
//    commands], "deadEnds": [{"kind": "doomed"|"stuck", "cell", "entries",
//    "path"}], "doomedStates", "stuckStates", "endings", "hintCoverage",
//    "restoreChecks", "faults"}
// A dead end is a state, not at a level end, from which no win can be reached;
// doomed ones can still reach a death or game over, stuck ones no level end at
// all. "deadEnds" lists where the player first falls into one (a dead state
// whose predecessor on its shortest path could still win), one entry per kind
// and cell with the number of such states and the shortest path to one.
// Returns nullopt and sets *error for a level outside 1 to 4, a game that does
// not load, or a restore that disagrees with the replay it was checked against.
std::optional<nlohmann::ordered_json> solveLevel(int level, const SolveOptions& options, std::string* error);

}  // namespace wobblix::tools
