// solver_graph.h -- the explored states of a level and the steps between them
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "tools/solver_state.h"

namespace wobblix::tools::solve {

struct Edge {
  Step step;
  std::uint32_t to = 0;
};

struct Node {
  std::uint32_t at = 0;          // where its identity, then the rest of its state, start in the graph's bytes
  std::uint16_t keySize = 0;     // its identity's bytes
  std::uint16_t shared = 0;      // how many of them begin the state as well
  std::uint16_t restSize = 0;    // the state's bytes after those, as first reached
  Ending ending = Ending::None;  //
  std::uint32_t hash = 0;        // of its identity
  std::int32_t parent = -1;      // the state it was first reached from
  Step via;                      // the step from the parent
  std::uint32_t cell = 0;        // interned cell key
  std::uint32_t firstEdge = 0;   // its steps: edges[firstEdge .. firstEdge + edgeCount)
  std::uint32_t edgeCount = 0;
};

// States are kept as bytes in blocks of a fixed size and found through an
// open table of node numbers: a level's hundreds of thousands of states cost
// their bytes and a few words each, with no string of their own, and the
// store grows without copying what it holds. A state and its identity begin
// alike (everything but the items' order), so a state keeps only what follows
// the identity's bytes it shares.
struct Graph {
  explicit Graph(Interner& n) : names(n) {}
  Interner& names;          // the session's
  std::vector<Node> nodes;  // in breadth-first order: a parent comes before its children
  std::vector<Edge> edges;

  // The id of the state of that identity, adding this one (reached from
  // `parent` by `via`) when none is known yet.
  // `encoded` is encode(s).
  std::uint32_t add(const State& s, std::string_view encoded, std::int32_t parent, Step via, Ending ending);
  // The same for a state known by its identity (identity(s)), the identity's
  // hash(), and its cell.
  std::uint32_t add(std::string_view key, std::uint32_t keyHash, std::string_view encoded, std::uint32_t cell,
                    std::int32_t parent, Step via, Ending ending);
  static std::uint32_t hash(std::string_view key) {
    const std::uint64_t h = std::hash<std::string_view>{}(key);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  }
  // Set once a state did not fit (identities and states up to 64 KiB, 4 GiB
  // in all); add() then keeps nothing more.
  [[nodiscard]] bool full() const { return full_; }
  // A view into the store: valid while the graph lives.
  [[nodiscard]] std::string_view key(std::uint32_t id) const { return {at(nodes[id].at), nodes[id].keySize}; }
  [[nodiscard]] std::string encoded(std::uint32_t id) const;
  [[nodiscard]] State state(std::uint32_t id) const { return decode(encoded(id)); }
  [[nodiscard]] std::vector<Step> pathTo(std::uint32_t id) const;
  [[nodiscard]] nlohmann::ordered_json commands(const Session& session, std::uint32_t id) const;
  // The state one step leads to, or -1 when that step changed nothing.
  [[nodiscard]] std::int64_t after(std::uint32_t id, const Step& step) const;

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
  static constexpr std::size_t kBlockBits = 20;
  static constexpr std::size_t kBlock = std::size_t{1} << kBlockBits;
  [[nodiscard]] const char* at(std::uint32_t offset) const {
    return blocks_[offset >> kBlockBits].get() + (offset & (kBlock - 1));
  }
  // Room for `size` bytes in one block; its offset.
  std::uint32_t reserve(std::size_t size);
  void grow();
  std::vector<std::uint32_t> slots_;  // node ids by hash, kEmpty where free; at most half full
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = kBlock;  // of the last block
  bool full_ = false;
};

// Threads that stay for a whole search, worker k always on the same thread
// (worker 0 on the caller's), so that each worker's game lives in the memory
// of one thread: a game moved between threads frees into other threads'
// allocator arenas and waits on their locks.
class Crew {
 public:
  explicit Crew(std::size_t workers);
  ~Crew();
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;

  [[nodiscard]] std::size_t workers() const { return helpers_.size() + 1; }
  // Runs work(worker, index) for every index below n, `chunk` indices at a
  // time, and returns when all are done. A handful of chunks run on the
  // caller's thread alone.
  void run(std::size_t n, const std::function<void(std::size_t, std::size_t)>& work, std::size_t chunk = 16);

 private:
  void help(std::size_t worker);
  void take(std::size_t worker);

  std::vector<std::thread> helpers_;
  std::mutex lock_;
  std::condition_variable wake_;
  std::condition_variable finished_;
  std::uint64_t round_ = 0;  // counts run() calls that use the helpers
  std::size_t busy_ = 0;     // helpers still in this round
  bool leaving_ = false;
  const std::function<void(std::size_t, std::size_t)>* work_ = nullptr;
  std::size_t n_ = 0;
  std::size_t chunk_ = 16;
  std::atomic<std::size_t> next_{0};
};

}  // namespace wobblix::tools::solve
