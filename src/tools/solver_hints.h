// solver_hints.h -- hint coverage over the explored states of a level
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/solver_graph.h"

namespace wobblix::tools::solve {

// For every explored state whose cell allows help, grants a hint through the
// game's own handlers and judges where the pointer ends up. The states are
// shared out over the sessions (one thread each, all numbering names as the
// graph does); the figures are the same for any number of them.
nlohmann::ordered_json hintCoverage(const std::vector<Session*>& sessions, Graph& graph, std::string* error);

}  // namespace wobblix::tools::solve
