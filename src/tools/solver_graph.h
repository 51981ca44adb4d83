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

// A step out of a state. Taps are told apart by their index alone: a state
// offers one frame step at most, and its wait is the state's own.
struct Edge {
  std::uint32_t to = 0;
  std::int32_t tap = Step::kFrame;
};

struct Node {
  std::uint32_t at = 0;          // where its identity, then the rest of its state, start in the graph's bytes
  std::uint32_t hash = 0;        // of its identity
  std::int32_t parent = -1;      // the state it was first reached from
  std::uint32_t firstEdge = 0;   // its steps: edges[firstEdge .. the next state's firstEdge)
  Step via;                      // the step from the parent
  std::uint16_t keySize = 0;     // its identity's bytes
  std::uint16_t shared = 0;      // how many of them begin the state as well
  std::uint16_t restSize = 0;    // the state's bytes after those, as first reached
  Ending ending = Ending::None;  //
};

// A vector that grows a page at a time: it never holds its old and its new
// storage at once, keeps no more spare room than a page, and what it holds
// stays where it is. A level's states and steps are counted in hundreds of
// thousands.
template <class T>
class Paged {
 public:
  [[nodiscard]] std::size_t size() const { return size_; }
  [[nodiscard]] T& operator[](std::size_t i) { return pages_[i >> kPageBits][i & (kPage - 1)]; }
  [[nodiscard]] const T& operator[](std::size_t i) const { return pages_[i >> kPageBits][i & (kPage - 1)]; }
  void push_back(const T& v) {
    if ((size_ >> kPageBits) == pages_.size()) pages_.push_back(std::make_unique<T[]>(kPage));
    (*this)[size_++] = v;
  }

 private:
  static constexpr std::size_t kPageBits = 14;
  static constexpr std::size_t kPage = std::size_t{1} << kPageBits;
  std::vector<std::unique_ptr<T[]>> pages_;
  std::size_t size_ = 0;
};

// Bytes kept in blocks of a fixed size and found by their offset: the store
// grows without copying what it holds, and holds no string of its own per
// entry. Up to 4 GiB, in runs of up to a block.
class ByteBlocks {
 public:
  static constexpr std::size_t kBlockBits = 20;
  static constexpr std::size_t kBlock = std::size_t{1} << kBlockBits;
  static constexpr std::uint32_t kFull = 0xFFFFFFFF;
  // Room for `size` bytes in one block: its offset, or kFull when it does not fit.
  std::uint32_t reserve(std::size_t size);
  [[nodiscard]] char* at(std::uint32_t offset) {
    return blocks_[offset >> kBlockBits].get() + (offset & (kBlock - 1));
  }
  [[nodiscard]] const char* at(std::uint32_t offset) const {
    return blocks_[offset >> kBlockBits].get() + (offset & (kBlock - 1));
  }

 private:
  std::vector<std::unique_ptr<char[]>> blocks_;
  std::size_t used_ = 0;  // of the last block
};

// States are kept as bytes and found through an open table of node numbers:
// a level's hundreds of thousands of states cost their bytes and a few words
// each. A state and its identity begin alike (everything but the items'
// order), so a state keeps only what follows the identity's bytes it shares.
struct Graph {
  explicit Graph(Interner& n) : names(n) {}
  Interner& names;    // the session's
  Paged<Node> nodes;  // in breadth-first order: a parent comes before its children
  Paged<Edge> edges;  // grouped by the state they leave, in the states' order

  // The id of the state of that identity, adding this one (reached from
  // `parent` by `via`) when none is known yet.
  // `encoded` is encode(s).
  std::uint32_t add(const State& s, std::string_view encoded, std::int32_t parent, Step via, Ending ending);
  // The same for a state known by its identity (identity(s)) and the
  // identity's hash().
  std::uint32_t add(std::string_view key, std::uint32_t keyHash, std::string_view encoded,
                    std::int32_t parent, Step via, Ending ending);
  // The id of the state of that identity, or -1. Safe from several threads
  // while nothing is added.
  [[nodiscard]] std::int64_t find(std::string_view key, std::uint32_t keyHash) const;
  static std::uint32_t hash(std::string_view key) {
    const std::uint64_t h = std::hash<std::string_view>{}(key);
    return static_cast<std::uint32_t>(h ^ (h >> 32));
  }
  // Set once a state did not fit (identities and states up to 64 KiB, 4 GiB
  // in all); add() then keeps nothing more.
  [[nodiscard]] bool full() const { return full_; }
  // A view into the store: valid while the graph lives.
  [[nodiscard]] std::string_view key(std::uint32_t id) const {
    return {bytes_.at(nodes[id].at), nodes[id].keySize};
  }
  [[nodiscard]] std::string encoded(std::uint32_t id) const;
  void encoded(std::uint32_t id, std::string* out) const;
  [[nodiscard]] State state(std::uint32_t id) const { return decode(encoded(id)); }
  // Its interned cell key.
  [[nodiscard]] std::uint32_t cell(std::uint32_t id) const { return cellOf(key(id)); }
  // One past its last step in edges, once the search is done.
  [[nodiscard]] std::uint32_t edgeEnd(std::uint32_t id) const {
    return id + 1 < nodes.size() ? nodes[id + 1].firstEdge : static_cast<std::uint32_t>(edges.size());
  }
  [[nodiscard]] std::vector<Step> pathTo(std::uint32_t id) const;
  [[nodiscard]] nlohmann::ordered_json commands(const Session& session, std::uint32_t id) const;
  // The state one step leads to, or -1 when that step changed nothing.
  [[nodiscard]] std::int64_t after(std::uint32_t id, const Step& step) const;

 private:
  static constexpr std::uint32_t kEmpty = 0xFFFFFFFF;
  void grow();
  std::vector<std::uint32_t> slots_;  // node ids by hash, kEmpty where free; at most half full
  ByteBlocks bytes_;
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
