// solver_graph.cpp -- the explored states of a level and the steps between them
#include "tools/solver_graph.h"

#include <algorithm>

namespace wobblix::tools::solve {

using Json = nlohmann::ordered_json;

// Keeps each explored state once, as bytes in fixed-size blocks, and spreads index loops over a
// steady set of threads. A state's identity is hashed and probed for in an open table; a new one
// gets the next node number, its bytes and a link to its parent, from which paths are later
// rebuilt. The thread part hands out index ranges through a shared counter, and a round number
// under the lock starts the helpers. The store takes no lock itself.
std::uint32_t Graph::add(const State& s, std::string_view encoded, std::int32_t parent, Step via,
                         Ending ending) {
  const std::string key = identity(s);
  return add(key, hash(key), encoded, s.cell, parent, via, ending);
}

// An entry never straddles two blocks: the tail of a block too short for it stays unused. `used_`
// starts at `kBlock`, so the first call allocates.
std::uint32_t Graph::reserve(std::size_t size) {
  if (used_ + size > kBlock) {
    blocks_.push_back(std::make_unique<char[]>(kBlock));
    used_ = 0;
  }
  const std::size_t offset = (blocks_.size() - 1) * kBlock + used_;
  used_ += size;
  return static_cast<std::uint32_t>(offset);
}

std::uint32_t Graph::add(std::string_view key, std::uint32_t hash, std::string_view encoded,
                         std::uint32_t cell, std::int32_t parent, Step via, Ending ending) {
  // Growing before the probe keeps a free slot for the loop to stop at, and keeps `at` valid until
  // the id is written there.
  if (2 * (nodes.size() + 1) > slots_.size()) grow();
  const std::size_t mask = slots_.size() - 1;
  std::size_t at = hash & mask;
  for (; slots_[at] != kEmpty; at = (at + 1) & mask) {
    const std::uint32_t id = slots_[at];
    if (nodes[id].hash == hash && this->key(id) == key) return id;
  }
  // For key "abXY" and encoded "abYX", `shared` is 2 and "YX" is kept after the key; encoded()
  // joins "ab" and "YX" again.
  const std::size_t shared = static_cast<std::size_t>(
      std::mismatch(key.begin(), key.end(), encoded.begin(), encoded.end()).first - key.begin());
  const std::string_view rest = encoded.substr(shared);
  constexpr std::size_t kMost = 0xFFFF;
  if (full_ || key.size() > kMost || rest.size() > kMost ||
      (blocks_.size() + 1) * kBlock > std::size_t{0xFFFFFFFF}) {
    // The 0 returned here is also the first node's id, so only full() tells the two apart. Known
    // states are still found above.
    full_ = true;
    return 0;
  }
  Node n;
  n.at = reserve(key.size() + rest.size());
  n.keySize = static_cast<std::uint16_t>(key.size());
  n.shared = static_cast<std::uint16_t>(shared);
  n.restSize = static_cast<std::uint16_t>(rest.size());
  n.hash = hash;
  n.parent = parent;
  n.via = via;
  n.cell = cell;
  n.ending = ending;
  char* to = blocks_.back().get() + (n.at & (kBlock - 1));
  std::copy(key.begin(), key.end(), to);
  std::copy(rest.begin(), rest.end(), to + key.size());
  const auto id = static_cast<std::uint32_t>(nodes.size());
  nodes.push_back(n);
  slots_[at] = id;
  return id;
}

std::string Graph::encoded(std::uint32_t id) const {
  const Node& n = nodes[id];
  const char* from = at(n.at);
  std::string out(from, n.shared);
  out.append(from + n.keySize, n.restSize);
  return out;
}

void Graph::grow() {
  // The size stays a power of two, as the mask requires.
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
  // Stops at the node without a parent, so its own path is empty.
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
    // The counter may run past `n_`. With 40 indices and chunks of 16, the third claim covers 32
    // to 39.
    const std::size_t from = next_.fetch_add(chunk_);
    if (from >= n_) return;
    for (std::size_t i = from; i < std::min(n_, from + chunk_); ++i) (*work_)(worker, i);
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

void Crew::run(std::size_t n, const std::function<void(std::size_t, std::size_t)>& work, std::size_t chunk) {
  work_ = &work;
  n_ = n;
  chunk_ = std::max<std::size_t>(chunk, 1);
  next_ = 0;
  if (helpers_.empty() || n < 4 * chunk_) {
    take(0);
    return;
  }
  {
    // Raising `round_` under the lock publishes the fields set above to the helpers.
    const std::lock_guard<std::mutex> hold(lock_);
    busy_ = helpers_.size();
    ++round_;
  }
  wake_.notify_all();
  take(0);
  std::unique_lock<std::mutex> hold(lock_);
  // Helpers still use the caller's `work` until `busy_` reaches zero.
  finished_.wait(hold, [&] { return busy_ == 0; });
}

}  // namespace wobblix::tools::solve
