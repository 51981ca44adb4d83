// solver_graph.h -- the explored states of a level and the steps between them
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <unordered_map>
#include <vector>

#include "tools/solver_state.h"

namespace wobblix::tools::solve {

struct Edge {
  Step step;
  std::uint32_t to = 0;
};

struct Node {
  const std::string* key = nullptr;  // its identity, owned by Graph::index
  std::string state;                 // the state itself, as first reached
  std::int32_t parent = -1;          // the state it was first reached from
  Step via;                          // the step from the parent
  std::uint32_t cell = 0;            // interned cell key
  Ending ending = Ending::None;
  std::uint32_t firstEdge = 0;  // its steps: edges[firstEdge .. firstEdge + edgeCount)
  std::uint32_t edgeCount = 0;
};

struct Graph {
  explicit Graph(Interner& n) : names(n) {}
  Interner& names;          // the session's
  std::vector<Node> nodes;  // in breadth-first order: a parent comes before its children
  std::vector<Edge> edges;
  std::unordered_map<std::string, std::uint32_t> index;

  // The id of the state of that identity, adding this one (reached from
  // `parent` by `via`) when none is known yet.
  // `encoded` is encode(s).
  std::uint32_t add(const State& s, std::string encoded, std::int32_t parent, Step via, Ending ending);
  [[nodiscard]] State state(std::uint32_t id) const { return decode(nodes[id].state); }
  [[nodiscard]] std::vector<Step> pathTo(std::uint32_t id) const;
  [[nodiscard]] nlohmann::ordered_json commands(const Session& session, std::uint32_t id) const;
  // The state one step leads to, or -1 when that step changed nothing.
  [[nodiscard]] std::int64_t after(std::uint32_t id, const Step& step) const;
};

}  // namespace wobblix::tools::solve
