// solver_hints.h -- hint coverage over the explored states of a level
#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "tools/solver_graph.h"

namespace wobblix::tools::solve {

// For every explored state whose cell allows help, grants a hint through the
// game's own handlers and judges where the pointer ends up.
nlohmann::ordered_json hintCoverage(Session& session, Graph& graph, std::string* error);

}  // namespace wobblix::tools::solve
