// solver_graph.cpp -- the explored states of a level and the steps between them
#include "tools/solver_graph.h"

#include <algorithm>

namespace wobblix::tools::solve {

using Json = nlohmann::ordered_json;

std::uint32_t Graph::add(const State& s, std::string encoded, std::int32_t parent, Step via, Ending ending) {
  auto [it, added] = index.try_emplace(identity(s), static_cast<std::uint32_t>(nodes.size()));
  if (added) {
    Node n;
    n.key = &it->first;
    n.state = std::move(encoded);
    n.parent = parent;
    n.via = via;
    n.cell = s.cell;
    n.ending = ending;
    nodes.push_back(n);
  }
  return it->second;
}

std::vector<Step> Graph::pathTo(std::uint32_t id) const {
  std::vector<Step> path;
  for (std::int64_t at = id; nodes[static_cast<std::size_t>(at)].parent >= 0;
       at = nodes[static_cast<std::size_t>(at)].parent) {
    path.push_back(nodes[static_cast<std::size_t>(at)].via);
  }
  std::reverse(path.begin(), path.end());
  return path;
}

Json Graph::commands(const Session& session, std::uint32_t id) const {
  Json out = Json::array();
  for (const Step& s : pathTo(id)) out.push_back(session.command(s));
  return out;
}

std::int64_t Graph::after(std::uint32_t id, const Step& step) const {
  const Node& n = nodes[id];
  for (std::uint32_t e = n.firstEdge; e < n.firstEdge + n.edgeCount; ++e) {
    if (edges[e].step.tap == step.tap) return edges[e].to;
  }
  return -1;
}

}  // namespace wobblix::tools::solve
