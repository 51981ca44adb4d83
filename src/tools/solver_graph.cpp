// solver_graph.cpp -- the explored states of a level and the steps between them
#include "tools/solver_graph.h"

#include <algorithm>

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

namespace {
constexpr std::size_t kChunk = 16;
}

Crew::Crew(std::size_t workers) {
  helpers_.reserve(workers > 0 ? workers - 1 : 0);
  for (std::size_t k = 1; k < workers; ++k) helpers_.emplace_back([this, k] { help(k); });
}

Crew::~Crew() {
  {
    const std::lock_guard<std::mutex> hold(lock_);
    leaving_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

void Crew::take(std::size_t worker) {
  for (;;) {
    const std::size_t from = next_.fetch_add(kChunk);
    if (from >= n_) return;
    for (std::size_t i = from; i < std::min(n_, from + kChunk); ++i) (*work_)(worker, i);
  }
}

void Crew::help(std::size_t worker) {
  std::uint64_t seen = 0;
  for (;;) {
    {
      std::unique_lock<std::mutex> hold(lock_);
      wake_.wait(hold, [&] { return leaving_ || round_ != seen; });
      if (leaving_) return;
      seen = round_;
    }
    take(worker);
    {
      const std::lock_guard<std::mutex> hold(lock_);
      if (--busy_ == 0) finished_.notify_one();
    }
  }
}

void Crew::run(std::size_t n, const std::function<void(std::size_t, std::size_t)>& work) {
  work_ = &work;
  n_ = n;
  next_ = 0;
  if (helpers_.empty() || n < 4 * kChunk) {
    take(0);
    return;
  }
  {
    const std::lock_guard<std::mutex> hold(lock_);
    busy_ = helpers_.size();
    ++round_;
  }
  wake_.notify_all();
  take(0);
  std::unique_lock<std::mutex> hold(lock_);
  finished_.wait(hold, [&] { return busy_ == 0; });
}

}  // namespace wobblix::tools::solve
