// solver_hints.h -- hint coverage over the explored states of a level
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "tools/solver_graph.h"

namespace wobblix::tools::solve {

// The states alike in everything a granted hint reads share one case. The
// search notes each state's case while the state is restored for its own
// steps anyway, so that the coverage restores and probes each case once (and
// a sample of the rest, to check that they agree), not every state.
class HintCases {
 public:
  static constexpr std::uint32_t kNotOffered = 0xFFFFFFFF;

  // Keys are made by `workers` threads.
  explicit HintCases(std::size_t workers);

  // Whether help is offered in `s`, restored into the session.
  [[nodiscard]] static bool offered(Session& session, const State& s);
  // What a hint reads in `s`, restored into the session of that worker: its
  // case's key.
  std::string key(std::size_t worker, Session& session, const State& s) const;
  // From one thread, for each state whose cell offers help (states in any
  // order; the first state noted in a case is the one probed). False when
  // the key does not fit in the cases' store.
  bool note(std::uint32_t state, std::string_view key);
  // The case of that key when one was noted, else kNotOffered. Safe from
  // several threads while nothing is noted.
  [[nodiscard]] std::uint32_t find(std::string_view key) const;
  // Notes a state of a case find() gave.
  void note(std::uint32_t state, std::uint32_t kase) {
    if (caseOf_.size() <= state) caseOf_.resize(state + 1, kNotOffered);
    caseOf_[state] = kase;
  }

  [[nodiscard]] std::uint32_t caseOf(std::uint32_t state) const {
    return state < caseOf_.size() ? caseOf_[state] : kNotOffered;
  }
  [[nodiscard]] std::size_t cases() const { return count_; }
  // Drops the keys once every state is noted.
  void forgetKeys() {
    keyBytes_ = {};
    keys_ = {};
    slots_ = {};
  }

 private:
  // The links' names as numbers, one interner a worker over one table: apart
  // from the states' names, whose numbers every state is written in.
  Interner linkNames_;
  std::vector<std::unique_ptr<Interner>> workerLinkNames_;
  // Each case's key once, by its number: tens of thousands of them, so kept
  // as bytes in blocks and found through an open table.
  struct Key {
    std::uint32_t at = 0;
    std::uint32_t size = 0;
    std::uint32_t hash = 0;
  };
  ByteBlocks keyBytes_;
  std::vector<Key> keys_;
  std::vector<std::uint32_t> slots_;   // case numbers by hash, kNotOffered where free; at most half full
  std::vector<std::uint32_t> caseOf_;  // by state
  std::size_t count_ = 0;
};

// For every explored state whose cell allows help, grants a hint through the
// game's own handlers and judges where the pointer ends up. The states are
// shared out over the sessions (one for each of the crew's workers, all
// numbering names as the graph does); the figures are the same for any number
// of them.
nlohmann::ordered_json hintCoverage(Crew& crew, const std::vector<Session*>& sessions, Graph& graph,
                                    const HintCases& cases, std::string* error);

}  // namespace wobblix::tools::solve
