// solver_graph.cpp -- the explored states of a level and the steps between them
#include "tools/solver_graph.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace wobblix::tools::solve {

using Json = nlohmann::ordered_json;

std::uint32_t Graph::add(const State& s, std::string_view encoded, std::int32_t parent, Step via,
                         Ending ending) {
  return add(identity(s), encoded, s.cell, parent, via, ending);
}

std::uint32_t Graph::add(std::string_view key, std::string_view encoded, std::uint32_t cell,
                         std::int32_t parent, Step via, Ending ending) {
  if (2 * (nodes.size() + 1) > slots_.size()) grow();
  const std::uint64_t hash = std::hash<std::string_view>{}(key);
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  for (; slots_[at] != kEmpty; at = (at + 1) & mask) {
    const std::uint32_t id = slots_[at];
    if (nodes[id].hash == hash && this->key(id) == key) return id;
  }
  Node n;
  n.at = bytes.size();
  n.keySize = static_cast<std::uint32_t>(key.size());
  n.stateSize = static_cast<std::uint32_t>(encoded.size());
  n.hash = hash;
  n.parent = parent;
  n.via = via;
  n.cell = cell;
  n.ending = ending;
  bytes.insert(bytes.end(), key.begin(), key.end());
  bytes.insert(bytes.end(), encoded.begin(), encoded.end());
  const auto id = static_cast<std::uint32_t>(nodes.size());
  nodes.push_back(n);
  slots_[at] = id;
  return id;
}

void Graph::grow() {
  slots_.assign(std::max<std::size_t>(1024, slots_.size() * 2), kEmpty);
  const std::size_t mask = slots_.size() - 1;
  for (std::uint32_t id = 0; id < nodes.size(); ++id) {
    std::size_t at = nodes[id].hash & mask;
    while (slots_[at] != kEmpty) at = (at + 1) & mask;
    slots_[at] = id;
  }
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

void spread(std::size_t workers, std::size_t n, const std::function<void(std::size_t, std::size_t)>& work) {
  constexpr std::size_t kChunk = 16;
  const std::size_t helpers = n < 4 * kChunk ? 0 : workers - 1;
  std::atomic<std::size_t> next{0};
  auto run = [&](std::size_t worker) {
    for (;;) {
      const std::size_t from = next.fetch_add(kChunk);
      if (from >= n) return;
      for (std::size_t i = from; i < std::min(n, from + kChunk); ++i) work(worker, i);
    }
  };
  std::vector<std::thread> threads;
  threads.reserve(helpers);
  for (std::size_t k = 1; k <= helpers; ++k) threads.emplace_back(run, k);
  run(0);
  for (std::thread& t : threads) t.join();
}

}  // namespace wobblix::tools::solve
